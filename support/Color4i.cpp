/*
 * Holds a colour as four bytes and does its arithmetic in int or float before narrowing the result
 * back to a byte. Integer results pass through SetColor and the setters, whose casts keep the low
 * 8 bits; float results pass through TruncateToByte, which wraps in the same way. Nothing
 * saturates, so a caller who wants clamping must do it beforehand.
 */
#include "Color4i.h"

#include "ChannelMath.h"
#include "Color4f.h"

namespace qor {

// Transparent black, unlike the opaque white of a default Color4f.
Color4i::Color4i() : m_blue(0), m_green(0), m_red(0), m_alpha(0) {}
Color4i::Color4i(int r, int g, int b, int a) { SetColor(r, g, b, a); }
Color4i::Color4i(int r, int g, int b) { SetColor(r, g, b, 255); }
Color4i::Color4i(int argb) { SetColor(argb); }

// Truncates rather than rounds: 0.5 becomes 127. A channel above 1 wraps, so 2.0 gives 510 and is
// stored as 254.
Color4i::Color4i(const Color4f& c)
    : m_blue(TruncateToByte(c.GetBlue() * 255.0f)),
      m_green(TruncateToByte(c.GetGreen() * 255.0f)),
      m_red(TruncateToByte(c.GetRed() * 255.0f)),
      m_alpha(TruncateToByte(c.GetAlpha() * 255.0f)) {}

Color4i::Color4i(const Color4i& o) = default;
Color4i& Color4i::operator=(const Color4i& o) = default;

int Color4i::GetRed() const { return m_red; }
int Color4i::GetGreen() const { return m_green; }
int Color4i::GetBlue() const { return m_blue; }
int Color4i::GetAlpha() const { return m_alpha; }
void Color4i::SetRed(int v) { m_red = static_cast<uint8_t>(v); }
void Color4i::SetGreen(int v) { m_green = static_cast<uint8_t>(v); }
void Color4i::SetBlue(int v) { m_blue = static_cast<uint8_t>(v); }
void Color4i::SetAlpha(int v) { m_alpha = static_cast<uint8_t>(v); }

void Color4i::SetColor(int r, int g, int b, int a) {
  SetRed(r);
  SetGreen(g);
  SetBlue(b);
  SetAlpha(a);
}

void Color4i::SetColor(int argb) {
  // Unsigned, so the shifts bring in zeros and not copies of the sign bit. 0x80FF4020 splits into
  // alpha 0x80, red 0xFF, green 0x40 and blue 0x20.
  uint32_t v = static_cast<uint32_t>(argb);
  m_alpha = static_cast<uint8_t>(v >> 24);
  m_red = static_cast<uint8_t>(v >> 16);
  m_green = static_cast<uint8_t>(v >> 8);
  m_blue = static_cast<uint8_t>(v);
}

uint32_t Color4i::GetValue() const {
  return (uint32_t(m_alpha) << 24) | (uint32_t(m_red) << 16) | (uint32_t(m_green) << 8) | m_blue;
}

bool Color4i::operator==(const Color4i& c) const { return GetValue() == c.GetValue(); }
bool Color4i::operator!=(const Color4i& c) const { return GetValue() != c.GetValue(); }

// The bytes are promoted to int, so the sum is exact until it is stored: 200 + 100 is 300, kept as
// 44.
const Color4i& Color4i::operator+=(const Color4i& c) {
  SetColor(m_red + c.m_red, m_green + c.m_green, m_blue + c.m_blue, m_alpha + c.m_alpha);
  return *this;
}

// A negative difference wraps upwards: 10 - 20 is stored as 246.
const Color4i& Color4i::operator-=(const Color4i& c) {
  SetColor(m_red - c.m_red, m_green - c.m_green, m_blue - c.m_blue, m_alpha - c.m_alpha);
  return *this;
}

// A plain product, not scaled back by 255: 255 * 255 is 65025, stored as 1.
const Color4i& Color4i::operator*=(const Color4i& c) {
  SetColor(m_red * c.m_red, m_green * c.m_green, m_blue * c.m_blue, m_alpha * c.m_alpha);
  return *this;
}

const Color4i& Color4i::operator/=(const Color4i& c) {
  auto divide = [](int a, int b) { return b == 0 ? 0 : a / b; };
  SetColor(divide(m_red, c.m_red), divide(m_green, c.m_green), divide(m_blue, c.m_blue), divide(m_alpha, c.m_alpha));
  return *this;
}

const Color4i& Color4i::operator+=(unsigned char v) {
  SetColor(m_red + v, m_green + v, m_blue + v, m_alpha + v);
  return *this;
}

const Color4i& Color4i::operator-=(unsigned char v) {
  SetColor(m_red - v, m_green - v, m_blue - v, m_alpha - v);
  return *this;
}

const Color4i& Color4i::operator*=(float f) {
  m_red = TruncateToByte(m_red * f);
  m_green = TruncateToByte(m_green * f);
  m_blue = TruncateToByte(m_blue * f);
  m_alpha = TruncateToByte(m_alpha * f);
  return *this;
}

// Dividing by zero gives an infinity or NaN, and TruncateToByte turns both into 0, in line with
// the integer division above.
const Color4i& Color4i::operator/=(float f) {
  m_red = TruncateToByte(m_red / f);
  m_green = TruncateToByte(m_green / f);
  m_blue = TruncateToByte(m_blue / f);
  m_alpha = TruncateToByte(m_alpha / f);
  return *this;
}

}  // namespace qor
