// The best-time file's write: a temporary file on the disk, then a rename
// over the old file, through the Windows calls that make both durable.
#include "BestTimeFile.h"

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "File.h"

namespace besttime {

namespace {

std::string WithErrno(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

std::string WithError(const std::string& what, DWORD error) {
  if (error == ERROR_ACCESS_DENIED) return what + " (access denied)";
  char code[48];
  std::snprintf(code, sizeof code, " (Windows error %lu)", static_cast<unsigned long>(error));
  return what + code;
}

// The rename would replace a file its owner made read-only: a best-time file
// that cannot be opened for writing is left as it is. Each step below gives
// an empty text on success, else why it failed.
std::string CheckWritable() {
  HANDLE existing = CreateFileA(kPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    CloseHandle(existing);
    return std::string();
  }
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::string();
  return WithError("the file cannot be opened for writing", error);
}

// The data is on the disk before the rename, so a power cut leaves the old
// record or the new one, never an empty file.
std::string WriteTemporaryFile(const char* text, uint32_t packed) {
  char bytes[kTextLength];
  std::memcpy(bytes, text, kTextLength);
  Scramble(bytes, &packed);
  File file;
  if (!file.Open(kTemporaryPath, File::kWrite, true))
    return WithErrno(std::string(kTemporaryPath) + " cannot be created");
  file.Write(bytes, kTextLength);
  file.WriteInt(packed);
  FILE* stream = file.GetFile();
  const bool written = std::fflush(stream) == 0 && std::ferror(stream) == 0 && _commit(_fileno(stream)) == 0;
  std::string failure = written ? std::string() : WithErrno(std::string(kTemporaryPath) + " cannot be written");
  file.Close();
  return failure;
}

// Write-through: the rename itself is on the disk when the call returns.
std::string RenameOverBestTimeFile() {
  if (MoveFileExA(kTemporaryPath, kPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return std::string();
  const DWORD error = GetLastError();
  std::remove(kTemporaryPath);
  return WithError(std::string("it cannot be replaced with ") + kTemporaryPath, error);
}

}  // namespace

bool WriteTemporary(const char* text, uint32_t packed) { return WriteTemporaryFile(text, packed).empty(); }

bool ReplaceWithTemporary() { return RenameOverBestTimeFile().empty(); }

// The screen goes on whatever happens here; the player is told on stderr, as
// the record in memory is lost when the game ends.
bool Write(const char* text, uint32_t packed) {
  std::string failure = CheckWritable();
  if (failure.empty()) {
    failure = WriteTemporaryFile(text, packed);
    if (!failure.empty()) std::remove(kTemporaryPath);
  }
  if (failure.empty()) failure = RenameOverBestTimeFile();
  if (failure.empty()) return true;
  std::fprintf(stderr, "The best time could not be saved to %s: %s.\n", kPath, failure.c_str());
  return false;
}

}  // namespace besttime
