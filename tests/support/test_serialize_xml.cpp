// Objects that save themselves to XML files and load themselves back, through
// real files in a temporary folder: the text written, attribute parsing, tree
// handles, and clean failure on bad names, bad files and foreign handles.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CArea2f.h"
#include "CSerializeBinary.h"
#include "CSerializeXML.h"
#include "CSerializeXMLFile.h"
#include "ISerialize.h"
#include "temp_dir.h"

using qor::CSerialize;
using qor::CSerializeXML;
using qor::CSerializeXMLFile;
using Handle = CSerialize::Handle;

namespace {

// The test's own folder, with wide paths as the library takes them.
class TempFolder : public testkit::TempDir {
 public:
  TempFolder() : TempDir("qor-xml") {}
  std::string Path(const std::string& name) const { return file(name); }
  // Widens byte by byte, which is right for ASCII names and paths only.
  std::wstring WidePath(const std::string& name) const {
    std::string p = Path(name);
    return std::wstring(p.begin(), p.end());
  }
};

std::string ReadText(const std::string& path) {
  // Binary mode keeps line ends as they are, so the tests compare the exact bytes.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// F_OK asks just whether the path exists, not whether it can be read.
bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A small object tree: a named scene with typed values and nested items.
struct Item {
  std::wstring label;
  int count = 0;
  std::vector<Item> parts;
  // Comparing the vectors calls this operator for the nested items, so the whole subtree is
  // compared, order included.
  bool operator==(const Item& o) const { return label == o.label && count == o.count && parts == o.parts; }
};

struct Scene : qor::ISerialize {
  std::wstring title;
  float scale = 0;
  unsigned int id = 0;
  bool visible = false;
  std::vector<Item> items;

  Handle Serialize(Handle& node) const override {
    // The name comes first because the handle is empty until it has one, and an empty handle takes
    // no attributes.
    node->SetName(L"Scene");
    node->SetAttribute(L"title", title);
    node->SetAttribute(L"scale", scale, 3);
    node->SetAttribute(L"id", id);
    node->SetAttribute(L"visible", visible);
    for (const Item& item : items) WriteItem(node, item);
    return node;
  }

  static void WriteItem(const Handle& parent, const Item& item) {
    // CreateChild links the element at once, so attributes set afterwards still end up in the
    // tree. Recursion then handles the nested parts.
    Handle child = parent->CreateChild(L"Item");
    child->SetAttribute(L"label", item.label);
    child->SetAttribute(L"count", item.count);
    for (const Item& part : item.parts) WriteItem(child, part);
  }

  bool DeSerialize(const Handle& node) override {
    // A file without any element loads with an empty handle, so validity is checked before the
    // name, and a foreign root is refused before any field is changed.
    if (!node->IsValid() || node->GetName() != L"Scene") return false;
    title = node->GetAttribute(L"title");
    scale = node->GetAttributeFloat(L"scale");
    // There is no unsigned reader. 4000000000 has to come back as -294967296, and the cast turns
    // it into 4000000000 again.
    id = static_cast<unsigned int>(node->GetAttributeInt(L"id"));
    visible = node->GetAttributeBool(L"visible");
    items = ReadItems(node);
    return true;
  }

  static std::vector<Item> ReadItems(const Handle& node) {
    std::vector<Item> found;
    // The end of the list is an invalid handle, not a null one, so calling IsValid on it is
    // correct.
    for (Handle child = node->FirstChild(); child->IsValid(); child = child->NextSibling()) {
      // Comments and text are walked as children too and must be skipped here.
      if (child->GetName() != L"Item") continue;
      Item item;
      item.label = child->GetAttribute(L"label");
      item.count = child->GetAttributeInt(L"count");
      item.parts = ReadItems(child);
      found.push_back(item);
    }
    return found;
  }
};

// Writes whatever its function builds and records what DeSerialize is given.
struct Probe : qor::ISerialize {
  std::function<Handle(Handle&)> build;
  // Starts as true so that a false value proves that DeSerialize was given an empty handle.
  bool sawValidRoot = true;
  bool deSerialized = false;
  Handle Serialize(Handle& node) const override { return build(node); }
  bool DeSerialize(const Handle& node) override {
    deSerialized = true;
    sawValidRoot = node->IsValid();
    return true;
  }
};

struct Keeper : qor::ISerialize {};  // keeps the base Serialize and DeSerialize

// Adds just the overrides needed to create an area and keeps the inherited saving and loading.
struct Square : qor::CArea2f {
  float GetArea() const override { return 1.0f; }
  qor::Vector4f GetBounds() const override { return qor::Vector4f(); }
};

}  // namespace

TEST(SerializeXML, ObjectTreeRoundTrips) {
  TempFolder folder;
  Scene saved;
  saved.title = L"Night run";
  // Three decimals hold 1.125 completely and a float stores it exactly, so the loaded value can be
  // compared with ==.
  saved.scale = 1.125f;
  // This is above the largest signed int, to test the path through the signed reader.
  saved.id = 4000000000u;
  saved.visible = true;
  // The items are nested three levels deep and include a negative count and an item without parts.
  saved.items = {{L"knife", 3, {{L"edge", 1, {}}, {L"handle", -2, {{L"grip", 9, {}}}}}}, {L"bomb", 1, {}}};
  ASSERT_TRUE(saved.SaveFile(folder.WidePath("scene.xml")));

  Scene loaded;
  ASSERT_TRUE(loaded.LoadFile(folder.WidePath("scene.xml")));
  EXPECT_EQ(loaded.title, saved.title);
  EXPECT_EQ(loaded.scale, saved.scale);
  EXPECT_EQ(loaded.id, saved.id);
  EXPECT_EQ(loaded.visible, saved.visible);
  EXPECT_EQ(loaded.items, saved.items);
}

TEST(SerializeXML, WritesTheElementWithoutADeclaration) {
  TempFolder folder;
  Probe area;
  area.build = [](Handle& node) {
    node->SetName(L"Area");
    // The third argument is the number of decimals written.
    node->SetAttribute(L"x", 1.25f, 2);
    node->SetAttribute(L"n", -3);
    node->SetAttribute(L"u", 7u);
    node->SetAttribute(L"on", true);
    return node;
  };
  ASSERT_TRUE(area.SaveFile(folder.WidePath("area.xml")));
  // Attributes appear in the order in which they were first set, and the file ends with a newline.
  EXPECT_EQ(ReadText(folder.Path("area.xml")), "<Area x=\"1.25\" n=\"-3\" u=\"7\" on=\"true\" />\n");

  Probe numbers;
  numbers.build = [](Handle& node) {
    node->SetName(L"N");
    node->SetAttribute(L"a", 1.5f, 3);
    // With 0 decimals the decimal point goes too, and the text is 2.
    node->SetAttribute(L"b", 2.0f, 0);
    // Must be written as unsigned; as a signed number it would read -1, like the next attribute.
    node->SetAttribute(L"c", 4294967295u);
    node->SetAttribute(L"d", -1);
    node->SetAttribute(L"a", L"again");  // keeps its place, takes the new value
    node->SetAttribute(L"off", false);
    return node;
  };
  ASSERT_TRUE(numbers.SaveFile(folder.WidePath("n.xml")));
  EXPECT_EQ(ReadText(folder.Path("n.xml")), "<N a=\"again\" b=\"2\" c=\"4294967295\" d=\"-1\" off=\"false\" />\n");
}

TEST(SerializeXML, AttributesParseAsTinyXmlQueriesDo) {
  TempFolder folder;
  // Written by hand so that the parser meets values the library itself would not write.
  WriteText(folder.Path("values.xml"),
            "<V t1=\"TRUE\" t2=\"true\" t3=\"True\" f1=\"1\" f2=\"yes\" f3=\" true\" "
            "i1=\"12abc\" i2=\"abc\" i3=\"-7\" r1=\"2.5\" r2=\"x\" r3=\"1e300\" s=\"caf&#xE9;\"/>");
  CSerializeXMLFile file(folder.WidePath("values.xml"));
  ASSERT_TRUE(file.Load());
  Handle root = file.GetRoot();
  for (const wchar_t* name : {L"t1", L"t2", L"t3"}) EXPECT_TRUE(root->GetAttributeBool(name)) << name;
  // The digit 1, the word yes, a leading space and a missing attribute all read as false.
  for (const wchar_t* name : {L"f1", L"f2", L"f3", L"missing"}) EXPECT_FALSE(root->GetAttributeBool(name)) << name;
  // Parsing takes the leading digits and ignores the rest: 12abc gives 12, while abc has no digits
  // and gives 0.
  EXPECT_EQ(root->GetAttributeInt(L"i1"), 12);
  EXPECT_EQ(root->GetAttributeInt(L"i2"), 0);
  EXPECT_EQ(root->GetAttributeInt(L"i3"), -7);
  EXPECT_EQ(root->GetAttributeInt(L"missing"), 0);
  EXPECT_EQ(root->GetAttributeFloat(L"r1"), 2.5f);
  EXPECT_EQ(root->GetAttributeFloat(L"r2"), 0.0f);
  // 1e300 does not fit in a float and becomes infinity.
  EXPECT_EQ(root->GetAttributeFloat(L"r3"), HUGE_VALF);
  EXPECT_EQ(root->GetAttribute(L"missing"), L"");
  // The character reference is decoded by the parser and arrives as one wide character.
  EXPECT_EQ(root->GetAttribute(L"s"), L"caf\u00E9");
  EXPECT_EQ(root->GetName(), L"V");
}

TEST(SerializeXML, ChildrenOfAnyKindAreWalkedAndFoundCaseSensitively) {
  TempFolder folder;
  WriteText(folder.Path("tree.xml"),
            "<?xml version=\"1.0\"?><!-- top --><R><!--c--><Item k=\"1\"/>text<item k=\"2\"/></R>");
  CSerializeXMLFile file(folder.WidePath("tree.xml"));
  ASSERT_TRUE(file.Load());
  Handle root = file.GetRoot();
  EXPECT_EQ(root->GetName(), L"R");  // declaration and comment skipped

  std::vector<std::wstring> names;
  for (Handle child = root->FirstChild(); child->IsValid(); child = child->NextSibling())
    names.push_back(child->GetName());
  // A comment or a text node has its content as its name, so all four kinds of children appear in
  // document order.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"c", L"Item", L"text", L"item"}));

  EXPECT_EQ(root->FindChild(L"item")->GetAttributeInt(L"k"), 2);
  EXPECT_EQ(root->FindChild(L"Item")->GetAttributeInt(L"k"), 1);
  // The lookup compares case exactly; two elements that differ in case are both present and
  // neither matches.
  EXPECT_FALSE(root->FindChild(L"ITEM")->IsValid());
  // A comment takes no attributes and no children.
  Handle comment = root->FirstChild();
  comment->SetAttribute(L"a", 1);
  EXPECT_EQ(comment->GetAttribute(L"a"), L"");
  // An empty handle answers with another empty handle, so calls can be chained without a check at
  // each step.
  EXPECT_FALSE(root->FirstChild()->FirstChild()->FirstChild()->IsValid());
}

TEST(SerializeXML, SetNameLeavesALinkedElementInPlace) {
  TempFolder folder;
  Probe probe;
  probe.build = [](Handle& node) {
    node->SetName(L"Root");
    Handle child = node->CreateChild(L"Old");
    // The handle now refers to the new element, and the file keeps the old one. The name therefore
    // has to be right when CreateChild is called.
    child->SetName(L"New");  // a new, unlinked element
    child->SetAttribute(L"lost", 1);
    return node;
  };
  ASSERT_TRUE(probe.SaveFile(folder.WidePath("names.xml")));
  // The attribute is absent because it went to the unlinked element.
  EXPECT_EQ(ReadText(folder.Path("names.xml")), "<Root>\n    <Old />\n</Root>\n");
}

TEST(SerializeXML, InsertCopiesWhileAddLinks) {
  TempFolder folder;
  Probe probe;
  probe.build = [](Handle& node) {
    node->SetName(L"Root");
    // Create makes an element without linking it; AddChild or InsertChild decides what the tree
    // receives.
    Handle linked = node->Create(L"Linked");
    Handle copied = node->Create(L"Copied");
    node->AddChild(linked);
    // The copy is taken at this moment, so the element must be complete before it is inserted.
    node->InsertChild(copied);
    linked->SetAttribute(L"v", 1);  // shows: the tree holds this element
    copied->SetAttribute(L"v", 1);  // does not: the tree holds a copy
    // Create can also take children, which become linked below the new element in the order given.
    Handle pair = node->Create(L"Pair", node->Create(L"A"), node->Create(L"B"));
    node->AddChild(pair);
    return node;
  };
  ASSERT_TRUE(probe.SaveFile(folder.WidePath("copies.xml")));
  EXPECT_EQ(ReadText(folder.Path("copies.xml")),
            "<Root>\n    <Linked v=\"1\" />\n    <Copied />\n    <Pair>\n        <A />\n        <B />\n"
            "    </Pair>\n</Root>\n");
}

TEST(SerializeXML, MisusedHandlesAreRefusedWithoutACrash) {
  TempFolder folder;
  Probe probe;
  probe.build = [](Handle& node) {
    node->SetName(L"Root");
    Handle child = node->CreateChild(L"Child");
    // Three kinds of unusable handle follow: null, empty, and one from the other back end. None of
    // them may change the tree.
    Handle empty(new CSerializeXML());
    Handle binary(new qor::CSerializeBinary(L"Binary"));
    node->AddChild(Handle());
    node->AddChild(empty);
    node->AddChild(binary);
    node->InsertChild(Handle());
    node->InsertChild(binary);
    node->AddChild(child);  // already in the tree
    // A cycle would let a walk of the tree, such as the one for saving, run without end.
    child->AddChild(node);  // would make a cycle
    node->AddChild(node);
    empty->AddChild(child);  // an empty parent takes nothing
    // The result is dropped; the call must work on an empty parent and create nothing in the file.
    empty->CreateChild(L"Nowhere");
    return node;
  };
  ASSERT_TRUE(probe.SaveFile(folder.WidePath("misuse.xml")));
  // One child remains, which shows that adding it a second time did not duplicate it.
  EXPECT_EQ(ReadText(folder.Path("misuse.xml")), "<Root>\n    <Child />\n</Root>\n");

  // A tree that is built but never saved is freed with its handles.
  Handle orphan(new CSerializeXML(L"Orphan"));
  // The temporary handle ends with this statement, while the element lives on as part of its
  // parent's tree.
  orphan->CreateChild(L"Leaf")->SetAttribute(L"x", 1);
  Handle kept = orphan->CreateChild(L"Kept");
  orphan.reset();  // the parent goes first; the child's handle must not touch it
  kept.reset();
}

TEST(SerializeXML, LoadingHandsTheRootOrAnEmptyHandle) {
  TempFolder folder;
  WriteText(folder.Path("empty.xml"), "<?xml version=\"1.0\"?>\n<!-- nothing here -->\n");
  Probe probe;
  // A document without an element still loads: DeSerialize is called with an empty handle and its
  // answer becomes the result.
  EXPECT_TRUE(probe.LoadFile(folder.WidePath("empty.xml")));
  EXPECT_TRUE(probe.deSerialized);
  EXPECT_FALSE(probe.sawValidRoot);

  WriteText(folder.Path("one.xml"), "<One/>");
  Keeper keeper;  // the base DeSerialize refuses every file
  EXPECT_FALSE(keeper.LoadFile(folder.WidePath("one.xml")));
  Square square;
  // An area does not override DeSerialize, so it refuses the file in the same way.
  EXPECT_FALSE(square.LoadFile(folder.WidePath("one.xml")));
}

TEST(SerializeXML, BadNamesAndFilesFailCleanly) {
  TempFolder folder;
  Scene scene;
  EXPECT_FALSE(scene.SaveFile(L""));
  EXPECT_FALSE(scene.LoadFile(L""));
  EXPECT_FALSE(Exists(""));

  EXPECT_FALSE(scene.LoadFile(folder.WidePath("missing.xml")));
  // Saving does not create the missing folders.
  EXPECT_FALSE(scene.SaveFile(folder.WidePath("no/such/folder.xml")));
  EXPECT_FALSE(scene.LoadFile(folder.WidePath("")));  // a folder, not a file

  // The cases are an unfinished tag, a wrong closing tag, an open quote, an empty file, a byte
  // order mark with nothing after it, and an open comment.
  const char* malformed[] = {"<Scene", "<Scene></Other>", "<Scene a=\"1></Scene>",
                             "",       "\xEF\xBB\xBF",    "<Scene><!-- open</Scene>"};
  for (const char* text : malformed) {
    WriteText(folder.Path("bad.xml"), text);
    // A new object for each text, so that a flag set by one case cannot hide a failure in the
    // next.
    Probe probe;
    EXPECT_FALSE(probe.LoadFile(folder.WidePath("bad.xml"))) << text;
    // The object must not be called with a half-parsed tree.
    EXPECT_FALSE(probe.deSerialized) << text;
  }

  // A name with no exact ANSI form is refused rather than written elsewhere.
  std::wstring unmappable = folder.WidePath("") + L"\u30C7.xml";
  EXPECT_FALSE(scene.SaveFile(unmappable));
  // A lossy conversion would have turned the character into a question mark, so that name is
  // checked too.
  EXPECT_FALSE(Exists(folder.Path("?.xml")));
  // A single name of 300 characters is longer than the 255 bytes that common Linux file systems
  // accept.
  std::wstring tooLong = folder.WidePath(std::string(300, 'a'));
  EXPECT_FALSE(scene.SaveFile(tooLong));

  // Nothing to save: the base Serialize returns the empty handle.
  WriteText(folder.Path("kept.xml"), "<Kept/>");
  Square square;
  // Serialize is asked before the target is opened for writing, so an existing file keeps its
  // content.
  EXPECT_FALSE(square.SaveFile(folder.WidePath("kept.xml")));
  EXPECT_EQ(ReadText(folder.Path("kept.xml")), "<Kept/>");
  EXPECT_FALSE(square.SaveFile(folder.WidePath("fresh.xml")));
  // A failed save must not leave an empty file behind either.
  EXPECT_FALSE(Exists(folder.Path("fresh.xml")));
}

TEST(SerializeXML, DeepNestingIsRefused) {
  TempFolder folder;
  // Builds depth opening tags, each with the given attribute text, and the same number of closing
  // tags.
  auto nested = [](int depth, const std::string& attribute) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<n" + attribute + ">";
    for (int i = 0; i < depth; ++i) text += "</n>";
    return text;
  };
  Probe probe;
  // Exactly the limit is allowed. The attribute value holds a tag in quotes, which would double
  // the count if it were taken for an element.
  WriteText(folder.Path("ok.xml"), nested(CSerializeXMLFile::kMaxDepth, " a=\"<b>\""));
  EXPECT_TRUE(probe.LoadFile(folder.WidePath("ok.xml")));

  // One level more, in a document that is otherwise well formed, so the depth is the sole reason
  // for the refusal.
  WriteText(folder.Path("deep.xml"), nested(CSerializeXMLFile::kMaxDepth + 1, ""));
  EXPECT_FALSE(probe.LoadFile(folder.WidePath("deep.xml")));

  // Far deeper than any stack: refused before parsing, and never closed.
  std::string hostile;
  for (int i = 0; i < 200000; ++i) hostile += "<a>";
  WriteText(folder.Path("hostile.xml"), hostile);
  EXPECT_FALSE(probe.LoadFile(folder.WidePath("hostile.xml")));

  // Comments, self-closed elements and text do not count as nesting.
  std::string flat = "<r>";
  // The comment and the CDATA section hold tags that are not closed; if the depth count saw them,
  // the nesting would appear to grow with each round.
  for (int i = 0; i < 1000; ++i) flat += "<x/><!-- <y> --><![CDATA[<z>]]>t";
  flat += "</r>";
  WriteText(folder.Path("flat.xml"), flat);
  EXPECT_TRUE(probe.LoadFile(folder.WidePath("flat.xml")));
}

TEST(SerializeXML, FileRootsLinkAndCopy) {
  TempFolder folder;
  {
    CSerializeXMLFile file(folder.WidePath("roots.xml"));
    EXPECT_FALSE(file.GetRoot()->IsValid());
    Handle first(new CSerializeXML(L"First"));
    Handle second(new CSerializeXML(L"Second"));
    // Roots follow the same rule as children: AddRoot links the element itself and InsertRoot
    // stores a copy made at that moment.
    file.AddRoot(first);
    file.InsertRoot(second);
    second->SetAttribute(L"late", 1);  // not in the copy
    first->SetAttribute(L"late", 1);   // in the linked element
    file.AddRoot(first);               // already linked: refused
    file.AddRoot(Handle());
    // A handle from the other back end is ignored, like the null one before it.
    file.InsertRoot(Handle(new qor::CSerializeBinary(L"B")));
    // With several roots, GetRoot gives the first.
    EXPECT_EQ(file.GetRoot()->GetName(), L"First");
    ASSERT_TRUE(file.Save());
  }
  // Both top-level elements are written, one after the other, and the attribute appears only on
  // the linked one.
  EXPECT_EQ(ReadText(folder.Path("roots.xml")), "<First late=\"1\" />\n<Second />\n");
}
