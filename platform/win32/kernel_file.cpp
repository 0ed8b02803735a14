// File handles over POSIX file descriptors, their flush to the disk, and the
// rename. Backslashes are folder separators.
#include "kernel_object.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

namespace kernel {

// Implements the Windows file calls on POSIX descriptors. CreateFileA turns access and disposition
// into open flags and wraps the descriptor in a File, which owns it and closes it when destroyed.
// The calls that take a handle get back to that File through asFile, while paths from callers
// first pass through posixPath. The calls that set a last error on a failed system call translate
// errno with errorOf, so errno must survive until then.
struct File : Object {
  int fd;
  std::string path;  // as opened, with forward slashes
  File(int descriptor, std::string openedPath) : fd(descriptor), path(std::move(openedPath)) {}
  ~File() override { close(fd); }
  // Returns at once whatever the argument: a file has no state to wait for.
  bool wait(DWORD) override { return true; }
};

}  // namespace kernel

namespace {

// The path must not be null; callers check first. "logs\a.txt" becomes "logs/a.txt".
std::string posixPath(LPCSTR path) {
  std::string out = path;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

kernel::File* asFile(HANDLE handle) {
  // INVALID_HANDLE_VALUE is no object's address, so it must be caught before dynamic_cast reads
  // through the pointer. A handle to another kind of object gives null.
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return dynamic_cast<kernel::File*>(kernel::fromHandle(handle));
}

DWORD errorOf(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENXIO:  // a FIFO or socket with nobody at the other end
      return ERROR_PIPE_NOT_CONNECTED;
    // Any errno not listed, such as EIO, also reads as access denied.
    default:
      return ERROR_ACCESS_DENIED;
  }
}

// Windows' read-only attribute binds every user; permission bits do not bind
// root, so a file with no write bit at all stands for it.
bool readOnly(const std::string& path) {
  struct stat info;
  // Mode 0444 counts as read-only, 0464 does not, since one write bit is enough. A path that is
  // missing or not a regular file gives false, so creating a new file can go ahead.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0;
}

bool syncFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // The folder that holds the name: "save/a.dat" gives "save", "/a.dat" gives "/", and "a.dat"
  // gives ".".
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0;
  // close may overwrite errno, and the caller reports the error of fsync.
  int error = errno;
  close(fd);
  errno = error;
  return synced;
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD, struct _SECURITY_ATTRIBUTES*, DWORD creationDisposition,
                   DWORD, HANDLE) {
  if (!fileName) return INVALID_HANDLE_VALUE;
  bool reads = desiredAccess & GENERIC_READ, writes = desiredAccess & GENERIC_WRITE;
  // With neither access bit set the file is opened for reading. GENERIC_WRITE with CREATE_ALWAYS
  // ends up as O_WRONLY | O_CREAT | O_TRUNC.
  int flags = reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
  switch (creationDisposition) {
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      flags |= O_TRUNC;
      break;
    case OPEN_EXISTING:
      break;
    default:
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
  }
  std::string path = posixPath(fileName);
  // Must come before open: for root, O_TRUNC would empty the file despite its mode.
  if (writes && readOnly(path)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // The open itself never waits: a FIFO would hold it until someone opened
  // the other end. Reads and writes then block as usual.
  int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    SetLastError(errorOf(errno));
    return INVALID_HANDLE_VALUE;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return static_cast<kernel::Object*>(new kernel::File(fd, std::move(path)));
}

// A file on the disk is a regular file; a directory or a block device is
// none of Windows' kinds here.
DWORD GetFileType(HANDLE handle) {
  kernel::File* file = asFile(handle);
  struct stat info;
  if (!file || fstat(file->fd, &info) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FILE_TYPE_UNKNOWN;
  }
  // FILE_TYPE_UNKNOWN is also a valid answer, for a directory say; the cleared error tells it from
  // a failure.
  SetLastError(ERROR_SUCCESS);
  if (S_ISREG(info.st_mode)) return FILE_TYPE_DISK;
  if (S_ISCHR(info.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return FILE_TYPE_PIPE;
  return FILE_TYPE_UNKNOWN;
}

BOOL FlushFileBuffers(HANDLE handle) {
  kernel::File* file = asFile(handle);
  if (!file) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // WriteFile keeps no buffer of its own, so what is left to flush is in the system's cache.
  if (fsync(file->fd) != 0) {
    SetLastError(errorOf(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED) {
  kernel::File* file = asFile(handle);
  if (bytesWritten) *bytesWritten = 0;
  if (!file) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const char* data = static_cast<const char*>(buffer);
  DWORD done = 0;
  // write may take only part: if 4096 of 10000 bytes go out, the next round starts at data + 4096
  // with 5904 left. A signal that interrupts before any byte is written just repeats the round.
  while (done < bytesToWrite) {
    ssize_t n = write(file->fd, data + done, bytesToWrite - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetLastError(errorOf(errno));
      // Bytes written before the failure are still counted.
      if (bytesWritten) *bytesWritten = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (bytesWritten) *bytesWritten = done;
  return TRUE;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED) {
  kernel::File* file = asFile(handle);
  if (bytesRead) *bytesRead = 0;
  if (!file) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ssize_t n;
  // One successful read is enough, so fewer bytes than asked may arrive; end of file is TRUE with
  // a count of 0.
  do n = read(file->fd, buffer, bytesToRead);
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    SetLastError(errorOf(errno));
    return FALSE;
  }
  if (bytesRead) *bytesRead = static_cast<DWORD>(n);
  return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
  kernel::File* file = asFile(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  // The low half is taken as unsigned, or its sign bits would overwrite the high half: high 1 and
  // low 0x10 give 0x100000010. Without a high half the distance is signed, so -16 with FILE_END
  // lands 16 bytes before the end.
  int64_t offset =
      distanceHigh ? (static_cast<int64_t>(*distanceHigh) << 32) | static_cast<uint32_t>(distance) : distance;
  int whence = moveMethod == FILE_END ? SEEK_END : moveMethod == FILE_CURRENT ? SEEK_CUR : SEEK_SET;
  off_t position = lseek(file->fd, offset, whence);
  if (position < 0) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = static_cast<LONG>(position >> 32);
  return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE handle, LPDWORD fileSizeHigh) {
  kernel::File* file = asFile(handle);
  struct stat info;
  if (!file || fstat(file->fd, &info) != 0) return INVALID_FILE_SIZE;
  // A file of 5368709120 bytes (0x140000000) gives high 1 and low 0x40000000.
  if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(info.st_size) >> 32);
  return static_cast<DWORD>(info.st_size);
}

BOOL DeleteFileA(LPCSTR fileName) {
  if (!fileName || unlink(posixPath(fileName).c_str()) != 0) {
    SetLastError(errorOf(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
  if (!existingFileName || !newFileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::string from = posixPath(existingFileName), to = posixPath(newFileName);
  int moved;
  if (flags & MOVEFILE_REPLACE_EXISTING) {
    // rename asks for write permission on the folder, not on the file it replaces, so the target's
    // read-only state is checked here.
    if (readOnly(to)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    moved = rename(from.c_str(), to.c_str());
  } else {
    // The kernel tests for an existing target and renames in one step, so no file created in
    // between can be overwritten.
    moved = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  }
  if (moved != 0) {
    SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : errorOf(errno));
    return FALSE;
  }
  // Syncing the target's folder puts the new name on the disk. If this fails, the result is FALSE
  // although the file has already moved.
  if ((flags & MOVEFILE_WRITE_THROUGH) && !syncFolderOf(to)) {
    SetLastError(errorOf(errno));
    return FALSE;
  }
  return TRUE;
}

// The pointer belongs to the File and lasts only as long as it does, so kernelNoteCrashDump copies
// the text. Null when the handle is not a file.
const char* kernel::filePath(HANDLE handle) {
  kernel::File* file = asFile(handle);
  return file ? file->path.c_str() : nullptr;
}
