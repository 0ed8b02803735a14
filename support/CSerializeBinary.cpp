/*
 * Keeps named nodes in memory for the CSerialize interface, with each attribute value held as a
 * byte packet in the node's map. Setters obtain an emptied packet from Fresh and write into it,
 * while getters look the packet up through Stored. A handle owns the nodes it makes, listed in
 * m_made, but not a node it was constructed on. Attribute calls on an empty handle do nothing or
 * return an empty, zero or false value.
 */
#include "CSerializeBinary.h"

#include "StringConvert.h"

namespace qor {

CSerializeBinary::BinaryElementNode::BinaryElementNode(const std::wstring& n) : name(n) {}
CSerializeBinary::BinaryElementNode::~BinaryElementNode() {}

CSerializeBinary::CSerializeBinary() : m_node(nullptr) {}
CSerializeBinary::CSerializeBinary(const std::wstring& name) : m_node(nullptr) { MakeNode(name); }
// Leaves m_made empty, so the handle borrows the node and must not be used after the node's owner
// is gone.
CSerializeBinary::CSerializeBinary(BinaryElementNode* node) : m_node(node) {}

// Walks m_made and not m_node, because a handle named several times has made several nodes, and a
// borrowed node is not its own to release.
CSerializeBinary::~CSerializeBinary() {
  for (BinaryElementNode* node : m_made) node->Release();
}

// A second call does not rename the current node: the handle moves to a new node without
// attributes, and the old one stays in m_made until destruction.
void CSerializeBinary::MakeNode(const std::wstring& name) {
  m_node = new BinaryElementNode(name);
  m_made.push_back(m_node);
}

void CSerializeBinary::SetName(const std::wstring& name) { MakeNode(name); }

bool CSerializeBinary::IsValid() { return m_node != nullptr; }

CSerialize::Handle CSerializeBinary::Create(const std::wstring& name, const Handle& first, const Handle& second) {
  Handle made = Create(name);
  made->AddChild(first);
  made->AddChild(second);
  return made;
}

CSerialize::Handle CSerializeBinary::Create(const std::wstring& name, const Handle& child) {
  Handle made = Create(name);
  made->AddChild(child);
  return made;
}

CSerialize::Handle CSerializeBinary::Create(const std::wstring& name) { return Handle(new CSerializeBinary(name)); }

CSerialize::Handle CSerializeBinary::Create() { return Handle(new CSerializeBinary()); }

// AddChild links nothing here, so the returned handle is the sole owner of the new node and
// dropping it frees the node.
CSerialize::Handle CSerializeBinary::CreateChild(const std::wstring& name) {
  Handle made = Create(name);
  AddChild(made);
  return made;
}

CSerialize::Handle CSerializeBinary::FindChild(const std::wstring&) { return Create(); }

CSerialize::Handle CSerializeBinary::FirstChild() {
  return Handle(new CSerializeBinary(m_node ? m_node->GetFirstChild() : nullptr));
}

CSerialize::Handle CSerializeBinary::NextSibling() { return Create(); }

// Needs a non-null m_node, which each setter checks first. Assigning an empty packet makes a
// repeated set replace the earlier value instead of adding to it.
CNetPacket& CSerializeBinary::Fresh(const std::wstring& name) {
  m_node->name = name;
  CNetPacket& stored = m_node->attributes[name];
  stored = CNetPacket();
  return stored;
}

void CSerializeBinary::SetAttribute(const std::wstring& name, float value, int) {
  if (m_node) Fresh(name).WriteFloat(value);
}

void CSerializeBinary::SetAttribute(const std::wstring& name, unsigned int value) {
  if (m_node) Fresh(name).WriteInt(value);
}

// The cast is undone by GetAttributeInt: -1 is written as 4294967295 and comes back as -1.
void CSerializeBinary::SetAttribute(const std::wstring& name, int value) {
  if (m_node) Fresh(name).WriteInt(static_cast<uint32_t>(value));
}

void CSerializeBinary::SetAttribute(const std::wstring& name, const std::wstring& value) {
  if (m_node) Fresh(name).WriteWString(WideToUtf16(value));
}

void CSerializeBinary::SetAttribute(const std::wstring& name, bool value) {
  if (m_node) Fresh(name).WriteBool(value);
}

std::wstring CSerializeBinary::GetName() { return m_node ? m_node->name : std::wstring(); }

CNetPacket* CSerializeBinary::Stored(const std::wstring& name) {
  if (!m_node) return nullptr;
  // Uses find because operator[] would create an entry for a name that is merely being read.
  auto found = m_node->attributes.find(name);
  return found == m_node->attributes.end() ? nullptr : &found->second;
}

std::wstring CSerializeBinary::GetAttribute(const std::wstring& name) {
  CNetPacket* stored = Stored(name);
  if (!stored) return std::wstring();
  CNetPacket packet(*stored);
  std::u16string value;
  packet.ReadWString(&value);
  return Utf16ToWide(value);
}

int CSerializeBinary::GetAttributeInt(const std::wstring& name) {
  CNetPacket* stored = Stored(name);
  if (!stored) return 0;
  CNetPacket packet(*stored);
  uint32_t value = 0;
  packet.ReadInt(&value);
  return static_cast<int>(value);
}

float CSerializeBinary::GetAttributeFloat(const std::wstring& name) {
  CNetPacket* stored = Stored(name);
  if (!stored) return 0.0f;
  CNetPacket packet(*stored);
  float value = 0.0f;
  packet.ReadFloat(&value);
  return value;
}

bool CSerializeBinary::GetAttributeBool(const std::wstring& name) {
  CNetPacket* stored = Stored(name);
  if (!stored) return false;
  CNetPacket packet(*stored);
  bool value = false;
  packet.ReadBool(&value);
  return value;
}

void CSerializeBinary::AddChild(const Handle&) {}
void CSerializeBinary::InsertChild(const Handle&) {}

}  // namespace qor
