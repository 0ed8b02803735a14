// Start-up seen from outside: the first moment a mapped top-level window on
// an X server shows a pixel that is not black. The same watch ends the
// start-up of the game and of its bare reference.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace bench {

class LitWindowWatch {
 public:
  ~LitWindowWatch() {
    if (m_display) XCloseDisplay(m_display);
  }

  bool Open(const std::string& display) {
    m_display = XOpenDisplay(display.c_str());
    return m_display != nullptr;
  }

  // Whether any top-level window is mapped.
  bool AnyMapped() { return Lit(false); }

  // Polls until a mapped top-level window shows a pixel that is not black;
  // the seconds from `since`, or -1 after `timeout` seconds.
  double WaitLit(std::chrono::steady_clock::time_point since, double timeout) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    while (std::chrono::steady_clock::now() < end) {
      if (Lit(true)) return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return -1.0;
  }

  // Waits until no top-level window is mapped (a process that ended has its
  // windows taken down by the server a moment later); false on time-out.
  bool WaitNoneMapped(double timeout) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    while (AnyMapped())
      if (std::chrono::steady_clock::now() > end)
        return false;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    return true;
  }

 private:
  static constexpr int kPollMs = 1;

  // Whether a mapped top-level window is there (and, with `lit`, shows a
  // pixel that is not black).
  bool Lit(bool lit) {
    Window root = DefaultRootWindow(m_display), parent, *children = nullptr;
    unsigned count = 0;
    bool found = false;
    if (!XQueryTree(m_display, root, &root, &parent, &children, &count)) return false;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes a;
      // A window listed may be gone by now: the request fails, and the
      // handler the X server helper installs lets it.
      if (!XGetWindowAttributes(m_display, children[i], &a) || a.map_state != IsViewable) continue;
      found = !lit || Shows(children[i], a.width, a.height);
    }
    if (children) XFree(children);
    return found;
  }

  bool Shows(Window w, int width, int height) {
    XImage* image = XGetImage(m_display, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return false;
    bool shows = false;
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                        image->blue_mask == 0xFF;
    for (int y = 0; y < height && !shows; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(image->data + size_t(y) * size_t(image->bytes_per_line));
      for (int x = 0; x < width && !shows; ++x)
        shows = ((direct ? row[x] : uint32_t(XGetPixel(image, x, y))) & 0xFFFFFF) != 0;
    }
    XDestroyImage(image);
    return shows;
  }

  Display* m_display = nullptr;
};

}  // namespace bench
