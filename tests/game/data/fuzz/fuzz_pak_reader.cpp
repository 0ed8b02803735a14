// libFuzzer entry over the PAK reader: any archive must open or fail
// cleanly, and every entry it hands out must lie inside the file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FilePAK.h"
#include "fuzz_scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string& dir = testkit::Dir();
  testkit::WriteFile(dir + "DAT.PAK", bytes, size);

  FilePAK pak;
  pak.Initialize();
  if (!pak.Open("DAT.PAK", dir.c_str())) {
    pak.Close();
    return 0;
  }
  // Ask for every name the table holds (as the raw bytes say), and a few
  // the game uses.
  std::vector<std::string> names = {"script.lsf", "stage.jpg", ""};
  uint32_t count = 0;
  if (size >= 4) std::memcpy(&count, bytes, 4);
  for (uint64_t i = 0; i < count && 4 + 24 * (i + 1) <= size; ++i)
    names.emplace_back(reinterpret_cast<const char*>(bytes + 4 + 24 * i),
                       strnlen(reinterpret_cast<const char*>(bytes + 4 + 24 * i), 16));
  for (const std::string& name : names) {
    FilePAKEntry entry{};
    FILE* file = nullptr;
    if (!pak.Find(&entry, name.c_str(), &file)) continue;
    if (!file || uint64_t(entry.begin) + entry.size > size) std::abort();
    std::vector<char> data(entry.size);
    std::fseek(file, long(entry.begin), SEEK_SET);
    if (entry.size && std::fread(data.data(), 1, entry.size, file) != entry.size) std::abort();
  }
  pak.Close();
  return 0;
}
