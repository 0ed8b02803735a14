// Waiting on a condition with a time-out, in place of a fixed sleep.
#pragma once
#include <chrono>
#include <thread>

namespace testkit {

// Checks `done` until it holds or `seconds` have passed; whether it held.
template <typename Condition>
bool WaitUntil(Condition done, double seconds = 5.0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace testkit
