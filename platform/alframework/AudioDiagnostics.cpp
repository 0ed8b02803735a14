#include "AudioDiagnostics.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace {

constexpr const char* kLogLevelVariable = "ALSOFT_LOGLEVEL";
constexpr const char* kNoLog = "0";
// OpenAL Soft's ALSA back end loads this library itself; taking a reference
// first lets its error handler be set, and keeps it set, before OpenAL opens it.
constexpr const char* kAlsaLibrary = "libasound.so.2";

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietOnce() {
  if (std::getenv(kLogLevelVariable)) return;
  setenv(kLogLevelVariable, kNoLog, 0);
  void* alsa = dlopen(kAlsaLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;  // no ALSA, nothing of it to quiet
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(DropAlsaMessage);
}

}  // namespace

void QuietAudioDiagnostics() {
  static std::once_flag once;
  std::call_once(once, QuietOnce);
}
