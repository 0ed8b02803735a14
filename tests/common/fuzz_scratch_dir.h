// A private temporary folder for one fuzz process, removed with everything in
// it when the process ends. Fuzz targets whose code reads fixed relative
// paths can make it the working directory.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "temp_dir.h"

namespace testkit {

// The process's folder: made on first use, removed when the process ends.
inline testkit::TempDir& Folder() {
  static testkit::TempDir* folder = [] {
    auto* made = new testkit::TempDir("veltramos-fuzz");
    if (!made->made()) std::abort();
    std::atexit([] { delete &Folder(); });
    return made;
  }();
  return *folder;
}

// The folder, with a trailing slash.
inline const std::string& Dir() {
  static const std::string dir = Folder().dir();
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

}  // namespace testkit
