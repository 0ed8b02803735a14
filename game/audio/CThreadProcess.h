// What a CThread runs: the thread body, returning its exit code.
#pragma once
#include <windows.h>

namespace qor {

class CThreadProcess {
 public:
  virtual DWORD Run() = 0;
};

}  // namespace qor
