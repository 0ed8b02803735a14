// The library's logger. Each LogPrintf writes a local-time stamp line and then
// the message; every text goes to the in-memory history and, while the logger
// is not active, to standard output as UTF-8. Its console and file outputs
// start switched off and nothing switches them on.
#pragma once
#include <string>
#include <windows.h>

#include "FileObject.h"
#include "Singleton.h"

class CLogger : public qor::Singleton<CLogger> {
 public:
  static CLogger* GetInstance();
  ~CLogger();

  // The number of characters written to the console: 0 while it is off.
  int Write(const wchar_t* text);
  // Only for an active logger: saves the history to "current.log" when it is
  // kept, closes the log file and ends the active state.
  void Shutdown();

  const std::wstring& GetHistory() const { return m_history; }

 private:
  CLogger();

  bool m_console = false;
  bool m_keepHistory = false;
  bool m_writeFile = false;
  bool m_active = false;
  HANDLE m_consoleHandles[3] = {nullptr, nullptr, nullptr};
  qor::FileObjectWrite m_file;
  std::wstring m_currentLogName = L"current.log";
  std::wstring m_historyLogName = L"history.log";
  std::wstring m_history;
};

// printf-style, with glibc's wide conventions (%ls for a wide string).
// Returns the result of the message's Write.
int LogPrintf(const wchar_t* format, ...);
