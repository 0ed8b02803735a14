// A private X server for one game run (so that no other test's window can
// cover the game's), the game's top-level window on it, screenshots of that
// window, its icon and the pointer's cursor read back from the server.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "pixel_image.h"

namespace testkit {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

// A cursor image with its hot spot.
struct CursorImage {
  Image image;
  int hotX = 0, hotY = 0;
};

class XServer {
 public:
  // Starts Xvfb on a free display number, which the server reports itself.
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    m_pid = fork();
    if (m_pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buffer[32] = {};
    ssize_t n = 0, got;
    while (n < 31 && (got = read(fds[0], buffer + n, size_t(31 - n))) > 0) {
      n += got;
      if (buffer[n - 1] == '\n') break;
    }
    close(fds[0]);
    if (n <= 0) return false;
    m_name = ":" + std::to_string(std::atoi(buffer));
    m_display = XOpenDisplay(m_name.c_str());
    IgnoreVanishedWindows();
    return m_display != nullptr;
  }

  // Uses the server DISPLAY names instead of starting one.
  bool Attach() {
    const char* name = std::getenv("DISPLAY");
    if (!name) return false;
    m_name = name;
    m_display = XOpenDisplay(name);
    IgnoreVanishedWindows();
    return m_display != nullptr;
  }

  // A window listed by XQueryTree may be gone by the time it is asked about
  // (the game's toolkit makes and drops short-lived windows while starting).
  // Xlib's default handler would end the test process on that BadWindow; this
  // one lets the request fail, which every caller here already handles.
  static void IgnoreVanishedWindows() {
    XSetErrorHandler([](Display*, XErrorEvent* error) -> int {
      if (error->error_code != BadWindow && error->error_code != BadDrawable && error->error_code != BadMatch)
        std::fprintf(stderr, "X error %d on request %d\n", int(error->error_code), int(error->request_code));
      return 0;
    });
  }

  ~XServer() {
    if (m_display) XCloseDisplay(m_display);
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }

  const std::string& Name() const { return m_name; }

  // The first mapped top-level window (with that caption, when one is given), or 0.
  Window FindTopLevel(const std::string& caption = "") {
    Window root = DefaultRootWindow(m_display), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(m_display, root, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable &&
            (caption.empty() || Caption(children[i]) == caption))
          found = children[i];
      }
      if (children) XFree(children);
    }
    return found;
  }

  Window WaitForWindow(double seconds, const std::string& caption = "") {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (Window w = FindTopLevel(caption)) return w;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  std::string Caption(Window w) {
    XTextProperty property;
    std::string text;
    if (XGetWMName(m_display, w, &property) && property.value) {
      text.assign(reinterpret_cast<const char*>(property.value), property.nitems);
      XFree(property.value);
    }
    return text;
  }

  // Client size and the top-left corner on the screen.
  bool Geometry(Window w, int& x, int& y, int& width, int& height) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(m_display, w, &a)) return false;
    Window child;
    XTranslateCoordinates(m_display, w, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    width = a.width;
    height = a.height;
    return true;
  }

  // The largest image of the window's _NET_WM_ICON (width, height, then
  // straight ARGB pixels, each in a CARDINAL), or an empty image.
  Image Icon(Window w) {
    Image best;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(m_display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(m_display, w, icon, 0, 1 << 24, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
            Success ||
        !data)
      return best;
    const auto* values = reinterpret_cast<const unsigned long*>(data);  // Xlib hands 32-bit items as longs
    for (unsigned long at = 0; at + 2 <= count;) {
      const unsigned long width = values[at], height = values[at + 1];
      if (width == 0 || height == 0 || count - at - 2 < width * height) break;
      if (width * height > size_t(best.width) * size_t(best.height)) {
        best.width = int(width);
        best.height = int(height);
        best.pixels.assign(values + at + 2, values + at + 2 + width * height);
      }
      at += 2 + width * height;
    }
    XFree(data);
    return best;
  }

  // The cursor the server shows at the pointer (XFixes; premultiplied ARGB).
  CursorImage Cursor() {
    CursorImage cursor;
    int event, error;
    if (!XFixesQueryExtension(m_display, &event, &error)) return cursor;
    XFixesCursorImage* xc = XFixesGetCursorImage(m_display);
    if (!xc) return cursor;
    cursor.image.width = xc->width;
    cursor.image.height = xc->height;
    cursor.image.pixels.assign(xc->pixels, xc->pixels + size_t(xc->width) * size_t(xc->height));
    cursor.hotX = xc->xhot;
    cursor.hotY = xc->yhot;
    XFree(xc);
    return cursor;
  }

  Image Shot(Window w) {
    Image image;
    int x = 0, y = 0, width = 0, height = 0;
    if (!Geometry(w, x, y, width, height)) return image;
    XImage* xi = XGetImage(m_display, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!xi) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height));
    // A 32-bit 0x00RRGGBB image in this machine's byte order is read by rows;
    // any other layout pixel by pixel.
    const int nativeOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
    const bool direct = xi->bits_per_pixel == 32 && xi->byte_order == nativeOrder && xi->red_mask == 0xFF0000 &&
                        xi->green_mask == 0xFF00 && xi->blue_mask == 0xFF;
    for (int row = 0; row < height; ++row) {
      const auto* bits = reinterpret_cast<const uint32_t*>(xi->data + size_t(row) * size_t(xi->bytes_per_line));
      for (int col = 0; col < width; ++col)
        image.pixels[size_t(row) * size_t(width) + size_t(col)] =
            (direct ? bits[col] : uint32_t(XGetPixel(xi, col, row))) & 0xFFFFFF;
    }
    XDestroyImage(xi);
    return image;
  }

 private:
  pid_t m_pid = -1;
  std::string m_name;
  Display* m_display = nullptr;
};

}  // namespace testkit
