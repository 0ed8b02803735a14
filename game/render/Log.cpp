#include "Log.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr int kLogBufferSize = 128;

}  // namespace

// Formats the line and drops it: the game writes its log nowhere.
void Log(int, const char* format, ...) {
  char line[kLogBufferSize];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
}
