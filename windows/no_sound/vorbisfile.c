/* vorbisfile.dll for the Windows build check: the calls the game makes, with
   no decoder behind them. No stream opens; every other call reports the
   stream as not open, as vorbisfile does for a file it could not open. */
#include <vorbis/vorbisfile.h>

int ov_open_callbacks(void* source, OggVorbis_File* file, const char* initial, long initialBytes,
                      ov_callbacks callbacks) {
  return OV_EIMPL;
}

int ov_clear(OggVorbis_File* file) { return 0; }
vorbis_info* ov_info(OggVorbis_File* file, int link) { return NULL; }
long ov_read(OggVorbis_File* file, char* buffer, int length, int bigEndian, int wordSize, int sign, int* bitstream) {
  return OV_EINVAL;
}
int ov_time_seek(OggVorbis_File* file, double seconds) { return OV_EINVAL; }
double ov_time_total(OggVorbis_File* file, int link) { return OV_EINVAL; }
