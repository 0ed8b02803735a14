#include "CMutex.h"

namespace qor {

CMutex::CMutex() { InitializeCriticalSection(&m_section); }
CMutex::~CMutex() { DeleteCriticalSection(&m_section); }
CMutex& CMutex::operator=(const CMutex&) { return *this; }
void CMutex::Lock() { EnterCriticalSection(&m_section); }
void CMutex::UnLock() { LeaveCriticalSection(&m_section); }

}  // namespace qor
