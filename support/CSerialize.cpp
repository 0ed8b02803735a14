/*
 * Defines the base's special members, which have no state to copy.
 */
#include "CSerialize.h"

namespace qor {

CSerialize::CSerialize() {}
CSerialize::CSerialize(const CSerialize&) {}
CSerialize& CSerialize::operator=(const CSerialize&) { return *this; }
CSerialize::~CSerialize() {}

}  // namespace qor
