// The binary back end's node handle: an in-memory tree of named nodes whose
// attribute values are kept as byte packets. The back end links no children
// and has no file format.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "CNetPacket.h"
#include "CNodeList.h"
#include "CSerialize.h"

namespace qor {

class CSerializeBinary : public CSerialize {
 public:
  struct BinaryElementNode : CNodeList<BinaryElementNode> {
    explicit BinaryElementNode(const std::wstring& name);
    ~BinaryElementNode() override;

    std::wstring name;
    std::unordered_map<std::wstring, CNetPacket> attributes;
  };

  CSerializeBinary();
  explicit CSerializeBinary(const std::wstring& name);
  explicit CSerializeBinary(BinaryElementNode* node);
  // Frees the nodes this handle made: nothing else owns them.
  ~CSerializeBinary() override;

  void SetName(const std::wstring& name) override;
  bool IsValid() override;
  Handle Create(const std::wstring& name, const Handle& first, const Handle& second) override;
  Handle Create(const std::wstring& name, const Handle& child) override;
  Handle Create(const std::wstring& name) override;
  Handle Create() override;
  Handle CreateChild(const std::wstring& name) override;
  // Always an empty handle.
  Handle FindChild(const std::wstring& name) override;
  Handle FirstChild() override;
  // Always an empty handle.
  Handle NextSibling() override;
  // Each form renames the node after the attribute and stores a new packet.
  void SetAttribute(const std::wstring& name, float value, int precision) override;
  void SetAttribute(const std::wstring& name, unsigned int value) override;
  void SetAttribute(const std::wstring& name, int value) override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  void SetAttribute(const std::wstring& name, bool value) override;
  std::wstring GetName() override;
  // Reads continue from the stored packet's read position: the first read
  // after a set gives the value, later ones the packet's failure values.
  std::wstring GetAttribute(const std::wstring& name) override;
  int GetAttributeInt(const std::wstring& name) override;
  float GetAttributeFloat(const std::wstring& name) override;
  bool GetAttributeBool(const std::wstring& name) override;
  // Do nothing.
  void AddChild(const Handle& child) override;
  void InsertChild(const Handle& child) override;

 private:
  CSerializeBinary(const CSerializeBinary&) = delete;
  CSerializeBinary& operator=(const CSerializeBinary&) = delete;

  void MakeNode(const std::wstring& name);
  // The stored packet for the name (sharing its read position), or null.
  CNetPacket* Stored(const std::wstring& name);
  CNetPacket& Fresh(const std::wstring& name);

  BinaryElementNode* m_node;
  std::vector<BinaryElementNode*> m_made;
};

}  // namespace qor
