// libFuzzer entry over the PAK builder. The input is the list text, a NUL,
// then the listed files' contents, each a length byte and that many bytes,
// in the order the names first appear; names the input runs out for have no
// file. The built archive must hold one entry per line feed, each under its
// name cut to 15 characters, with its file's bytes at consecutive offsets,
// until the first name without a file, from which on every entry is empty.
// The list is read in text mode, so a CR LF ends a line as an LF does.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FilePAK.h"
#include "fuzz_scratch_dir.h"

namespace {

const char kList[] = "FILES.txt";
const char kArchive[] = "DAT.PAK";

// Only plain names in the folder other than the list and the archive: no
// path outside it is ever read.
bool PlainName(const std::string& name) {
  return name.find('/') == std::string::npos && name != kList && name != kArchive;
}

// The list as text mode reads it: every CR LF becomes an LF, a lone CR stays.
std::string AsRead(const std::string& list) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i)
    if (!(list[i] == '\r' && i + 1 < list.size() && list[i + 1] == '\n')) text += list[i];
  return text;
}

bool Writable(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         testkit::Dir().size() + name.size() <= size_t(FilePAK::kMaxPath) && name.size() < 256;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

std::vector<uint8_t> ReadWhole(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) std::abort();
  uint8_t chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(in);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string& dir = testkit::Dir();
  const uint8_t* end = bytes + size;
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(bytes, 0, size));
  const std::string list(reinterpret_cast<const char*>(bytes), nul ? nul - bytes : size);
  const uint8_t* at = nul ? nul + 1 : end;

  std::vector<std::string> lines;  // the names the builder must take
  const std::string text = AsRead(list);
  for (size_t start = 0, feed; (feed = text.find('\n', start)) != std::string::npos; start = feed + 1)
    lines.push_back(text.substr(start, feed - start));
  for (const std::string& name : lines)
    if (!PlainName(name)) return 0;

  std::map<std::string, std::string> files;
  for (const std::string& name : lines) {
    if (files.count(name) || !Writable(name) || at >= end) continue;
    const size_t wanted = *at++;
    const size_t length = std::min(wanted, size_t(end - at));
    files[name].assign(reinterpret_cast<const char*>(at), length);
    at += length;
  }
  testkit::WriteFile(dir + kList, list.data(), list.size());
  for (const auto& file : files) testkit::WriteFile(dir + file.first, file.second.data(), file.second.size());

  if (!FilePAK::Build(kArchive, kList, dir.c_str())) std::abort();
  const std::vector<uint8_t> pak = ReadWhole(dir + kArchive);
  if (pak.size() < 4 || U32(pak, 0) != lines.size() || pak.size() < 4 + 24 * lines.size()) std::abort();
  uint64_t offset = 4 + 24 * lines.size();
  bool copying = true;
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t entry = 4 + 24 * i;
    char name[16] = {};
    std::strncpy(name, lines[i].c_str(), 15);
    if (std::memcmp(&pak[entry], name, 16) != 0) std::abort();
    const uint32_t begin = U32(pak, entry + 16), length = U32(pak, entry + 20);
    const auto file = files.find(lines[i]);
    copying = copying && file != files.end();
    if (!copying) {
      if (begin != 0 || length != 0) std::abort();
      continue;
    }
    if (begin != offset || length != file->second.size() || offset + length > pak.size() ||
        std::memcmp(&pak[begin], file->second.data(), length) != 0)
      std::abort();
    offset += length;
  }
  if (offset != pak.size()) std::abort();

  for (const auto& file : files) unlink((dir + file.first).c_str());
  unlink((dir + kList).c_str());
  unlink((dir + kArchive).c_str());
  return 0;
}
