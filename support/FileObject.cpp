/*
 * Writes a file through an integer handle that the system object issues, with 0 meaning that none
 * is held. Open picks the mode from the flags set beforehand, WriteString and Flush need a held
 * handle, and the destructor closes what is still open.
 */
#include "FileObject.h"

#include <windows.h>

#include "CSystem.h"

namespace qor {

// Opens before SetAppend can be called, so appending needs the default constructor followed by
// Open.
FileObjectWrite::FileObjectWrite(const std::wstring& fileName, bool binary) : m_binary(binary) { Open(fileName); }

FileObjectWrite::~FileObjectWrite() { Close(); }

bool FileObjectWrite::Open(const std::wstring& fileName) {
  if (fileName.empty()) return false;
  CSystem* system = GetSystem();
  if (m_append) {
    m_handle = m_binary ? system->OpenAppendBinary(fileName) : system->OpenAppendText(fileName);
  } else {
    m_handle = m_binary ? system->OpenWriteBinary(fileName) : system->OpenWriteText(fileName);
  }
  if (m_handle == 0) return false;
  m_fileName = fileName;
  return true;
}

bool FileObjectWrite::Close() {
  if (m_handle == 0) return false;
  if (!GetSystem()->Close(m_handle)) return false;
  m_handle = 0;
  return true;
}

// The whole text is written, however long its ANSI form.
bool FileObjectWrite::WriteString(const std::wstring& text) {
  if (m_encoding != kEncodingAnsi || m_handle == 0) return false;
  // Length -1 counts the terminating null too, so empty text gives size 1 and passes the check.
  int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return false;
  std::string ansi(size_t(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &ansi[0], size, nullptr, nullptr);
  return GetSystem()->WriteString(ansi.c_str(), m_handle);
}

bool FileObjectWrite::Flush() { return m_handle != 0 && GetSystem()->Flush(m_handle); }

}  // namespace qor
