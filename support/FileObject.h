// Files opened and closed by name; FileObjectWrite writes ANSI text through
// the system object's file table.
#pragma once
#include <cstdint>
#include <string>

namespace qor {

class FileObject {
 public:
  virtual ~FileObject() = default;
  virtual bool Open(const std::wstring& fileName) = 0;
  virtual bool Close() = 0;

 protected:
  std::wstring m_fileName;
};

class FileObjectWrite : public FileObject {
 public:
  // Only this encoding writes: wide text converted to the ANSI code page.
  static const int32_t kEncodingAnsi = 1;

  FileObjectWrite() = default;
  // Opens at once; the result is not reported.
  FileObjectWrite(const std::wstring& fileName, bool binary);
  ~FileObjectWrite() override;

  // Mode by the flags: "ab", "at", "wb" or "wt". A handle already held is
  // replaced, not closed.
  bool Open(const std::wstring& fileName) override;
  // On failure the handle is kept.
  bool Close() override;
  bool WriteString(const std::wstring& text);
  bool Flush();

  void SetBinary(bool binary) { m_binary = binary; }
  void SetAppend(bool append) { m_append = append; }
  void SetEncoding(int32_t encoding) { m_encoding = encoding; }
  int32_t GetHandle() const { return m_handle; }

 private:
  int32_t m_handle = 0;
  bool m_binary = true;
  bool m_append = false;
  int32_t m_encoding = kEncodingAnsi;
};

}  // namespace qor
