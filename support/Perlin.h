// Noise table: 512 entries, the second half a copy of the first, drawn from
// the process-wide generator. Copies share one table.
#pragma once
#include <memory>

#include "QorApi.h"

namespace qor {

class QOR_API Perlin {
 public:
  static const int kTableSize = 512;

  // Shares the other table; the one held before is dropped.
  Perlin& operator=(const Perlin& other);
  // Not exported: tables are destroyed inside the library.
  QOR_LOCAL ~Perlin();

#if QOR_INSIDE_LIBRARY
  QOR_LOCAL Perlin();
  QOR_LOCAL Perlin(const Perlin& other);
  QOR_LOCAL const int* GetTable() const;
#else
  // Tables are made and copied inside the library only.
  Perlin(const Perlin& other) = delete;
#endif

 private:
  std::shared_ptr<int> m_table;
};

}  // namespace qor
