// A deliberate stack overflow for the crash tests: the addition after the
// call keeps every frame (no loop), and the sanitizers must let it happen.
#pragma once

namespace testkit {

inline volatile unsigned g_overflowNever = ~0u;

__attribute__((noinline, no_sanitize("address", "undefined"))) inline unsigned OverflowTheStack(unsigned depth) {
  volatile char frame[512];
  frame[0] = char(depth);
  if (depth == g_overflowNever) return 0;
  return OverflowTheStack(depth + 1) + frame[0];
}

}  // namespace testkit
