// A handle on one node of a serialization tree: named nodes with typed
// attributes. Handles never own their nodes and are passed as shared
// pointers; an empty handle refers to no node and every operation on it does
// nothing or returns an empty result.
#pragma once
#include <boost/shared_ptr.hpp>
#include <string>

#include "QorApi.h"

namespace qor {

class QOR_API CSerialize {
 public:
  typedef boost::shared_ptr<CSerialize> Handle;

  // Not exported: handles are destroyed inside the library.
  QOR_LOCAL virtual ~CSerialize();

  // Points the handle at a new element of that name; the old one stays where it was.
  virtual void SetName(const std::wstring& name) = 0;
  virtual bool IsValid() = 0;
  // New handles of the same back end; the new node is not linked to this one.
  virtual Handle Create(const std::wstring& name, const Handle& first, const Handle& second) = 0;
  virtual Handle Create(const std::wstring& name, const Handle& child) = 0;
  virtual Handle Create(const std::wstring& name) = 0;
  virtual Handle Create() = 0;
  virtual Handle CreateChild(const std::wstring& name) = 0;
  virtual Handle FindChild(const std::wstring& name) = 0;
  virtual Handle FirstChild() = 0;
  virtual Handle NextSibling() = 0;
  virtual void SetAttribute(const std::wstring& name, float value, int precision) = 0;
  virtual void SetAttribute(const std::wstring& name, unsigned int value) = 0;
  virtual void SetAttribute(const std::wstring& name, int value) = 0;
  virtual void SetAttribute(const std::wstring& name, const std::wstring& value) = 0;
  virtual void SetAttribute(const std::wstring& name, bool value) = 0;
  // Without this a string literal would pick the bool form and store "true".
  void SetAttribute(const std::wstring& name, const wchar_t* value) {
    SetAttribute(name, std::wstring(value ? value : L""));
  }
  virtual std::wstring GetName() = 0;
  virtual std::wstring GetAttribute(const std::wstring& name) = 0;
  virtual int GetAttributeInt(const std::wstring& name) = 0;
  virtual float GetAttributeFloat(const std::wstring& name) = 0;
  virtual bool GetAttributeBool(const std::wstring& name) = 0;
  virtual void AddChild(const Handle& child) = 0;
  virtual void InsertChild(const Handle& child) = 0;

  CSerialize(const CSerialize& other);
  CSerialize& operator=(const CSerialize& other);

#if QOR_INSIDE_LIBRARY
 protected:
  // Handles are made by the library's back ends only.
  QOR_LOCAL CSerialize();
#endif
};

}  // namespace qor
