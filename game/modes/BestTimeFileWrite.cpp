// The best-time file's write: a temporary file on the disk, then a rename
// over the old file, through the Windows calls that make both durable.
#include "BestTimeFile.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace besttime {

namespace {

const char* const kNotAFile = "it is not a regular file";

std::string WithError(const std::string& what, DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
      return what + " (access denied)";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return what + " (path not found)";
    case ERROR_DISK_FULL:
      return what + " (disk full)";
    case ERROR_FILE_EXISTS:  // the exclusive create, after the removal failed
      return what + " (something that cannot be removed is in the way)";
    default:
      break;
  }
  char code[48];
  std::snprintf(code, sizeof code, " (Windows error %lu)", static_cast<unsigned long>(error));
  return what + code;
}

// The rename would replace a file its owner made read-only, or a FIFO or a
// device: a best-time file that cannot be opened for writing, or that is
// not a regular file, is left as it is. Each step below gives an empty text
// on success, else why it failed.
std::string CheckWritable() {
  HANDLE existing = CreateFileA(kPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    const bool onDisk = GetFileType(existing) == FILE_TYPE_DISK;
    CloseHandle(existing);
    return onDisk ? std::string() : kNotAFile;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::string();
  if (error == ERROR_PIPE_NOT_CONNECTED) return kNotAFile;  // a FIFO that nobody reads
  return WithError("the file cannot be opened for writing", error);
}

// The temporary file is always a new file of our own: whatever stands at its
// path is removed first (a link is removed, not followed), and the create
// fails rather than open anything put there in between. The data is on the
// disk before the rename, so a power cut leaves the old record or the new
// one, never an empty file.
std::string WriteTemporaryFile(const char* text, uint32_t packed) {
  char scrambled[kTextLength];
  std::memcpy(scrambled, text, kTextLength);
  Scramble(scrambled, &packed);
  unsigned char bytes[kRecordLength];
  std::memcpy(bytes, scrambled, kTextLength);
  for (int i = 0; i < 4; ++i) bytes[kTextLength + i] = uint8_t(packed >> (8 * i));

  DeleteFileA(kTemporaryPath);
  HANDLE file = CreateFileA(kTemporaryPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return WithError(std::string(kTemporaryPath) + " cannot be created", GetLastError());
  DWORD written = 0;
  const bool onDisk = WriteFile(file, bytes, kRecordLength, &written, nullptr) && written == DWORD(kRecordLength) &&
                      FlushFileBuffers(file);
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (onDisk) return std::string();
  DeleteFileA(kTemporaryPath);
  return WithError(std::string(kTemporaryPath) + " cannot be written", error);
}

// Write-through: the rename itself is on the disk when the call returns.
std::string RenameOverBestTimeFile() {
  if (MoveFileExA(kTemporaryPath, kPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return std::string();
  const DWORD error = GetLastError();
  DeleteFileA(kTemporaryPath);
  return WithError(std::string("it cannot be replaced with ") + kTemporaryPath, error);
}

}  // namespace

bool WriteTemporary(const char* text, uint32_t packed) { return WriteTemporaryFile(text, packed).empty(); }

bool ReplaceWithTemporary() { return RenameOverBestTimeFile().empty(); }

// The screen goes on whatever happens here; the player is told on stderr, as
// the record in memory is lost when the game ends.
bool Write(const char* text, uint32_t packed) {
  std::string failure = CheckWritable();
  if (failure.empty()) failure = WriteTemporaryFile(text, packed);
  if (failure.empty()) failure = RenameOverBestTimeFile();
  if (failure.empty()) return true;
  std::fprintf(stderr, "The best time could not be saved to %s: %s.\n", kPath, failure.c_str());
  return false;
}

}  // namespace besttime
