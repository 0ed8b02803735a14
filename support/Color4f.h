// Float colour (red, green, blue, alpha), nominally 0 to 1, never clamped.
#pragma once
#include <cstdint>

#include "QorApi.h"

namespace qor {

class Color4i;

class QOR_API Color4f {
 public:
  // White, opaque.
  Color4f();
  Color4f(float red, float green, float blue);
  Color4f(float red, float green, float blue, float alpha);
  // Every channel divided by 255.
  explicit Color4f(const Color4i& colour);
  Color4f(const Color4f& other);
  Color4f& operator=(const Color4f& other);

  float GetRed() const;
  float GetGreen() const;
  float GetBlue() const;
  float GetAlpha() const;
  void SetRed(float value);
  void SetGreen(float value);
  void SetBlue(float value);
  void SetAlpha(float value);
  void SetColor(float red, float green, float blue, float alpha);

  float GetGrey() const;
  // Channels times 255, truncated, combined unmasked: 0xAARRGGBB and 0xRRGGBBAA.
  uint32_t GetARGB() const;
  uint32_t GetRGBA() const;

  bool operator==(const Color4f& c) const;
  bool operator!=(const Color4f& c) const;
  const Color4f& operator+=(const Color4f& c);
  const Color4f& operator-=(const Color4f& c);
  const Color4f& operator*=(const Color4f& c);
  const Color4f& operator/=(const Color4f& c);
  const Color4f& operator+=(float f);
  const Color4f& operator-=(float f);
  const Color4f& operator*=(float f);
  const Color4f& operator/=(float f);

 private:
  float m_red, m_green, m_blue, m_alpha;
};

}  // namespace qor
