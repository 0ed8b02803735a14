// The binary back end's file: it has no format, so it reads and writes nothing.
#pragma once
#include <string>

#include "CSerializeFile.h"

namespace qor {

class CSerializeBinaryFile : public CSerializeFile {
 public:
  explicit CSerializeBinaryFile(const std::wstring& name);
  ~CSerializeBinaryFile() override;

  // Both always false; no file is opened.
  bool Load() override;
  bool Save() override;
  // Always an empty handle.
  CSerialize::Handle GetRoot() override;
  // Do nothing.
  void AddRoot(const CSerialize::Handle& root) override;
  void InsertRoot(const CSerialize::Handle& root) override;

 private:
  std::wstring m_name;
};

}  // namespace qor
