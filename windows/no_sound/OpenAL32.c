/* OpenAL32.dll for the Windows build check: the calls the game makes, as
   OpenAL answers them on a machine without a sound device. It lists one
   device, whose open fails, so the game takes its own no-sound path; every
   other call finds no context and does nothing. */
#include <AL/al.h>
#include <AL/alc.h>

#include <stddef.h>

/* One NUL-terminated name, then the empty name that ends the list. */
static const ALCchar kDeviceList[] = "No sound device\0";

/* The game itself says in one line that it runs without sound. */
ALCdevice* alcOpenDevice(const ALCchar* name) { return NULL; }

ALCboolean alcCloseDevice(ALCdevice* device) { return ALC_FALSE; }
ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attributes) { return NULL; }
ALCboolean alcMakeContextCurrent(ALCcontext* context) { return context == NULL ? ALC_TRUE : ALC_FALSE; }
void alcDestroyContext(ALCcontext* context) {}
ALCcontext* alcGetCurrentContext(void) { return NULL; }
ALCdevice* alcGetContextsDevice(ALCcontext* context) { return NULL; }
ALCboolean alcIsExtensionPresent(ALCdevice* device, const ALCchar* name) { return ALC_FALSE; }

const ALCchar* alcGetString(ALCdevice* device, ALCenum param) {
  if (device == NULL && (param == ALC_DEVICE_SPECIFIER || param == ALC_DEFAULT_DEVICE_SPECIFIER)) return kDeviceList;
  return "";
}

/* Without a current context every AL call is an invalid operation. */
ALenum alGetError(void) { return AL_INVALID_OPERATION; }
ALenum alGetEnumValue(const ALchar* name) { return 0; }
void alDopplerFactor(ALfloat value) {}
void alDopplerVelocity(ALfloat value) {}
void alListenerf(ALenum param, ALfloat value) {}
void alListenerfv(ALenum param, const ALfloat* values) {}
void alGenSources(ALsizei n, ALuint* sources) {}
void alDeleteSources(ALsizei n, const ALuint* sources) {}
void alSourcef(ALuint source, ALenum param, ALfloat value) {}
void alSource3f(ALuint source, ALenum param, ALfloat x, ALfloat y, ALfloat z) {}
void alSourcei(ALuint source, ALenum param, ALint value) {}
void alGetSourcei(ALuint source, ALenum param, ALint* value) {}
void alSourcePlay(ALuint source) {}
void alSourceStop(ALuint source) {}
void alSourceQueueBuffers(ALuint source, ALsizei n, const ALuint* buffers) {}
void alSourceUnqueueBuffers(ALuint source, ALsizei n, ALuint* buffers) {}
void alGenBuffers(ALsizei n, ALuint* buffers) {}
void alDeleteBuffers(ALsizei n, const ALuint* buffers) {}
void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency) {}
