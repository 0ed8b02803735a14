// The library's elapsed-time source: seconds since the timer was built, from
// the performance counter, or from the millisecond tick count where there is
// none. The reading changes only when Update runs.
#pragma once
#include <cstdint>

#include "Singleton.h"

namespace qor {

class CTimer : public Singleton<CTimer> {
 public:
  static CTimer* GetInstance();
  virtual ~CTimer();

  double GetTime() const { return m_elapsed; }
  void Update();
  void UpdateFrequency();

 private:
  CTimer();
  int64_t ReadCounter() const;

  int64_t m_now;
  int64_t m_frequency;
  int64_t m_start;
  double m_elapsed;
  bool m_usePerformanceCounter;
  double m_scale;
};

CTimer* GetTimer();

}  // namespace qor
