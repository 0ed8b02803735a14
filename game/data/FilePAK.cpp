#include "FilePAK.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Log.h"
#include "PathJoin.h"

namespace {

// A listed name is shown as far as this many bytes.
constexpr size_t kShownNameBytes = 64;

// Length of an open regular file, or -1 for anything else (a directory, a
// device) that must not be read as data. S_IFMT, not S_ISREG: the Windows C
// runtime has only the former.
long long RegularFileSize(FILE* f) {
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || (st.st_mode & S_IFMT) != S_IFREG) return -1;
  return static_cast<long long>(st.st_size);
}

bool ReadU32(FILE* f, uint32_t* value) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, f) != 4) return false;
  *value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

void WriteU32(FILE* f, uint32_t value) {
  unsigned char b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  std::fwrite(b, 1, 4, f);
}

// A listed name in double quotes, with what a terminal would hide (a
// byte-order mark, a carriage return, other control and non-ASCII bytes) as
// \r or \xNN, so that trailing blanks and stray bytes can be seen.
std::string Quoted(const std::string& name) {
  std::string out = "\"";
  for (size_t i = 0; i < name.size() && i < kShownNameBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    char escaped[8];
    if (c == '\r')
      out += "\\r";
    else if (c == '"' || c == '\\')
      out += {'\\', char(c)};
    else if (c >= 0x20 && c < 0x7F)
      out += char(c);
    else {
      std::snprintf(escaped, sizeof escaped, "\\x%02x", unsigned(c));
      out += escaped;
    }
  }
  if (name.size() > kShownNameBytes) out += "...";
  return out + "\"";
}

bool IsRegularFile(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  const bool regular = RegularFileSize(f) >= 0;
  std::fclose(f);
  return regular;
}

void WriteHeader(FILE* f, const std::vector<FilePAKEntry>& table) {
  WriteU32(f, uint32_t(table.size()));
  for (const FilePAKEntry& e : table) {
    std::fwrite(e.name, 1, sizeof e.name, f);
    WriteU32(f, e.begin);
    WriteU32(f, e.size);
  }
}

}  // namespace

bool FilePAK::Initialize() {
  m_table = nullptr;
  m_count = 0;
  m_open = 0;
  return true;
}

bool FilePAK::Open(const char* name, const char* dir) {
  char path[kMaxPath + 1];
  if (!JoinPath(path, kMaxPath, dir, name)) {
    Log(0, "FilePAK::path too long [%s%s]", dir ? dir : "", name ? name : "");
    return false;
  }
  FILE* f = std::fopen(path, "rb");
  long long length = f ? RegularFileSize(f) : -1;
  if (!f || length < 0) {
    if (f) std::fclose(f);
    Log(0, "FilePAK::can't open PAK file [%s]", path);
    return false;
  }
  uint32_t count = 0;
  // The table must fit in the file: a count that claims more is a broken
  // archive, refused before anything is allocated.
  if (!ReadU32(f, &count) || count > kMaxEntries || 4 + 24ull * count > uint64_t(length)) {
    std::fclose(f);
    Log(0, "FilePAK::broken PAK file [%s]", path);
    return false;
  }
  FilePAKEntry* table = count ? new (std::nothrow) FilePAKEntry[count] : nullptr;
  if (count && !table) {
    std::fclose(f);
    Log(0, "FilePAK::can't open PAK file [%s]", path);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (std::fread(table[i].name, 1, sizeof table[i].name, f) != sizeof table[i].name || !ReadU32(f, &table[i].begin) ||
        !ReadU32(f, &table[i].size)) {
      delete[] table;
      std::fclose(f);
      Log(0, "FilePAK::broken PAK file [%s]", path);
      return false;
    }
  }
  Close();
  m_file = f;
  m_table = table;
  m_count = int32_t(count);
  m_fileSize = uint64_t(length);
  Log(2, "FilePAK::Number of data files [%d]", m_count);
  for (int32_t i = 0; i < m_count; ++i) {
    Log(2, "FilePAK:: File  [%.16s]", m_table[i].name);
    Log(2, "FilePAK:: Begin [%d]", int(m_table[i].begin));
    Log(2, "FilePAK:: Size  [%d]", int(m_table[i].size));
  }
  m_open = 1;
  return true;
}

bool FilePAK::Find(FilePAKEntry* entry, const char* name, FILE** file) {
  if (!m_table && m_count == 0 && !m_open) {
    Log(2, "FilePAK:: can't access file [%s]. header not open.", name ? name : "");
    return false;
  }
  // Stored names hold at most 15 characters, so a longer name matches none.
  if (name && std::strlen(name) < sizeof entry->name) {
    for (int32_t i = 0; i < m_count; ++i) {
      const FilePAKEntry& e = m_table[i];
      if (std::strncmp(e.name, name, sizeof e.name) != 0) continue;
      if (uint64_t(e.begin) + e.size > m_fileSize) {
        Log(0, "FilePAK:: file [%s] lies outside the archive.", name);
        return false;
      }
      if (file) *file = m_file;
      if (entry) {
        entry->begin = e.begin;
        entry->size = e.size;
      }
      return true;
    }
  }
  Log(2, "FilePAK:: can't open file [%s].", name ? name : "");
  return false;
}

bool FilePAK::Close() {
  if (m_open) {
    std::fclose(m_file);
    m_file = nullptr;
    m_open = 0;
  }
  if (m_count != 0 || m_table) {
    delete[] m_table;
    m_table = nullptr;
  }
  m_count = 0;
  m_fileSize = 0;
  return true;
}

bool FilePAK::Build(const char* pakName, const char* listName, const char* dir) {
  char listPath[kMaxPath + 1], pakPath[kMaxPath + 1];
  if (!JoinPath(listPath, kMaxPath, dir, listName) || !JoinPath(pakPath, kMaxPath, dir, pakName)) {
    Log(0, "FilePAK::path too long [%s]", dir ? dir : "");
    return false;
  }
  FILE* list = std::fopen(listPath, "r");
  if (!list) {
    Log(0, "FilePAK::can't open header file [%s]", listPath);
    // Without its list a shipped game reads the archive it came with; only
    // when there is none either do the pictures go missing.
    if (!IsRegularFile(pakPath))
      std::fprintf(stderr,
                   "archive: %s is missing or unreadable and there is no %s; the game goes without its pictures\n",
                   listPath, pakPath);
    return false;
  }
  // Every line feed closes one entry; a last line without one is left out.
  uint32_t count = 0;
  unsigned char c = 0;
  while (std::fread(&c, 1, 1, list) == 1)
    if (c == '\n' && count <= kMaxEntries) ++count;
  if (count > kMaxEntries) {
    std::fclose(list);
    Log(0, "FilePAK::too many files listed in [%s]", listPath);
    return false;
  }
  Log(2, "FilePAK::Number of data files [%d]", int(count));

  std::vector<FilePAKEntry> table(count, FilePAKEntry{});
  std::vector<std::string> names(count);
  std::rewind(list);
  uint32_t index = 0;
  while (index < count && std::fread(&c, 1, 1, list) == 1) {
    if (c != '\n') {
      names[index] += char(c);
      continue;
    }
    // The table keeps 15 characters and a NUL; a longer name is cut there
    // and its data archived under the cut name.
    if (names[index].size() >= sizeof table[index].name)
      Log(0, "FilePAK::name too long [%s], cut to 15 characters", names[index].c_str());
    std::strncpy(table[index].name, names[index].c_str(), sizeof table[index].name - 1);
    Log(2, "FilePAK::PAKInfo[%d].sFile : [%.16s]", int(index), table[index].name);
    ++index;
  }
  // What follows the last line feed is not archived.
  std::string unfinished;
  while (std::fread(&c, 1, 1, list) == 1) unfinished += char(c);
  std::fclose(list);
  if (!unfinished.empty())
    std::fprintf(stderr, "archive: the last line of %s, %s, has no line feed and is not archived\n", listPath,
                 Quoted(unfinished).c_str());

  // An archive already there is written over in place: rebuilt from the
  // same data, the file system keeps its blocks instead of freeing them and
  // allocating them again. A tail beyond the new archive is cut off below.
  FILE* pak = std::fopen(pakPath, "r+b");
  long long oldSize = pak ? RegularFileSize(pak) : -1;
  if (pak && oldSize < 0) {
    std::fclose(pak);
    pak = nullptr;
  }
  if (!pak) {
    pak = std::fopen(pakPath, "wb");
    oldSize = 0;
  }
  if (!pak) {
    Log(0, "FilePAK::can't create PAK file [%s]", pakPath);
    return false;
  }
  WriteHeader(pak, table);
  uint64_t dataStart = 4 + 24ull * count;
  // One buffer, grown to the largest file, serves every entry in turn: a
  // file is archived only once it has been read whole.
  std::unique_ptr<unsigned char[]> buffer;
  size_t capacity = 0;
  for (uint32_t i = 0; i < count; ++i) {
    char path[kMaxPath + 1];
    FILE* data = JoinPath(path, kMaxPath, dir, names[i].c_str()) ? std::fopen(path, "rb") : nullptr;
    long long size = data ? RegularFileSize(data) : -1;
    bool ok = size >= 0 && dataStart + uint64_t(size) <= UINT32_MAX;
    if (ok && size_t(size) > capacity) {
      buffer.reset(new (std::nothrow) unsigned char[size_t(size)]);
      capacity = buffer ? size_t(size) : 0;
      ok = buffer != nullptr;
    }
    if (ok && size > 0) ok = std::fread(buffer.get(), 1, size_t(size), data) == size_t(size);
    if (data) std::fclose(data);
    if (!ok) {
      // This entry and every later one stay empty (begin 0, size 0).
      Log(0, "FilePAK::can't open data file : [%s]", names[i].c_str());
      const uint32_t after = count - i - 1;
      const std::string what =
          names[i].empty() ? std::string("is empty") : "names " + Quoted(names[i]) + ", which is missing or unreadable";
      const std::string left =
          after == 0 ? std::string("its entry is") : "its entry and the " + std::to_string(after) + " after it are";
      std::fprintf(stderr, "archive: line %u of %s %s; %s left empty\n", unsigned(i + 1), listPath, what.c_str(),
                   left.c_str());
      break;
    }
    table[i].begin = uint32_t(dataStart);
    table[i].size = uint32_t(size);
    if (size > 0) std::fwrite(buffer.get(), 1, size_t(size), pak);
    Log(2, "FilePAK:: File  [%.16s]", table[i].name);
    Log(2, "FilePAK:: Begin [%d]", int(table[i].begin));
    Log(2, "FilePAK:: Size  [%d]", int(table[i].size));
    dataStart += uint64_t(size);
  }
  std::fseek(pak, 0, SEEK_SET);
  WriteHeader(pak, table);
  bool written = !std::ferror(pak);
  if (std::fclose(pak) != 0) written = false;
  if (written && uint64_t(oldSize) > dataStart) {
    std::error_code error;
    std::filesystem::resize_file(pakPath, dataStart, error);
    written = !error;
  }
  if (!written) {
    Log(0, "FilePAK::can't write PAK file [%s]", pakPath);
    return false;
  }
  return true;
}
