/*
 * Measures scaled time since Start, from summed frame times or the shared timer. LiveReading picks
 * the source, RawReading swaps in the frozen value once stopped, and Read subtracts the start and
 * applies offset, lower limit and auto stop.
 */
#include "CClock.h"

#include <cfloat>

#include "CTimer.h"

namespace qor {

CClock::CClock()
    : m_offset(0.0),
      m_stopTime(FLT_MAX),
      m_startReading(0.0),
      m_frozenReading(0.0),
      m_running(false),
      m_autoStop(false),
      m_frameBase(true),
      m_speed(1.0f),
      m_frameTime(0.0) {}

CClock::CClock(const CClock& other) = default;
CClock::~CClock() {}
CClock& CClock::operator=(const CClock& other) = default;

void CClock::Start() {
  m_frameTime = 0.0;
  m_running = true;
  m_frozenReading = 0.0;
  // Taken after m_running is set, so that it is the live reading and not the frozen one.
  m_startReading = RawReading();
}

void CClock::Update(float dt) {
  if (m_running) m_frameTime += dt;
}

// Speed scales the whole reading, not just later time: in frame base, 10 seconds read 20 once
// speed becomes 2.
double CClock::LiveReading() const { return m_frameBase ? m_speed * m_frameTime : m_speed * GetTimer()->GetTime(); }

double CClock::RawReading() const { return m_running ? LiveReading() : m_frozenReading; }

float CClock::Read() const {
  float value = static_cast<float>(RawReading() - m_startReading);
  value = static_cast<float>(value + m_offset);
  if (value < 0.0f) value = 0.0f;
  if (m_autoStop && value >= m_stopTime) {
    m_running = false;
    m_frozenReading = LiveReading();
  }
  return value;
}

float CClock::GetClock() { return Read(); }

void CClock::SetFrameBase(bool frameBase) { m_frameBase = frameBase; }
bool CClock::IsFrameBase() const { return m_frameBase; }
void CClock::SetAutoStop(bool autoStop) { m_autoStop = autoStop; }
void CClock::SetSpeed(float speed) { m_speed = speed; }
float CClock::GetSpeed() const { return m_speed; }
void CClock::SetStopClock(float stopTime) { m_stopTime = stopTime; }

bool CClock::IsOverRun() const {
  Read();
  if (!m_running) return false;
  return Read() >= m_stopTime;
}

}  // namespace qor
