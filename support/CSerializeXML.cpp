/*
 * Implements the CSerialize interface over TinyXML nodes, converting names and values between wide
 * strings and ANSI text. A new element belongs to the handle that made it and is entered in a
 * shared orphan table; linking it into a parent or document removes the entry and passes ownership
 * to the tree. Navigation returns handles that only borrow their nodes, so these must not be used
 * after the tree is destroyed. A failed lookup gives an empty handle, which callers detect with
 * IsValid.
 */
#include "CSerializeXML.h"

#include <cfloat>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include <boost/pointer_cast.hpp>

#include "NumberToWString.h"
#include "StringConvert.h"

namespace qor {

namespace {

// Integer attributes are formatted with this precision (it does not change them).
constexpr int kIntegerPrecision = 6;

// Elements made through handles that have not joined a tree, each with the
// handle that made it. The making handle frees such an element when it goes,
// so a tree that is built but never linked into a file is not leaked.
struct Orphans {
  // Held for each access to owners, because one table serves the handles of all threads.
  std::mutex lock;
  std::unordered_map<TiXmlNode*, const CSerializeXML*> owners;
};

Orphans& GetOrphans() {
  static Orphans* orphans = new Orphans;  // outlives every handle, also at exit
  return *orphans;
}

CSerialize::Handle NewHandle(TiXmlNode* node) { return CSerialize::Handle(new CSerializeXML(node)); }

// Folds only ASCII letters, independent of the locale. "True" and "tRUE" match, while "1", "yes"
// and "true " with a trailing space do not.
bool EqualsTrueIgnoringCase(const std::wstring& text) {
  static const wchar_t kTrue[] = L"TRUE";
  if (text.size() != 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    wchar_t c = text[i];
    if (c >= L'a' && c <= L'z') c = c - L'a' + L'A';
    if (c != kTrue[i]) return false;
  }
  return true;
}

}  // namespace

std::string ToAnsi(const std::wstring& text) { return ToNarrowString(WideToUtf16(text)); }

// Null becomes an empty string, so callers can pass on TinyXML's result for a missing attribute
// directly.
std::wstring FromAnsi(const char* text) { return Utf16ToWide(ToWideString(text ? text : "")); }

CSerializeXML::CSerializeXML() : m_node(nullptr) {}
CSerializeXML::CSerializeXML(const std::wstring& name) : m_node(nullptr) { MakeElement(name); }
CSerializeXML::CSerializeXML(TiXmlNode* node) : m_node(node) {}

CSerializeXML::~CSerializeXML() {
  // Handles that only borrow a node leave here without taking the lock.
  if (m_made.empty()) return;
  Orphans& orphans = GetOrphans();
  std::lock_guard<std::mutex> guard(orphans.lock);
  for (TiXmlNode* node : m_made) {
    auto found = orphans.owners.find(node);
    // Pointers in m_made may be stale once a tree has taken and freed the element, so they are
    // only compared until the table confirms them. The owner test matters because a freed address
    // can be reused for an element made by another handle, which must not be deleted here.
    if (found != orphans.owners.end() && found->second == this) {
      orphans.owners.erase(found);
      delete node;
    }
  }
}

void CSerializeXML::MakeElement(const std::wstring& name) {
  TiXmlElement* element = new TiXmlElement(ToAnsi(name).c_str());
  Orphans& orphans = GetOrphans();
  {
    std::lock_guard<std::mutex> guard(orphans.lock);
    orphans.owners[element] = this;
  }
  m_made.push_back(element);
  m_node = element;
}

// Must follow each successful link. With the entry left in place, the making handle would delete
// an element that the tree also deletes.
void CSerializeXML::Adopted(TiXmlNode* node) {
  Orphans& orphans = GetOrphans();
  std::lock_guard<std::mutex> guard(orphans.lock);
  orphans.owners.erase(node);
}

TiXmlElement* CSerializeXML::LinkableElement(const Handle& handle, const TiXmlNode* parent) {
  // The cast gives null for a handle of another back end, which is then refused like an empty one.
  boost::shared_ptr<CSerializeXML> xml = boost::dynamic_pointer_cast<CSerializeXML>(handle);
  if (!xml || !xml->m_node) return nullptr;
  TiXmlElement* element = xml->m_node->ToElement();
  if (!element || element->Parent()) return nullptr;
  // Catches what the Parent test cannot: a top element has no parent, yet may be an ancestor of
  // the target. Adding R under its own child C walks from C to R, finds the element and refuses.
  // The walk starts at parent itself, so an element cannot be added to itself either.
  for (const TiXmlNode* up = parent; up; up = up->Parent())
    if (up == element) return nullptr;
  return element;
}

TiXmlElement* CSerializeXML::Element() const { return m_node ? m_node->ToElement() : nullptr; }

// Points the handle at a new element instead of renaming the current one. The earlier element
// keeps its name and any place it has in a tree.
void CSerializeXML::SetName(const std::wstring& name) { MakeElement(name); }

bool CSerializeXML::IsValid() { return m_node != nullptr; }

// Children keep the argument order. If both arguments refer to the same element, the second
// AddChild is refused because the element already has a parent.
CSerialize::Handle CSerializeXML::Create(const std::wstring& name, const Handle& first, const Handle& second) {
  Handle made = Create(name);
  made->AddChild(first);
  made->AddChild(second);
  return made;
}

CSerialize::Handle CSerializeXML::Create(const std::wstring& name, const Handle& child) {
  Handle made = Create(name);
  made->AddChild(child);
  return made;
}

CSerialize::Handle CSerializeXML::Create(const std::wstring& name) { return Handle(new CSerializeXML(name)); }

CSerialize::Handle CSerializeXML::Create() { return Handle(new CSerializeXML()); }

// The returned handle still refers to the element after linking, so attributes set through it land
// in the tree. If this handle has no element, the link is skipped and the new element stays with
// the returned handle.
CSerialize::Handle CSerializeXML::CreateChild(const std::wstring& name) {
  Handle made = Create(name);
  AddChild(made);
  return made;
}

CSerialize::Handle CSerializeXML::FindChild(const std::wstring& name) {
  return NewHandle(m_node ? m_node->FirstChild(ToAnsi(name).c_str()) : nullptr);
}

// May return a text or comment node as well as an element. On such a node GetName gives its text,
// and attribute calls find no element and use their defaults.
CSerialize::Handle CSerializeXML::FirstChild() { return NewHandle(m_node ? m_node->FirstChild() : nullptr); }

CSerialize::Handle CSerializeXML::NextSibling() { return NewHandle(m_node ? m_node->NextSibling() : nullptr); }

void CSerializeXML::SetAttribute(const std::wstring& name, float value, int precision) {
  SetAttribute(name, NumberToWString(value, precision, 0));
}

void CSerializeXML::SetAttribute(const std::wstring& name, unsigned int value) {
  SetAttribute(name, NumberToWString(value, kIntegerPrecision, 0));
}

void CSerializeXML::SetAttribute(const std::wstring& name, int value) {
  SetAttribute(name, NumberToWString(value, kIntegerPrecision, 0));
}

void CSerializeXML::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (TiXmlElement* element = Element()) element->SetAttribute(ToAnsi(name).c_str(), ToAnsi(value).c_str());
}

void CSerializeXML::SetAttribute(const std::wstring& name, bool value) {
  // The explicit wstring is needed: a bare literal converts to bool in preference to std::wstring,
  // so the call would choose this same overload and recurse without end.
  SetAttribute(name, std::wstring(value ? L"true" : L"false"));
}

std::wstring CSerializeXML::GetName() { return m_node ? FromAnsi(m_node->Value()) : std::wstring(); }

std::wstring CSerializeXML::GetAttribute(const std::wstring& name) {
  TiXmlElement* element = Element();
  return element ? FromAnsi(element->Attribute(ToAnsi(name).c_str())) : std::wstring();
}

// TinyXML leaves value untouched when the attribute is missing or not numeric, so a result of 0
// does not show whether the attribute exists.
int CSerializeXML::GetAttributeInt(const std::wstring& name) {
  int value = 0;
  if (TiXmlElement* element = Element()) element->QueryIntAttribute(ToAnsi(name).c_str(), &value);
  return value;
}

// Reads a double and tests its range before narrowing, since converting a double outside float's
// range is undefined in C++. For example, "1e39" exceeds FLT_MAX, about 3.4e38, and returns
// positive infinity.
float CSerializeXML::GetAttributeFloat(const std::wstring& name) {
  double value = 0.0;
  if (TiXmlElement* element = Element()) element->QueryDoubleAttribute(ToAnsi(name).c_str(), &value);
  // Out-of-range values narrow to the infinities, as the hardware does.
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(value);
}

bool CSerializeXML::GetAttributeBool(const std::wstring& name) {
  TiXmlElement* element = Element();
  return element && EqualsTrueIgnoringCase(FromAnsi(element->Attribute(ToAnsi(name).c_str())));
}

void CSerializeXML::AddChild(const Handle& child) {
  TiXmlElement* self = Element();
  if (!self) return;
  TiXmlElement* element = LinkableElement(child, self);
  if (!element) return;
  self->LinkEndChild(element);
  Adopted(element);
}

void CSerializeXML::InsertChild(const Handle& child) {
  TiXmlElement* self = Element();
  boost::shared_ptr<CSerializeXML> xml = boost::dynamic_pointer_cast<CSerializeXML>(child);
  if (!self || !xml || !xml->m_node || xml->m_node->ToDocument()) return;
  self->InsertEndChild(*xml->m_node);
}

}  // namespace qor
