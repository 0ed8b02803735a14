// One table entry of a PAK archive, exactly as it is stored in the file.
#pragma once
#include <cstdint>

struct FilePAKEntry {
  char name[16];   // NUL-padded; at most 15 characters
  uint32_t begin;  // absolute offset of the data in the archive
  uint32_t size;   // bytes of data
};
static_assert(sizeof(FilePAKEntry) == 24, "the archive stores 24-byte entries");
