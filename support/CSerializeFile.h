// A whole serialization file: its tree's root and loading and saving it.
#pragma once
#include <boost/shared_ptr.hpp>

#include "CSerialize.h"
#include "QorApi.h"

namespace qor {

class QOR_API CSerializeFile {
 public:
  // Not exported: files are destroyed inside the library.
  QOR_LOCAL virtual ~CSerializeFile();

  virtual bool Load() = 0;
  virtual bool Save() = 0;
  // A new handle on the first element of the file (empty when there is none).
  virtual CSerialize::Handle GetRoot() = 0;
  // The file takes the handle's element into its tree.
  virtual void AddRoot(const CSerialize::Handle& root) = 0;
  // The file keeps a deep copy of the handle's element.
  virtual void InsertRoot(const CSerialize::Handle& root) = 0;

  CSerializeFile(const CSerializeFile& other);
  CSerializeFile& operator=(const CSerializeFile& other);

#if QOR_INSIDE_LIBRARY
 protected:
  // Files are made by the library's back ends only.
  QOR_LOCAL CSerializeFile();
#endif
};

}  // namespace qor
