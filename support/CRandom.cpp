#include "CRandom.h"

#include <cstring>
#include <ctime>

namespace qor {

namespace {

constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr uint32_t kSeedMultiplier = 69069u;
// The reference code's seed for a generator used before it was seeded.
constexpr uint32_t kDefaultSeed = 4357u;

}  // namespace

CRandom::CRandom() : m_seed(0), m_state{}, m_index(kStateSize + 1) {}
CRandom::~CRandom() {}

CRandom& CRandom::operator=(const CRandom& other) {
  m_seed = other.m_seed;
  std::memcpy(m_state, other.m_state, sizeof(m_state));
  m_index = other.m_index;
  return *this;
}

CRandom& CRandom::GetInstance() {
  static CRandom instance;
  static const bool seeded = (instance.SetSeed(static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr)))), true);
  (void)seeded;
  return instance;
}

void CRandom::SetSeed(uint32_t seed) {
  m_seed = seed;
  m_state[0] = seed;
  for (int i = 1; i < kStateSize; ++i) m_state[i] = kSeedMultiplier * m_state[i - 1];
  m_index = kStateSize;
}

void CRandom::Regenerate() {
  for (int k = 0; k < kStateSize; ++k) {
    uint32_t y = (m_state[k] & kUpperMask) | (m_state[(k + 1) % kStateSize] & kLowerMask);
    m_state[k] = m_state[(k + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
  }
  m_index = 0;
}

uint32_t CRandom::Next() {
  if (m_index >= kStateSize) {
    if (m_index == kStateSize + 1) SetSeed(kDefaultSeed);
    Regenerate();
  }
  uint32_t y = m_state[m_index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

uint32_t CRandom::GetInt(uint32_t lo, uint32_t hi) {
  uint32_t range = hi - lo + 1u;
  // A full-range request wraps the size to 0: every output is in range then,
  // so it is returned as it is instead of dividing by zero.
  if (range == 0) return lo + Next();
  return lo + Next() % range;
}

}  // namespace qor
