/*
 * Counts a duration down by subtracting the scaled time since Start, taken from summed frame times
 * or the shared timer. Reading it can also stop it, which is why the running state is mutable.
 */
#include "CCounter.h"

#include "CTimer.h"

namespace qor {

CCounter::CCounter(float duration)
    : m_duration(duration),
      m_startReading(0.0),
      m_frozenReading(0.0),
      m_running(false),
      m_autoStop(false),
      m_frameBase(true),
      m_speed(1.0f),
      m_frameTime(0.0) {}

CCounter::CCounter(const CCounter& other) = default;
CCounter::~CCounter() {}
CCounter& CCounter::operator=(const CCounter& other) = default;

void CCounter::Start() {
  m_frameTime = 0.0;
  m_running = true;
  m_frozenReading = 0.0;
  m_startReading = RawReading();
}

void CCounter::Update(float dt) {
  if (m_running) m_frameTime += dt;
}

double CCounter::LiveReading() const { return m_frameBase ? m_speed * m_frameTime : m_speed * GetTimer()->GetTime(); }

double CCounter::RawReading() const { return m_running ? LiveReading() : m_frozenReading; }

float CCounter::Read() const {
  float elapsed = static_cast<float>(RawReading() - m_startReading);
  // With duration 3, 2 elapsed seconds leave 1; after 4 this is -1, which is returned as 0.
  float remaining = static_cast<float>(m_duration - elapsed);
  // Checking m_running freezes the reading only once, at the first read that finds the time used
  // up.
  if (m_autoStop && remaining <= 0.0f && m_running) {
    m_running = false;
    m_frozenReading = LiveReading();
  }
  return remaining < 0.0f ? 0.0f : remaining;
}

float CCounter::GetCount() { return Read(); }

void CCounter::SetFrameBase(bool frameBase) { m_frameBase = frameBase; }
bool CCounter::IsFrameBase() const { return m_frameBase; }
void CCounter::SetAutoStop(bool autoStop) { m_autoStop = autoStop; }
void CCounter::SetSpeed(float speed) { m_speed = speed; }
float CCounter::GetSpeed() const { return m_speed; }

bool CCounter::IsOverRun() const {
  // With auto stop this read stops an expired counter, so the result is false; without it, expiry
  // reports true.
  Read();
  if (!m_running) return false;
  return Read() <= 0.0f;
}

}  // namespace qor
