// Key of a three-dimensional key-frame curve: float 0 is the key's time,
// floats 7 to 9 its point; the library never reads the others.
#pragma once
#include "QorApi.h"
#include "Vector3f.h"

namespace qor {

struct QOR_API TCB3f {
  static const int kFloatCount = 19;
  static const int kTimeIndex = 0;
  static const int kPointIndex = 7;
  float values[kFloatCount];

  TCB3f();
  TCB3f(const TCB3f& other);
  TCB3f& operator=(const TCB3f& other);

  void SetTime(float time);
  void SetPoint(const Vector3f& point);
};

}  // namespace qor
