// A thin stdio wrapper: open modes read, write and append, text or binary;
// 32-bit values are read and written as 4 raw little-endian bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

class File {
 public:
  enum Mode : uint16_t { kRead = 0, kWrite = 1, kAppend = 2 };

  File() = default;
  // Sets the wrapper over a file opened elsewhere; Close is then the
  // owner's business.
  explicit File(FILE* file) : m_file(file) {}

  bool Open(const char* path, uint16_t mode, bool binary);
  void Close();
  void WriteInt(uint32_t value);
  void Write(const void* buffer, size_t n);
  uint32_t ReadInt();
  float ReadFloat();
  void* Read(void* buffer, size_t n);
  // One line without its line feed, cut to size - 1 characters; null once
  // an earlier read has met the end of the file.
  char* ReadLine(char* buffer, int size);
  int Seek(long offset, int origin);
  FILE* GetFile() const { return m_file; }

 private:
  FILE* m_file = nullptr;
};
