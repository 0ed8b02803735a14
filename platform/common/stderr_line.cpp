/*
 * Builds a printf-style message and its line feed in one buffer and hands them to stderr in a
 * single write; the two entry points share that path and differ only in the flag that silences
 * repeats.
 */
#include "stderr_line.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

void sayFormatted(const char* format, va_list arguments) {
  va_list copy;
  // Measuring consumes a va_list, so it runs on a copy and the caller's list stays fresh for the
  // second pass.
  va_copy(copy, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) return;
  std::vector<char> line(size_t(length) + 2);
  std::vsnprintf(line.data(), line.size(), format, arguments);
  line[size_t(length)] = '\n';
  std::fwrite(line.data(), 1, size_t(length) + 1, stderr);
}

}  // namespace

void say(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  sayFormatted(format, arguments);
  va_end(arguments);
}

void sayOnce(std::atomic<bool>& once, const char* format, ...) {
  // The atomic exchange lets just one caller through, even when several threads arrive together.
  if (once.exchange(true)) return;
  va_list arguments;
  va_start(arguments, format);
  sayFormatted(format, arguments);
  va_end(arguments);
}

}  // namespace platform
