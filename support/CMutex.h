// A re-entrant lock over one critical section.
#pragma once
#include <windows.h>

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
  CRITICAL_SECTION m_section;
};

}  // namespace qor
