// 8-bit colour, bytes in memory order blue, green, red, alpha: the 32-bit
// value reads 0xAARRGGBB. Channel arithmetic wraps modulo 256.
#pragma once
#include <cstdint>

#include "QorApi.h"

namespace qor {

class Color4f;

class QOR_API Color4i {
 public:
  Color4i();
  Color4i(int red, int green, int blue, int alpha);
  Color4i(int red, int green, int blue);
  explicit Color4i(int argb);
  explicit Color4i(const Color4f& colour);
  Color4i(const Color4i& other);
  Color4i& operator=(const Color4i& other);

  int GetRed() const;
  int GetGreen() const;
  int GetBlue() const;
  int GetAlpha() const;
  void SetRed(int value);
  void SetGreen(int value);
  void SetBlue(int value);
  void SetAlpha(int value);
  void SetColor(int red, int green, int blue, int alpha);
  void SetColor(int argb);

  bool operator==(const Color4i& c) const;
  bool operator!=(const Color4i& c) const;
  const Color4i& operator+=(const Color4i& c);
  const Color4i& operator-=(const Color4i& c);
  const Color4i& operator*=(const Color4i& c);
  // A channel divided by 0 becomes 0.
  const Color4i& operator/=(const Color4i& c);
  const Color4i& operator+=(unsigned char value);
  const Color4i& operator-=(unsigned char value);
  const Color4i& operator*=(float f);
  const Color4i& operator/=(float f);

 private:
  uint32_t GetValue() const;

  uint8_t m_blue, m_green, m_red, m_alpha;
};

}  // namespace qor
