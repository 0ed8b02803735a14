/*
 * Locks the given mutex on construction and unlocks it on destruction; a null mutex skips both.
 */
#include "CScopedLock.h"

namespace qor {

CScopedLock::CScopedLock(CMutex* mutex) : m_mutex(mutex) {
  if (m_mutex) m_mutex->Lock();
}

CScopedLock::CScopedLock() : m_mutex(nullptr) {}

CScopedLock::~CScopedLock() {
  if (m_mutex) m_mutex->UnLock();
}

CScopedLock& CScopedLock::operator=(const CScopedLock&) { return *this; }

}  // namespace qor
