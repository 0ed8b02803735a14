/*
 * Constructs a critical section inside the raw words of m_section; locking, unlocking and
 * destruction reach it there through SectionIn.
 */
#include "CMutex.h"

#include <windows.h>

#include <new>

namespace qor {

namespace {
// The array's own pointer does not formally point to the object built in it, hence std::launder.
CRITICAL_SECTION* SectionIn(void** storage) { return std::launder(reinterpret_cast<CRITICAL_SECTION*>(storage)); }
}  // namespace

CMutex::CMutex() {
  static_assert(sizeof(CRITICAL_SECTION) <= sizeof m_section, "the critical section outgrows its room in CMutex");
  static_assert(alignof(CRITICAL_SECTION) <= alignof(void*), "the critical section needs a stricter alignment");
  InitializeCriticalSection(new (m_section) CRITICAL_SECTION);
}
// No thread may still hold the lock here.
CMutex::~CMutex() { DeleteCriticalSection(SectionIn(m_section)); }
CMutex& CMutex::operator=(const CMutex&) { return *this; }
void CMutex::Lock() { EnterCriticalSection(SectionIn(m_section)); }
void CMutex::UnLock() { LeaveCriticalSection(SectionIn(m_section)); }

}  // namespace qor
