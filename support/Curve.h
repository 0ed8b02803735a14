// Key lists of one- and three-dimensional curves: keys are stored, counted,
// read back and replaced; nothing evaluates them.
#pragma once
#include <vector>

#include "QorApi.h"
#include "TCB.h"
#include "TCB3f.h"

namespace qor {

class QOR_API Curve {
 public:
  void AddTCB(const TCB& key);
  unsigned size() const;
  // An index at or past size() gives a zeroed key.
  TCB GetTCB(unsigned index);
  // An index at or past size() is ignored.
  void SetTCB(unsigned index, const TCB& key);

 private:
  std::vector<TCB> m_keys;
};

class QOR_API Curve3f {
 public:
  void AddTCB(const TCB3f& key);
  unsigned size() const;
  TCB3f GetTCB(unsigned index);
  void SetTCB(unsigned index, const TCB3f& key);

 private:
  std::vector<TCB3f> m_keys;
};

}  // namespace qor
