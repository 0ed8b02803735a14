// The crash-dump base of the application manager: installs the process's
// unhandled-exception filter and writes a minidump through DbgHelp.
#pragma once
#include <windows.h>

class CMiniDump {
 public:
  CMiniDump();
  virtual ~CMiniDump();
  // True asks the filter to end the process.
  virtual bool OnException() = 0;

  static LONG WINAPI ExceptionFilter(EXCEPTION_POINTERS* pointers);
  void Restore();
  bool WriteDump(const char* path);

 protected:
  EXCEPTION_POINTERS* m_exceptionPointers;
  LPTOP_LEVEL_EXCEPTION_FILTER m_previousFilter;
  UINT m_previousErrorMode;

  static CMiniDump* s_instance;
};
