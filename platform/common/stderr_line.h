// How the stand-in layer tells the user what it cannot do: one line on
// stderr, said each time or only the first time.
#pragma once
#include <atomic>

namespace platform {

// Writes the formatted text and a line feed on stderr in one piece.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same the first time `once` is passed; nothing after that.
void sayOnce(std::atomic<bool>& once, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace platform
