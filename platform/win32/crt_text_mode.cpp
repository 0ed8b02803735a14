// The C runtime's text mode. On Windows a file opened for reading in text
// mode ("r", "rt") reads CR LF as LF; a lone CR stays. Programs are linked
// with --wrap=fopen, so their fopen arrives here: a read-only text open gets
// a stream that translates, every other mode goes to the C library as it is.
#include <cstdio>
#include <cstring>

#include <sys/types.h>

extern "C" FILE* __real_fopen(const char* path, const char* mode);

namespace {

bool readsText(const char* mode) {
  return mode && mode[0] == 'r' && !std::strchr(mode, 'b') && !std::strchr(mode, '+');
}

ssize_t readTranslated(void* cookie, char* out, size_t size) {
  FILE* raw = static_cast<FILE*>(cookie);
  size_t n = 0;
  while (n < size) {
    int c = std::getc(raw);
    if (c == EOF) break;
    if (c == '\r') {
      int next = std::getc(raw);
      if (next == '\n')
        c = '\n';
      else if (next != EOF)
        std::ungetc(next, raw);
    }
    out[n++] = char(c);
  }
  if (n == 0 && std::ferror(raw)) return -1;
  return ssize_t(n);
}

// Positions are those of the file's bytes, as text-mode positions are on
// Windows.
int seekRaw(void* cookie, off64_t* position, int whence) {
  FILE* raw = static_cast<FILE*>(cookie);
  if (fseeko(raw, *position, whence) != 0) return -1;
  off_t now = ftello(raw);
  if (now < 0) return -1;
  *position = now;
  return 0;
}

int closeRaw(void* cookie) { return std::fclose(static_cast<FILE*>(cookie)); }

}  // namespace

extern "C" FILE* __wrap_fopen(const char* path, const char* mode) {
  FILE* raw = __real_fopen(path, mode);
  if (!raw || !readsText(mode)) return raw;
  cookie_io_functions_t functions = {readTranslated, nullptr, seekRaw, closeRaw};
  FILE* text = fopencookie(raw, "r", functions);
  if (!text) {
    std::fclose(raw);
    return nullptr;
  }
  // Unbuffered, so that the stream's position is always the file's: the raw
  // stream below does the buffering.
  std::setvbuf(text, nullptr, _IONBF, 0);
  return text;
}
