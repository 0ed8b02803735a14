// The XML back end's node handle over a TinyXML node (not owned).
#pragma once
#include <tinyxml.h>

#include <string>
#include <vector>

#include "CSerialize.h"

namespace qor {

class CSerializeXML : public CSerialize {
 public:
  CSerializeXML();
  explicit CSerializeXML(const std::wstring& name);
  explicit CSerializeXML(TiXmlNode* node);
  // Frees the elements this handle made that never joined a tree.
  ~CSerializeXML() override;

  void SetName(const std::wstring& name) override;
  bool IsValid() override;
  Handle Create(const std::wstring& name, const Handle& first, const Handle& second) override;
  Handle Create(const std::wstring& name, const Handle& child) override;
  Handle Create(const std::wstring& name) override;
  Handle Create() override;
  Handle CreateChild(const std::wstring& name) override;
  Handle FindChild(const std::wstring& name) override;
  Handle FirstChild() override;
  Handle NextSibling() override;
  void SetAttribute(const std::wstring& name, float value, int precision) override;
  void SetAttribute(const std::wstring& name, unsigned int value) override;
  void SetAttribute(const std::wstring& name, int value) override;
  void SetAttribute(const std::wstring& name, const std::wstring& value) override;
  void SetAttribute(const std::wstring& name, bool value) override;
  std::wstring GetName() override;
  std::wstring GetAttribute(const std::wstring& name) override;
  int GetAttributeInt(const std::wstring& name) override;
  float GetAttributeFloat(const std::wstring& name) override;
  bool GetAttributeBool(const std::wstring& name) override;
  // Links the child's element as the last child; refused for an empty or
  // foreign handle, an element already in a tree, or one that would make a cycle.
  void AddChild(const Handle& child) override;
  // Appends a deep copy of the child's element.
  void InsertChild(const Handle& child) override;

  TiXmlNode* GetNode() const { return m_node; }
  // The element a handle may hand over to a tree: null unless it is an
  // element that belongs to no tree and cannot form a cycle under parent.
  static TiXmlElement* LinkableElement(const Handle& handle, const TiXmlNode* parent);
  // Records that an element made by a handle has joined a tree.
  static void Adopted(TiXmlNode* node);

 private:
  CSerializeXML(const CSerializeXML&) = delete;
  CSerializeXML& operator=(const CSerializeXML&) = delete;

  void MakeElement(const std::wstring& name);
  TiXmlElement* Element() const;

  TiXmlNode* m_node;
  // Elements this handle made; those still outside any tree die with it.
  std::vector<TiXmlNode*> m_made;
};

// Conversions between the interface's wide strings and TinyXML's ANSI text.
std::string ToAnsi(const std::wstring& text);
std::wstring FromAnsi(const char* text);

}  // namespace qor
