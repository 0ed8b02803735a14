#include "CLogger.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <iomanip>
#include <locale>
#include <sstream>
#include <vector>

namespace {

constexpr size_t kMessageUnits = 1024;
constexpr const wchar_t* kStampFormat = L"%Y %B %d %A %I:%M:%S %p \n";

// English month and day names whatever the host process's locale is.
std::wstring timeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  std::wostringstream stamp;
  stamp.imbue(std::locale::classic());
  stamp << std::put_time(&local, kStampFormat);
  return stamp.str();
}

// Writes to stdout as bytes, so the host's stdout keeps its orientation.
void writeStandardOutput(const wchar_t* text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return;
  std::string bytes(size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], size, nullptr, nullptr);
  std::fwrite(bytes.data(), 1, size_t(size - 1), stdout);
  std::fflush(stdout);
}

// Runs of CR and LF separate lines; a text that ends in one gives a last,
// empty line.
std::vector<std::wstring> splitLines(const std::wstring& text) {
  std::vector<std::wstring> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' || text[i] == L'\n') {
      while (i + 1 < text.size() && (text[i + 1] == L'\r' || text[i + 1] == L'\n')) ++i;
      lines.emplace_back();
    } else {
      lines.back().push_back(text[i]);
    }
  }
  return lines;
}

}  // namespace

CLogger* CLogger::GetInstance() {
  static CLogger instance;
  return &instance;
}

CLogger::CLogger() { SetInstance(this); }

CLogger::~CLogger() {
  Shutdown();
  SetInstance(nullptr);
}

// The console output has no stand-in on Linux; its flag is never set.
int CLogger::Write(const wchar_t* text) {
  if (!text) return 0;
  m_history += text;
  if (m_writeFile) {
    m_file.WriteString(text);
    m_file.Flush();
  }
  if (!m_active) writeStandardOutput(text);
  return 0;
}

void CLogger::Shutdown() {
  if (!m_active) return;
  if (m_keepHistory) {
    qor::FileObjectWrite current;
    current.SetBinary(false);
    if (current.Open(m_currentLogName)) {
      for (const std::wstring& line : splitLines(m_history)) current.WriteString(line + L"\n");
      current.Close();
    }
  }
  if (m_writeFile) m_file.Close();
  m_active = false;
}

int LogPrintf(const wchar_t* format, ...) {
  wchar_t message[kMessageUnits] = {};
  va_list arguments;
  va_start(arguments, format);
  // A longer message is cut to the buffer.
  if (std::vswprintf(message, kMessageUnits, format, arguments) < 0) message[kMessageUnits - 1] = L'\0';
  va_end(arguments);
  CLogger* logger = CLogger::GetInstance();
  logger->Write(timeStamp().c_str());
  return logger->Write(message);
}
