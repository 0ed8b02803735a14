// The PAK archive: a count, a table of named entries and the data of every
// entry one after the other. Opened read-only; rebuilt from a list file.
#pragma once
#include <cstdint>
#include <cstdio>

#include "FilePAKEntry.h"

class FilePAK {
 public:
  // Longest directory + name the archive code joins into one path.
  static constexpr int kMaxPath = 143;
  // More entries than this are refused, in an archive or a list.
  static constexpr uint32_t kMaxEntries = 65536;

  bool Initialize();
  bool Open(const char* name, const char* dir);
  // On success: *file is the archive's open file, entry's begin and size
  // say where the data lies. The outputs are untouched on failure.
  bool Find(FilePAKEntry* entry, const char* name, FILE** file);
  bool Close();
  // Rewrites dir+pakName from the names listed in dir+listName (one per
  // line) and the loose files of dir. False only when the list or the
  // archive cannot be opened.
  static bool Build(const char* pakName, const char* listName, const char* dir);

 private:
  FILE* m_file = nullptr;
  FilePAKEntry* m_table = nullptr;
  int32_t m_count = 0;
  uint8_t m_open = 0;
  uint64_t m_fileSize = 0;  // the archive's length, to check entries against
};
