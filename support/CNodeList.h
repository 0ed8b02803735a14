// The tree node the message structs and the binary serializer's nodes derive
// from (T is the derived class). A node does not own its children: deleting a
// node orphans them, and Release frees a whole subtree, children first.
#pragma once
#include <list>

namespace qor {

template <typename T>
class CNodeList {
 public:
  typedef std::list<T*> ChildList;
  typedef typename ChildList::iterator iterator;
  typedef typename ChildList::const_iterator const_iterator;
  typedef typename ChildList::reverse_iterator reverse_iterator;
  typedef typename ChildList::const_reverse_iterator const_reverse_iterator;

  // By then this object is no longer a T, so it leaves its parent's list by
  // address rather than through RemoveChild.
  virtual ~CNodeList() {
    if (m_parent) m_parent->ForgetChild(this);
    ClearChildren();
  }

  virtual bool HasParent() const { return m_parent != nullptr; }
  virtual bool HasPrev() const { return m_prev != nullptr; }
  virtual bool HasNext() const { return m_next != nullptr; }
  virtual T* GetParent() const { return m_parent; }
  virtual T* GetPrev() const { return m_prev; }
  virtual T* GetNext() const { return m_next; }
  virtual T* GetFirstChild() const { return m_children.empty() ? nullptr : m_children.front(); }
  virtual T* GetLastChild() const { return m_children.empty() ? nullptr : m_children.back(); }
  virtual void SetParent(T* parent) { m_parent = parent; }
  virtual void SetPrev(T* prev) { m_prev = prev; }
  virtual void SetNext(T* next) { m_next = next; }

  virtual void AddChild(T* child) {
    if (!child) return;
    child->Detach();
    child->SetParent(Self());
    m_children.push_back(child);
  }

  virtual void AddChildFront(T* child) {
    if (!child) return;
    child->Detach();
    child->SetParent(Self());
    m_children.push_front(child);
  }

  // A node that is not among the children is left alone.
  virtual void RemoveChild(T* child) {
    if (!child) return;
    iterator found = FindChild(child);
    if (found == End()) return;
    m_children.erase(found);
    child->SetParent(nullptr);
  }

  virtual void ClearChildren() {
    for (T* child : m_children) child->SetParent(nullptr);
    m_children.clear();
  }

  virtual void Detach() {
    if (m_parent) m_parent->RemoveChild(Self());
  }

  virtual void UnlinkPrev() {
    if (m_prev) m_prev->SetNext(nullptr);
  }

  virtual void UnlinkNext() {
    if (m_next) m_next->SetPrev(nullptr);
  }

  virtual iterator Begin() { return m_children.begin(); }
  virtual const_iterator Begin() const { return m_children.begin(); }
  virtual iterator End() { return m_children.end(); }
  virtual const_iterator End() const { return m_children.end(); }
  virtual reverse_iterator RBegin() { return m_children.rbegin(); }
  virtual const_reverse_iterator RBegin() const { return m_children.rbegin(); }
  virtual reverse_iterator REnd() { return m_children.rend(); }
  virtual const_reverse_iterator REnd() const { return m_children.rend(); }

  virtual iterator FindChild(T* child) {
    for (iterator it = m_children.begin(); it != m_children.end(); ++it) {
      if (*it == child) return it;
    }
    return m_children.end();
  }

  virtual void Release() {
    DeleteChildren();
    delete this;
  }

  // Depth first over a copy of the list: each child's destructor takes it out
  // of the live list while the copy is walked.
  virtual void DeleteChildren() {
    if (m_children.empty()) return;
    ChildList children = m_children;
    for (T* child : children) {
      child->DeleteChildren();
      delete child;
    }
  }

 protected:
  CNodeList() : m_parent(nullptr), m_prev(nullptr), m_next(nullptr) {}

 private:
  T* Self() { return static_cast<T*>(this); }

  void ForgetChild(const CNodeList* child) {
    for (iterator it = m_children.begin(); it != m_children.end(); ++it) {
      if (static_cast<const CNodeList*>(*it) == child) {
        m_children.erase(it);
        return;
      }
    }
  }

  T* m_parent;
  T* m_prev;
  T* m_next;
  ChildList m_children;
};

}  // namespace qor
