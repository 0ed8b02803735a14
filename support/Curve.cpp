/*
 * Stores curve keys in the order they are added, with index-checked reading and replacement for
 * both key types.
 */
#include "Curve.h"

namespace qor {

void Curve::AddTCB(const TCB& key) { m_keys.push_back(key); }
unsigned Curve::size() const { return static_cast<unsigned>(m_keys.size()); }
// Returns a copy, so a changed key reaches the curve only when it is passed to SetTCB.
TCB Curve::GetTCB(unsigned index) { return index < m_keys.size() ? m_keys[index] : TCB(); }

void Curve::SetTCB(unsigned index, const TCB& key) {
  if (index < m_keys.size()) m_keys[index] = key;
}

void Curve3f::AddTCB(const TCB3f& key) { m_keys.push_back(key); }
unsigned Curve3f::size() const { return static_cast<unsigned>(m_keys.size()); }
TCB3f Curve3f::GetTCB(unsigned index) { return index < m_keys.size() ? m_keys[index] : TCB3f(); }

void Curve3f::SetTCB(unsigned index, const TCB3f& key) {
  if (index < m_keys.size()) m_keys[index] = key;
}

}  // namespace qor
