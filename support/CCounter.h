// A scaled clock counting down from a duration, in frame base or time base
// like CClock.
#pragma once
#include "QorApi.h"

namespace qor {

// Exported: the copy operations and the settings below; the library exports
// no constructor, and the counter's running stays inside it.
class QOR_API CCounter {
 public:
  CCounter(const CCounter& other);
  // Not exported: counters are made and destroyed inside the library.
  QOR_LOCAL virtual ~CCounter();
  CCounter& operator=(const CCounter& other);

  void SetFrameBase(bool frameBase);
  bool IsFrameBase() const;
  void SetAutoStop(bool autoStop);
  void SetSpeed(float speed);
  float GetSpeed() const;
  bool IsOverRun() const;

#if QOR_INSIDE_LIBRARY
  // Stopped, frame base, speed 1.
  QOR_LOCAL explicit CCounter(float duration = 0.0f);
  // Counts down from the duration again.
  QOR_LOCAL void Start();
  QOR_LOCAL void Update(float dt);
  // Remaining time, never negative; with auto stop, reaching 0 stops the counter.
  QOR_LOCAL float GetCount();

 private:
  QOR_LOCAL double LiveReading() const;
  QOR_LOCAL double RawReading() const;
  QOR_LOCAL float Read() const;
#endif

 private:
  double m_duration;
  double m_startReading;
  mutable double m_frozenReading;
  mutable bool m_running;
  bool m_autoStop;
  bool m_frameBase;
  float m_speed;
  double m_frameTime;
};

}  // namespace qor
