// A scaled clock counting up, either from frame times handed to Update
// (frame base) or from the process-wide timer (time base).
#pragma once
#include "QorApi.h"

namespace qor {

// Exported: the copy operations and the settings below; the clock's own
// running (made, started, advanced, read) stays inside the library, where
// boids use it.
class QOR_API CClock {
 public:
  CClock(const CClock& other);
  // Not exported: clocks are made and destroyed inside the library.
  QOR_LOCAL virtual ~CClock();
  CClock& operator=(const CClock& other);

  void SetFrameBase(bool frameBase);
  bool IsFrameBase() const;
  void SetAutoStop(bool autoStop);
  void SetSpeed(float speed);
  float GetSpeed() const;
  void SetStopClock(float stopTime);
  // May stop the clock (auto stop), so with auto stop it reports false.
  bool IsOverRun() const;

#if QOR_INSIDE_LIBRARY
  // Stopped, frame base, speed 1, stop time the largest float.
  QOR_LOCAL CClock();
  // Runs the clock from 0.
  QOR_LOCAL void Start();
  // Adds dt to the frame time while running.
  QOR_LOCAL void Update(float dt);
  // Never negative; with auto stop, reaching the stop time stops the clock.
  QOR_LOCAL float GetClock();

 private:
  QOR_LOCAL double LiveReading() const;
  QOR_LOCAL double RawReading() const;
  QOR_LOCAL float Read() const;
#endif

 private:
  double m_offset;
  double m_stopTime;
  double m_startReading;
  mutable double m_frozenReading;
  mutable bool m_running;
  bool m_autoStop;
  bool m_frameBase;
  float m_speed;
  double m_frameTime;
};

}  // namespace qor
