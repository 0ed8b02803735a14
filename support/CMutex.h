// A re-entrant lock over one critical section.
#pragma once
#include "QorApi.h"

namespace qor {

class QOR_API CMutex {
 public:
  CMutex();
  ~CMutex();
  // Each mutex keeps its own critical section: assigning copies nothing.
  CMutex& operator=(const CMutex& other);
  CMutex(const CMutex&) = delete;

  void Lock();
  void UnLock();

 private:
  // Room for the critical section itself (six pointer-sized words hold
  // Windows' on both word sizes), so this header needs no Win32 header.
  static const int kSectionWords = 6;
  void* m_section[kSectionWords];
};

}  // namespace qor
