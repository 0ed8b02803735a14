// The tests' one colour comparison, and the tolerance each kind of picture
// allows by default.
#pragma once
#include <cstdint>
#include <cstdlib>

namespace testkit {

// Direct3D 9 draws read back from a real device, alpha included: flat
// colours land within the rounding of the OpenGL stand-in.
constexpr int kDrawTolerance = 2;
// The game's own pictures drawn on a real device, alpha left out: flat
// colours through the game's filtering and lighting.
constexpr int kPictureTolerance = 12;
// Screenshots of the running game read back from the X server.
constexpr int kScreenshotTolerance = 10;

// A colour without alpha.
struct Rgb {
  int r, g, b;
};

// The red, green and blue of a 0xAARRGGBB (or 0x00RRGGBB) colour.
inline Rgb RgbOf(uint32_t colour) {
  return Rgb{int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF), int(colour & 0xFF)};
}

// Every channel of a within tolerance of b.
inline bool ColourNear(Rgb a, Rgb b, int tolerance = kPictureTolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// 0xAARRGGBB colours: the alpha within tolerance too.
inline bool ColourNear(uint32_t a, uint32_t b, int tolerance = kDrawTolerance) {
  return std::abs(int(a >> 24) - int(b >> 24)) <= tolerance && ColourNear(RgbOf(a), RgbOf(b), tolerance);
}

}  // namespace testkit
