// Flocking agents: a length, a speed, noise tables and a running frame clock.
#pragma once
#include "CClock.h"
#include "Perlin.h"
#include "QorApi.h"

namespace qor {

// The base is made only as part of CBoid2f and CBoid3f: its constructor is
// not exported.
class QOR_API CBoid {
 public:
#if QOR_INSIDE_LIBRARY
  // Length 1, speed 1, a new noise table, the clock started at 0.
  QOR_LOCAL CBoid();
#endif
  // Copies share the noise table.
  CBoid(const CBoid& other);
  virtual ~CBoid();
  CBoid& operator=(const CBoid& other);

  float GetLength() const;
  void SetLength(float length);
  float GetSpeed() const;
  void SetSpeed(float speed);
  // Advances the clock by dt.
  void Update(float dt);

 protected:
  float m_length;
  float m_speed;
  Perlin m_noise;
  CClock m_clock;
};

class QOR_API CBoid2f : public CBoid {
 public:
  CBoid2f();
  CBoid2f(const CBoid2f& other);
  ~CBoid2f() override;
  CBoid2f& operator=(const CBoid2f& other);

 protected:
  Perlin m_noiseY;
};

class QOR_API CBoid3f : public CBoid2f {
 public:
  CBoid3f();
  CBoid3f(const CBoid3f& other);
  ~CBoid3f() override;
  CBoid3f& operator=(const CBoid3f& other);

 protected:
  Perlin m_noiseZ;
};

}  // namespace qor
