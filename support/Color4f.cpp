/*
 * Holds a colour as four independent floats and does arithmetic on all four alike, alpha included.
 * The compound operators work out the new channels first and store them through SetColor, so an
 * operand may be the object itself. Values outside 0 to 1 are kept as they are; whole numbers
 * appear only when a colour is packed into 32 bits through TruncateToWord.
 */
#include "Color4f.h"

#include "ChannelMath.h"
#include "Color4i.h"

namespace qor {

Color4f::Color4f() : m_red(1.0f), m_green(1.0f), m_blue(1.0f), m_alpha(1.0f) {}
Color4f::Color4f(float r, float g, float b) : m_red(r), m_green(g), m_blue(b), m_alpha(1.0f) {}
Color4f::Color4f(float r, float g, float b, float a) : m_red(r), m_green(g), m_blue(b), m_alpha(a) {}

// The float divisor avoids integer division, which would turn 128 into 0 instead of about 0.502.
Color4f::Color4f(const Color4i& c)
    : m_red(c.GetRed() / 255.0f),
      m_green(c.GetGreen() / 255.0f),
      m_blue(c.GetBlue() / 255.0f),
      m_alpha(c.GetAlpha() / 255.0f) {}

Color4f::Color4f(const Color4f& o) = default;
Color4f& Color4f::operator=(const Color4f& o) = default;

float Color4f::GetRed() const { return m_red; }
float Color4f::GetGreen() const { return m_green; }
float Color4f::GetBlue() const { return m_blue; }
float Color4f::GetAlpha() const { return m_alpha; }
void Color4f::SetRed(float v) { m_red = v; }
void Color4f::SetGreen(float v) { m_green = v; }
void Color4f::SetBlue(float v) { m_blue = v; }
void Color4f::SetAlpha(float v) { m_alpha = v; }

void Color4f::SetColor(float r, float g, float b, float a) {
  m_red = r;
  m_green = g;
  m_blue = b;
  m_alpha = a;
}

// The weights add up to 1, so white gives about 1; alpha has no part in it.
float Color4f::GetGrey() const { return 0.3f * m_red + 0.59f * m_green + 0.11f * m_blue; }

// Red 1, green 0.5, blue 0 and alpha 1 give 0xFFFF7F00, as 127.5 truncates to 127. Channels must
// lie in 0 to 1 for the bytes to stay apart: green 2 gives 510, or 0x1FE, whose top bit lands in
// red.
uint32_t Color4f::GetARGB() const {
  return (TruncateToWord(m_alpha * 255.0f) << 24) | (TruncateToWord(m_red * 255.0f) << 16) |
         (TruncateToWord(m_green * 255.0f) << 8) | TruncateToWord(m_blue * 255.0f);
}

uint32_t Color4f::GetRGBA() const {
  return (TruncateToWord(m_red * 255.0f) << 24) | (TruncateToWord(m_green * 255.0f) << 16) |
         (TruncateToWord(m_blue * 255.0f) << 8) | TruncateToWord(m_alpha * 255.0f);
}

// Exact comparison without a tolerance; a NaN channel makes a colour unequal even to itself.
bool Color4f::operator==(const Color4f& c) const {
  return m_red == c.m_red && m_green == c.m_green && m_blue == c.m_blue && m_alpha == c.m_alpha;
}

bool Color4f::operator!=(const Color4f& c) const { return !(*this == c); }

const Color4f& Color4f::operator+=(const Color4f& c) {
  SetColor(m_red + c.m_red, m_green + c.m_green, m_blue + c.m_blue, m_alpha + c.m_alpha);
  return *this;
}

const Color4f& Color4f::operator-=(const Color4f& c) {
  SetColor(m_red - c.m_red, m_green - c.m_green, m_blue - c.m_blue, m_alpha - c.m_alpha);
  return *this;
}

const Color4f& Color4f::operator*=(const Color4f& c) {
  SetColor(m_red * c.m_red, m_green * c.m_green, m_blue * c.m_blue, m_alpha * c.m_alpha);
  return *this;
}

// Float division has no zero check: a zero divisor channel gives an infinity, or NaN for 0 / 0.
const Color4f& Color4f::operator/=(const Color4f& c) {
  SetColor(m_red / c.m_red, m_green / c.m_green, m_blue / c.m_blue, m_alpha / c.m_alpha);
  return *this;
}

const Color4f& Color4f::operator+=(float f) {
  SetColor(m_red + f, m_green + f, m_blue + f, m_alpha + f);
  return *this;
}

const Color4f& Color4f::operator-=(float f) {
  SetColor(m_red - f, m_green - f, m_blue - f, m_alpha - f);
  return *this;
}

const Color4f& Color4f::operator*=(float f) {
  SetColor(m_red * f, m_green * f, m_blue * f, m_alpha * f);
  return *this;
}

const Color4f& Color4f::operator/=(float f) {
  SetColor(m_red / f, m_green / f, m_blue / f, m_alpha / f);
  return *this;
}

}  // namespace qor
