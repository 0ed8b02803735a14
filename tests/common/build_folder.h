// The build folder of the running test: tests live in build/tests.
#pragma once
#include <unistd.h>

#include <string>

namespace testkit {

inline std::string BuildFolder() {
  char exe[4096] = {};
  ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string path(exe, length > 0 ? size_t(length) : 0);
  return path.substr(0, path.rfind('/')) + "/..";
}

}  // namespace testkit
