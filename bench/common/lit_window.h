// Start-up seen from outside: the first moment a mapped top-level window on
// an X server shows a pixel that is not black. The same watch ends the
// start-up of the game and of its bare reference.
#pragma once
#include <chrono>
#include <thread>

#include "x_server.h"

namespace bench {

class LitWindowWatch {
 public:
  explicit LitWindowWatch(testkit::XServer& x) : m_x(x) {}

  // Polls until a mapped top-level window shows a pixel that is not black;
  // the seconds from `since`, or -1 after `timeout` seconds.
  double WaitLit(std::chrono::steady_clock::time_point since, double timeout) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    while (std::chrono::steady_clock::now() < end) {
      const Window window = m_x.FindTopLevel();
      if (window && testkit::AnyNonBlack(m_x.Shot(window)))
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return -1.0;
  }

  // Waits until no top-level window is mapped (a process that ended has its
  // windows taken down by the server a moment later); false on time-out.
  bool WaitNoneMapped(double timeout) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    while (m_x.FindTopLevel())
      if (std::chrono::steady_clock::now() > end)
        return false;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    return true;
  }

 private:
  static constexpr int kPollMs = 1;

  testkit::XServer& m_x;
};

}  // namespace bench
