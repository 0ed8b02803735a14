// The in-memory binary back end: attributes as byte packets whose read
// position is shared, no linking, and a file class that never touches disk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "CSerializeBinary.h"
#include "CSerializeBinaryFile.h"
#include "CSerializeXML.h"
#include "ISerialize.h"
#include "temp_dir.h"

using qor::CSerialize;
using qor::CSerializeBinary;
using Handle = CSerialize::Handle;

namespace {

// Records which of the two calls were reached. The first flag is mutable because Serialize is
// const.
struct Recorder : qor::ISerialize {
  mutable bool serialized = false;
  bool deSerialized = false;
  Handle Serialize(Handle& node) const override {
    serialized = true;
    node->SetName(L"Root");
    node->SetAttribute(L"x", 1);
    return node;
  }
  bool DeSerialize(const Handle&) override {
    deSerialized = true;
    return true;
  }
};

}  // namespace

TEST(SerializeBinary, AttributesRenameTheNodeAndReadOnce) {
  // Without a name the node is empty and invalid; SetName makes it usable.
  Handle node(new CSerializeBinary());
  EXPECT_FALSE(node->IsValid());
  node->SetName(L"Node");
  EXPECT_EQ(node->GetName(), L"Node");
  node->SetAttribute(L"x", 5);
  // Writing an attribute replaces the node's own name with the attribute's name, so a name must be
  // read before attributes are set.
  EXPECT_EQ(node->GetName(), L"x");

  // The read moves the position in the packet. A second read finds no data and yields -1 until the
  // attribute is written again.
  EXPECT_EQ(node->GetAttributeInt(L"x"), 5);
  EXPECT_EQ(node->GetAttributeInt(L"x"), -1);  // past the packet's end
  node->SetAttribute(L"x", 5);
  EXPECT_EQ(node->GetAttributeInt(L"x"), 5);

  node->SetAttribute(L"f", 1.0f, 3);
  // The float is stored as its four bytes, not as text: 1.0f is 0x3F800000, or 1065353216 as an
  // integer.
  EXPECT_EQ(node->GetAttributeInt(L"f"), 1065353216);  // the float's bits
  node->SetAttribute(L"f", 2.5f, 0);
  EXPECT_EQ(node->GetAttributeFloat(L"f"), 2.5f);
  // An exhausted float gives -1, whereas a missing one gives 0 further down.
  EXPECT_EQ(node->GetAttributeFloat(L"f"), -1.0f);

  // An attribute that was not written reads as false, unlike one whose packet is used up.
  EXPECT_FALSE(node->GetAttributeBool(L"never"));
  node->SetAttribute(L"b", false);
  EXPECT_FALSE(node->GetAttributeBool(L"b"));
  EXPECT_TRUE(node->GetAttributeBool(L"b"));  // a failed byte read is 0xFF

  // The last character lies outside the 16-bit range and must still come back as one whole
  // character.
  node->SetAttribute(L"s", std::wstring(L"caf\u00E9 \U0001F600"));
  EXPECT_EQ(node->GetAttribute(L"s"), L"caf\u00E9 \U0001F600");
  node->SetAttribute(L"u", 4294967295u);
  // The largest unsigned value has the same bits as -1, so it cannot be told apart from a read
  // past the end.
  EXPECT_EQ(node->GetAttributeInt(L"u"), -1);
  EXPECT_EQ(node->GetAttribute(L"missing"), L"");
  EXPECT_EQ(node->GetAttributeFloat(L"missing"), 0.0f);
}

TEST(SerializeBinary, NothingLinksAndEmptyHandlesAnswerEmpty) {
  Handle parent(new CSerializeBinary(L"Parent"));
  // The returned child is valid by itself, but the parent keeps no link to it.
  Handle child = parent->CreateChild(L"Child");
  EXPECT_TRUE(child->IsValid());
  EXPECT_FALSE(parent->FirstChild()->IsValid());
  // Children are accepted and dropped, even when one of them belongs to the XML back end.
  Handle made = parent->Create(L"Made", child, Handle(new qor::CSerializeXML(L"Xml")));
  EXPECT_TRUE(made->IsValid());
  EXPECT_FALSE(made->FirstChild()->IsValid());
  parent->AddChild(child);
  parent->InsertChild(Handle());
  EXPECT_FALSE(parent->FirstChild()->IsValid());
  EXPECT_FALSE(parent->FindChild(L"Child")->IsValid());
  EXPECT_FALSE(child->NextSibling()->IsValid());
  EXPECT_FALSE(parent->Create()->IsValid());

  Handle empty(new CSerializeBinary());
  // An empty node ignores the attribute, so it gains no name and the read gives the default 0.
  empty->SetAttribute(L"x", 1);
  EXPECT_EQ(empty->GetAttributeInt(L"x"), 0);
  EXPECT_EQ(empty->GetName(), L"");
  EXPECT_FALSE(empty->FirstChild()->IsValid());

  qor::CSerializeBinaryFile file(L"anything.bin");
  EXPECT_FALSE(file.GetRoot()->IsValid());
  // The roots are dropped as well, and a file with a name still refuses to load and save.
  file.AddRoot(parent);
  file.InsertRoot(parent);
  EXPECT_FALSE(file.GetRoot()->IsValid());
  EXPECT_FALSE(file.Load());
  EXPECT_FALSE(file.Save());
}

TEST(SerializeBinary, SaveAndLoadAlwaysFailWithoutTouchingDisk) {
  testkit::TempDir folder("qor-bin");
  ASSERT_TRUE(folder.made());
  std::string path = folder.file("object.bin");
  std::wstring widePath(path.begin(), path.end());

  Recorder object;
  EXPECT_FALSE(object.SaveBinary(widePath));
  // The object is asked to serialize itself although the save then fails, so side effects in
  // Serialize do happen.
  EXPECT_TRUE(object.serialized);
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  EXPECT_FALSE(object.SaveBinary(L""));

  EXPECT_FALSE(object.LoadBinary(widePath));
  // On loading, the failure comes before the object is asked, so its fields stay as they were.
  EXPECT_FALSE(object.deSerialized);
  EXPECT_FALSE(object.LoadBinary(L""));
}
