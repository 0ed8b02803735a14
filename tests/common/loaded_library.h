// A shared library loaded for a test's length, and the path of the ranking
// library the build made.
#pragma once
#include <dlfcn.h>

#include <string>

#include "build_folder.h"

namespace testkit {

// build/lib/libOrunaRankNet.so.
inline std::string RankLibraryPath() { return BuildFolder() + "/lib/libOrunaRankNet.so"; }

// Every symbol bound at load, none made global; handle is null when the
// library could not be loaded (dlerror says why).
struct LoadedLibrary {
  explicit LoadedLibrary(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedLibrary() {
    if (handle) dlclose(handle);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  void* handle;
};

}  // namespace testkit
