// Noise table: 512 entries, the second half a copy of the first, drawn from
// the process-wide generator. Copies share one table.
#pragma once
#include <memory>

#include "QorApi.h"

namespace qor {

class QOR_API Perlin {
public:
    static const int kTableSize = 512;

    QOR_LOCAL Perlin();
    QOR_LOCAL Perlin(const Perlin& other);
    QOR_LOCAL ~Perlin();
    // Shares the other table; the one held before is dropped.
    Perlin& operator=(const Perlin& other);

    QOR_LOCAL const int* GetTable() const;

private:
    std::shared_ptr<int> m_table;
};

}  // namespace qor
