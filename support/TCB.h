// Key of a one-dimensional key-frame curve; the library stores keys whole.
#pragma once
#include "QorApi.h"

namespace qor {

struct QOR_API TCB {
  // Nine key parameters; what they mean belongs to the tool that made the curve.
  static const int kFloatCount = 9;
  float values[kFloatCount];

  TCB();
  TCB(const TCB& other);
  TCB& operator=(const TCB& other);
};

}  // namespace qor
