// A private temporary folder for one fuzz process, removed with everything in
// it when the process ends. Fuzz targets whose code reads fixed relative
// paths can make it the working directory.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzscratch {

inline std::string& Storage() {
  static std::string dir;
  return dir;
}

inline void Remove() {
  std::error_code ignored;
  std::filesystem::remove_all(Storage(), ignored);
}

// The folder, with a trailing slash; made on the first call.
inline const std::string& Dir() {
  std::string& dir = Storage();
  if (dir.empty()) {
    char pattern[] = "/tmp/veltramos-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    dir = std::string(pattern) + "/";
    std::atexit(Remove);
  }
  return dir;
}

// Makes the folder the working directory (once).
inline void EnterDir() {
  static bool entered = false;
  if (entered) return;
  if (chdir(Dir().c_str()) != 0) std::abort();
  entered = true;
}

inline void WriteFile(const std::string& path, const void* bytes, size_t size) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) std::abort();
  if (size && std::fwrite(bytes, 1, size, out) != size) std::abort();
  std::fclose(out);
}

}  // namespace fuzzscratch
