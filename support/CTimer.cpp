/*
 * Measures seconds since a stored start point, using the performance counter or, where its
 * frequency is 0, the tick count. UpdateFrequency chooses the source and sets the start, and
 * Update refreshes the value that GetTime returns.
 */
#include "CTimer.h"

#include <mmsystem.h>
#include <windows.h>

#include "CLogger.h"

namespace qor {

CTimer* CTimer::GetInstance() {
  static CTimer instance;
  return &instance;
}

CTimer* GetTimer() { return CTimer::GetInstance(); }

CTimer::CTimer() : m_now(0), m_frequency(0), m_start(0), m_elapsed(0.0), m_usePerformanceCounter(true), m_scale(1.0) {
  SetInstance(this);
  UpdateFrequency();
}

CTimer::~CTimer() { SetInstance(nullptr); }

int64_t CTimer::ReadCounter() const {
  LARGE_INTEGER counter;
  counter.QuadPart = 0;
  QueryPerformanceCounter(&counter);
  return counter.QuadPart * int64_t(m_scale);
}

void CTimer::UpdateFrequency() {
  LARGE_INTEGER frequency;
  frequency.QuadPart = 0;
  QueryPerformanceFrequency(&frequency);
  m_frequency = frequency.QuadPart;
  // Clearing the flag also keeps Update from dividing by a zero frequency.
  if (m_frequency == 0) {
    m_usePerformanceCounter = false;
    LogPrintf(L"CTimer::UpdateFrequency: 고해상도 타이머 미지원\n");
  }
  // The start must come from the source Update will read, so it is taken after the choice. Calling
  // this method again restarts the elapsed time.
  m_start = m_usePerformanceCounter ? ReadCounter() : int64_t(GetTickCount());
  Update();
}

void CTimer::Update() {
  if (m_usePerformanceCounter) {
    m_now = ReadCounter();
    // With a frequency of 10000000, a difference of 25000000 counts gives 2.5 seconds.
    m_elapsed = double(m_now - m_start) / double(m_frequency);
  } else {
    timeBeginPeriod(1);
    m_now = int64_t(GetTickCount());
    // Each timeBeginPeriod must be matched by a timeEndPeriod with the same value.
    timeEndPeriod(1);
    m_elapsed = double(m_now - m_start) / 1000.0;
  }
}

}  // namespace qor
