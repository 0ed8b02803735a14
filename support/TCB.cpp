/*
 * Zeroes a new key and copies all nine floats as one block.
 */
#include "TCB.h"

#include <cstring>

namespace qor {

TCB::TCB() : values{} {}
TCB::TCB(const TCB& other) { std::memcpy(values, other.values, sizeof(values)); }

TCB& TCB::operator=(const TCB& other) {
  std::memcpy(values, other.values, sizeof(values));
  return *this;
}

}  // namespace qor
