// An XML file through TinyXML: the document lives as long as this object.
#pragma once
#include <tinyxml.h>

#include <string>

#include "CSerializeFile.h"

namespace qor {

class CSerializeXMLFile : public CSerializeFile {
 public:
  // Files whose elements nest deeper than this are refused.
  static const int kMaxDepth = 256;

  explicit CSerializeXMLFile(const std::wstring& name);
  ~CSerializeXMLFile() override;

  // False for a missing, malformed or too deeply nested file.
  bool Load() override;
  // Writes the document without an XML declaration; false when the file
  // cannot be opened.
  bool Save() override;
  CSerialize::Handle GetRoot() override;
  void AddRoot(const CSerialize::Handle& root) override;
  void InsertRoot(const CSerialize::Handle& root) override;

 private:
  CSerializeXMLFile(const CSerializeXMLFile&) = delete;
  CSerializeXMLFile& operator=(const CSerializeXMLFile&) = delete;

  std::wstring m_name;
  // False when the name has no exact ANSI form: such a file is neither
  // read nor written, rather than reaching a different path.
  bool m_nameUsable;
  TiXmlDocument m_document;
};

}  // namespace qor
