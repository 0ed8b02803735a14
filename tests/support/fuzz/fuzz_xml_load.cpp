// Fuzz target: loading an untrusted XML file through the serialization
// interface, walking every node and attribute it gives, and saving it again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "CSerialize.h"
#include "ISerialize.h"
#include "fuzz_scratch_dir.h"

namespace {

constexpr int kMaxWalkDepth = 512;

// Files in the process's own scratch folder, removed when it ends.
std::string TempPath(const char* what) { return testkit::Dir() + "fuzz_xml_" + what + ".xml"; }

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Reads back everything it is given, then writes it out as its own tree.
struct Walker : qor::ISerialize {
  size_t seen = 0;
  qor::CSerialize::Handle loaded;

  void Walk(const qor::CSerialize::Handle& node, int depth) {
    if (depth > kMaxWalkDepth) return;
    for (auto child = node->FirstChild(); child->IsValid(); child = child->NextSibling()) {
      std::wstring name = child->GetName();
      seen += name.size() + child->GetAttribute(name).size();
      seen += child->GetAttributeInt(L"a") + static_cast<int>(child->GetAttributeFloat(L"b"));
      seen += child->GetAttributeBool(L"c");
      child->SetAttribute(L"d", 1.5f, 2);
      child->FindChild(name);
      Walk(child, depth + 1);
    }
  }

  bool DeSerialize(const qor::CSerialize::Handle& node) override {
    Walk(node, 0);
    if (node->IsValid()) seen += node->GetName().size();
    return true;
  }

  qor::CSerialize::Handle Serialize(qor::CSerialize::Handle& node) const override {
    node->SetName(L"copy");
    node->CreateChild(L"child")->SetAttribute(L"seen", static_cast<unsigned int>(seen));
    return node;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = TempPath("in");
  static const std::string output = TempPath("out");
  FILE* file = std::fopen(input.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  Walker walker;
  if (walker.LoadFile(Wide(input))) walker.SaveFile(Wide(output));
  return 0;
}
