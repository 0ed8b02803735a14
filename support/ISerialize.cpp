/*
 * Gives objects file loading and saving built on two overridable steps. SaveXML has Serialize fill
 * a fresh node and adds the returned root to the file object; LoadXML parses the file and passes
 * its root to DeSerialize. A class that overrides neither step cannot load or save, because the
 * base versions read and write nothing.
 */
#include "ISerialize.h"

#include "CSerializeXML.h"
#include "CSerializeXMLFile.h"

namespace qor {

ISerialize::ISerialize() {}
// The base has no state, so copying leaves nothing to transfer.
ISerialize::ISerialize(const ISerialize&) {}
ISerialize& ISerialize::operator=(const ISerialize&) { return *this; }
ISerialize::~ISerialize() {}

bool ISerialize::LoadFile(const std::wstring& name) { return LoadXML(name); }

bool ISerialize::SaveFile(const std::wstring& name) const { return SaveXML(name); }

bool ISerialize::LoadXML(const std::wstring& name) {
  if (name.empty()) return false;
  CSerializeXMLFile file(name);
  if (!file.Load()) return false;
  // The root handle goes before the file and its document.
  CSerialize::Handle root = file.GetRoot();
  bool result = DeSerialize(root);
  root.reset();
  return result;
}

bool ISerialize::SaveXML(const std::wstring& name) const {
  if (name.empty()) return false;
  CSerializeXMLFile file(name);
  {
    // The returned root is added, not the node passed in, since an override may return a different
    // handle.
    CSerialize::Handle node(new CSerializeXML());
    CSerialize::Handle root = Serialize(node);
    file.AddRoot(root);
  }
  // Nothing to write (no element came back): fail rather than empty the file.
  if (!file.GetRoot()->IsValid()) return false;
  return file.Save();
}

CSerialize::Handle ISerialize::GetXMLRoot() const { return CSerialize::Handle(); }
CSerialize::Handle ISerialize::GetBinaryRoot() const { return CSerialize::Handle(); }

CSerialize::Handle ISerialize::Serialize(CSerialize::Handle& node) const { return node; }

bool ISerialize::DeSerialize(const CSerialize::Handle&) { return false; }

}  // namespace qor
