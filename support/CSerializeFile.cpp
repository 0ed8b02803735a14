/*
 * Defines the special members of the abstract file base, which has no data to copy.
 */
#include "CSerializeFile.h"

namespace qor {

CSerializeFile::CSerializeFile() {}
CSerializeFile::CSerializeFile(const CSerializeFile&) {}
CSerializeFile& CSerializeFile::operator=(const CSerializeFile&) { return *this; }
CSerializeFile::~CSerializeFile() {}

}  // namespace qor
