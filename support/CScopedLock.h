// Holds a CMutex locked for the lifetime of the guard.
#pragma once
#include "CMutex.h"
#include "QorApi.h"

namespace qor {

class QOR_API CScopedLock {
 public:
  explicit CScopedLock(CMutex* mutex);
  ~CScopedLock();
  // A guard keeps the mutex it locked: assigning leaves it unchanged, so two
  // guards never unlock one mutex.
  CScopedLock& operator=(const CScopedLock& other);
  CScopedLock(const CScopedLock&) = delete;

 protected:
  CScopedLock();

 private:
  CMutex* m_mutex;
};

}  // namespace qor
