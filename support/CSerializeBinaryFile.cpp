/*
 * Supplies the binary back end's file object and the two ISerialize operations built on it.
 * SaveBinary serializes the object and offers the result to the file, while LoadBinary
 * deserializes only after a successful load. Since Load and Save return false, both operations do
 * too, and LoadBinary returns before it reaches DeSerialize.
 */
#include "CSerializeBinaryFile.h"

#include "CSerializeBinary.h"
#include "ISerialize.h"

namespace qor {

CSerializeBinaryFile::CSerializeBinaryFile(const std::wstring& name) : m_name(name) {}
CSerializeBinaryFile::~CSerializeBinaryFile() {}

bool CSerializeBinaryFile::Load() { return false; }
bool CSerializeBinaryFile::Save() { return false; }
CSerialize::Handle CSerializeBinaryFile::GetRoot() { return CSerialize::Handle(new CSerializeBinary()); }
void CSerializeBinaryFile::AddRoot(const CSerialize::Handle&) {}
void CSerializeBinaryFile::InsertRoot(const CSerialize::Handle&) {}

// ISerialize's binary operations live with the back end they use.
bool ISerialize::SaveBinary(const std::wstring& name) const {
  if (name.empty()) return false;
  CSerializeBinaryFile file(name);
  {
    // The inner scope releases both handles before Save runs.
    CSerialize::Handle node(new CSerializeBinary());
    CSerialize::Handle root = Serialize(node);
    file.AddRoot(root);
  }
  return file.Save();
}

bool ISerialize::LoadBinary(const std::wstring& name) {
  if (name.empty()) return false;
  CSerializeBinaryFile file(name);
  if (!file.Load()) return false;
  CSerialize::Handle root = file.GetRoot();
  bool result = DeSerialize(root);
  root.reset();
  return result;
}

}  // namespace qor
