// Base of objects that save themselves to a file and load themselves back:
// Serialize writes the object into a tree through a node handle, DeSerialize
// reads it back. LoadFile and SaveFile use the XML back end.
#pragma once
#include <boost/shared_ptr.hpp>
#include <string>

#include "CSerialize.h"
#include "QorApi.h"

namespace qor {

class QOR_API ISerialize {
 public:
  ISerialize();
  ISerialize(const ISerialize& other);
  ISerialize& operator=(const ISerialize& other);
  virtual ~ISerialize();

  // False for an empty name, a file that cannot be read or parsed, or when
  // DeSerialize returns false.
  virtual bool LoadFile(const std::wstring& name);
  // False for an empty name or a file that cannot be written.
  virtual bool SaveFile(const std::wstring& name) const;
  virtual bool SaveXML(const std::wstring& name) const;
  virtual bool LoadXML(const std::wstring& name);
  // The binary back end keeps trees in memory only: these always fail.
  virtual bool SaveBinary(const std::wstring& name) const;
  virtual bool LoadBinary(const std::wstring& name);
  // Hooks for a derived class that builds its own root handles; both give
  // an empty pointer here.
  virtual CSerialize::Handle GetXMLRoot() const;
  virtual CSerialize::Handle GetBinaryRoot() const;

  // Fills the given handle (usually naming it with SetName) and returns the
  // tree's root; the base returns the handle unchanged.
  virtual CSerialize::Handle Serialize(CSerialize::Handle& node) const;
  // The base reads nothing and returns false.
  virtual bool DeSerialize(const CSerialize::Handle& node);
};

}  // namespace qor
