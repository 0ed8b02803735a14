/*
 * Draws random entries into the upper half of the table and mirrors each into the lower half.
 */
#include "Perlin.h"

#include "CRandom.h"

namespace qor {

namespace {

constexpr int kHalf = Perlin::kTableSize / 2;
// Entries run from 0 to this value inclusive.
constexpr unsigned kLargestEntry = 256;

}  // namespace

// The array deleter matches new[]; a plain shared_ptr of int would release the block with delete.
Perlin::Perlin() : m_table(new int[kTableSize], std::default_delete<int[]>()) {
  int* table = m_table.get();
  CRandom& random = CRandom::GetInstance();
  for (int i = kHalf; i < kTableSize; ++i) {
    table[i] = static_cast<int>(random.GetInt(0, kLargestEntry));
    table[i - kHalf] = table[i];
  }
}

Perlin::Perlin(const Perlin& other) = default;
Perlin::~Perlin() {}
Perlin& Perlin::operator=(const Perlin& other) = default;

const int* Perlin::GetTable() const { return m_table.get(); }

}  // namespace qor
