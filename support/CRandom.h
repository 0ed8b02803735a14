// Mersenne Twister (MT19937) with the seeding of its 1998 reference code.
#pragma once
#include <cstdint>

#include "QorApi.h"

namespace qor {

// Exported: only the assignment and the destructor; generators are made and
// drawn from inside the library, for its noise tables.
class QOR_API CRandom {
 public:
  static const int kStateSize = 624;

  ~CRandom();
  CRandom& operator=(const CRandom& other);

#if QOR_INSIDE_LIBRARY
  QOR_LOCAL CRandom();

  // The process-wide generator, seeded with the time on first use.
  QOR_LOCAL static CRandom& GetInstance();

  QOR_LOCAL void SetSeed(uint32_t seed);
  QOR_LOCAL uint32_t Next();
  // lo + Next() mod (hi - lo + 1); the full 32-bit range is not a valid request.
  QOR_LOCAL uint32_t GetInt(uint32_t lo, uint32_t hi);

 private:
  QOR_LOCAL void Regenerate();
#else
  // Generators are made inside the library only.
  CRandom() = delete;
#endif

 private:
  uint32_t m_seed;
  uint32_t m_state[kStateSize];
  // kStateSize + 1 until the first seeding.
  int m_index;
};

}  // namespace qor
