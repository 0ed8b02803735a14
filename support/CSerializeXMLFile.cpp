/*
 * Loads and saves one XML document and exchanges its top elements with CSerializeXML handles. The
 * ANSI form of the name, kept as the document's value, is the path that both Load and Save open.
 * Handles from GetRoot point into the document, so they must not outlive this object or be used
 * after another successful Load.
 */
#include "CSerializeXMLFile.h"

#include <cstdio>
#include <vector>

#include <boost/pointer_cast.hpp>

#include "CSerializeXML.h"
#include "XmlNesting.h"

namespace qor {

namespace {

bool ReadWhole(FILE* file, std::vector<char>* bytes) {
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
  // fread returns 0 both at the end and on an error, so only ferror tells a complete read from a
  // broken one.
  return !std::ferror(file);
}

}  // namespace

CSerializeXMLFile::CSerializeXMLFile(const std::wstring& name)
    : m_name(name),
      m_nameUsable(!name.empty() && FromAnsi(ToAnsi(name).c_str()) == name),
      m_document(ToAnsi(name).c_str()) {}

CSerializeXMLFile::~CSerializeXMLFile() {}

bool CSerializeXMLFile::Load() {
  if (!m_nameUsable) return false;
  FILE* file = std::fopen(m_document.Value(), "rb");
  if (!file) return false;
  std::vector<char> bytes;
  // The depth check runs on the raw bytes before TinyXML sees them, because its parser recurses
  // for each nested element. A refused file leaves the current document unchanged.
  bool ok = ReadWhole(file, &bytes) && XmlNestingWithin(bytes.data(), bytes.size(), kMaxDepth);
  if (ok) {
    std::rewind(file);
    ok = m_document.LoadFile(file, TIXML_DEFAULT_ENCODING);
  }
  std::fclose(file);
  return ok;
}

bool CSerializeXMLFile::Save() {
  if (!m_nameUsable) return false;
  FILE* file = std::fopen(m_document.Value(), "w");
  if (!file) return false;
  // TinyXML's own SaveFile ignores the close, where a full disk shows.
  bool written = m_document.SaveFile(file);
  // fclose comes first in the condition so that the file is closed even when writing failed.
  return std::fclose(file) == 0 && written;
}

CSerialize::Handle CSerializeXMLFile::GetRoot() {
  // Skips declarations and comments before the first element; a document without elements gives an
  // empty handle.
  return CSerialize::Handle(new CSerializeXML(m_document.FirstChildElement()));
}

void CSerializeXMLFile::AddRoot(const CSerialize::Handle& root) {
  TiXmlElement* element = CSerializeXML::LinkableElement(root, &m_document);
  if (!element) return;
  m_document.LinkEndChild(element);
  CSerializeXML::Adopted(element);
}

void CSerializeXMLFile::InsertRoot(const CSerialize::Handle& root) {
  boost::shared_ptr<CSerializeXML> xml = boost::dynamic_pointer_cast<CSerializeXML>(root);
  // Only a document node is refused; an element that already sits in a tree can be copied.
  if (!xml || !xml->GetNode() || xml->GetNode()->ToDocument()) return;
  m_document.InsertEndChild(*xml->GetNode());
}

}  // namespace qor
