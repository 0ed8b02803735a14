// The tree node: parent links, moving children, orphaning and subtree release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CNodeList.h"

namespace {

// The node type passes itself to the base template so that links and iterators have the type Node.
// The log is borrowed, may be null, and must outlive the node because the destructor writes to it.
struct Node : qor::CNodeList<Node> {
  std::string name;
  std::vector<std::string>* deleted;
  Node(std::string n, std::vector<std::string>* log = nullptr) : name(std::move(n)), deleted(log) {}
  ~Node() override {
    if (deleted) deleted->push_back(name);
  }
};

// Copies the child pointers in list order, so the result stays valid when the list changes later.
std::vector<Node*> children(Node& node) { return std::vector<Node*>(node.Begin(), node.End()); }

}  // namespace

TEST(NodeList, ChildrenKeepInsertionOrderAndParent) {
  // These nodes live on the stack, so Release, which deletes, must not be called on them.
  Node root("root"), a("a"), b("b"), c("c");
  EXPECT_EQ(root.GetFirstChild(), nullptr);
  EXPECT_EQ(root.GetLastChild(), nullptr);
  root.AddChild(&a);
  root.AddChild(&b);
  root.AddChildFront(&c);
  // A null child is ignored.
  root.AddChild(nullptr);
  EXPECT_EQ(children(root), (std::vector<Node*>{&c, &a, &b}));
  EXPECT_EQ(root.GetFirstChild(), &c);
  EXPECT_EQ(root.GetLastChild(), &b);
  EXPECT_EQ(*root.RBegin(), &b);
  EXPECT_EQ(a.GetParent(), &root);
  EXPECT_FALSE(root.HasParent());
  // Being in one child list does not set the sibling links; those are separate and have their own
  // calls.
  EXPECT_FALSE(a.HasPrev() || a.HasNext());
  root.ClearChildren();
}

TEST(NodeList, AddingAChildMovesItFromItsFormerParent) {
  Node first("first"), second("second"), child("child");
  first.AddChild(&child);
  // No RemoveChild is needed first: adding takes the child out of its former parent, so it is not
  // listed twice.
  second.AddChild(&child);
  EXPECT_TRUE(children(first).empty());
  EXPECT_EQ(children(second), std::vector<Node*>{&child});
  EXPECT_EQ(child.GetParent(), &second);

  Node stranger("stranger");
  second.RemoveChild(&stranger);  // not a child: nothing changes
  second.RemoveChild(nullptr);
  EXPECT_EQ(children(second), std::vector<Node*>{&child});
  second.RemoveChild(&child);
  EXPECT_TRUE(children(second).empty());
  EXPECT_EQ(child.GetParent(), nullptr);
}

TEST(NodeList, DeletingANodeOrphansItsChildren) {
  std::vector<std::string> deleted;
  Node* root = new Node("root", &deleted);
  Node* middle = new Node("middle", &deleted);
  // The leaf is on the stack because deleting its parent must not delete it, just clear its parent
  // link.
  Node leaf("leaf");
  root->AddChild(middle);
  middle->AddChild(&leaf);
  delete middle;
  EXPECT_EQ(deleted, std::vector<std::string>{"middle"});
  // The destructor also takes the node out of its parent's list, so no dangling pointer is left in
  // root.
  EXPECT_TRUE(children(*root).empty());
  EXPECT_EQ(leaf.GetParent(), nullptr);
  delete root;
}

TEST(NodeList, ReleaseFreesTheSubtreeChildrenFirst) {
  std::vector<std::string> deleted;
  Node* root = new Node("root", &deleted);
  Node* a = new Node("a", &deleted);
  Node* b = new Node("b", &deleted);
  Node* grandchild = new Node("a1", &deleted);
  root->AddChild(a);
  root->AddChild(b);
  a->AddChild(grandchild);
  root->Release();
  // The order is depth first: a1 goes before a, then b, and the root last. Siblings go in list
  // order.
  EXPECT_EQ(deleted, (std::vector<std::string>{"a1", "a", "b", "root"}));
}

TEST(NodeList, SiblingLinksAreOnlyTouchedByTheirOwnCalls) {
  Node left("left"), right("right");
  // The two directions are set by separate calls, one on each node.
  left.SetNext(&right);
  right.SetPrev(&left);
  // UnlinkPrev clears the forward link of the neighbour and leaves the node's own back link, so
  // right still reports a previous node. UnlinkNext mirrors this.
  right.UnlinkPrev();
  EXPECT_FALSE(left.HasNext());
  EXPECT_TRUE(right.HasPrev());
  left.SetNext(&right);
  left.UnlinkNext();
  EXPECT_FALSE(right.HasPrev());
}
