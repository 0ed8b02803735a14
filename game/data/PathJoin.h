// Joins a directory and a file name into a bounded path buffer.
#pragma once
#include <cstddef>
#include <cstring>

// False (and out emptied) when dir + name would exceed maxChars characters.
inline bool JoinPath(char* out, size_t maxChars, const char* dir, const char* name) {
  size_t d = dir ? std::strlen(dir) : 0, n = name ? std::strlen(name) : 0;
  out[0] = '\0';
  if (d + n > maxChars) return false;
  if (d) std::memcpy(out, dir, d);
  if (n) std::memcpy(out + d, name, n);
  out[d + n] = '\0';
  return true;
}
