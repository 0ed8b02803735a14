// The logger's stamp line and history, and the ANSI file writer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <cwchar>
#include <set>
#include <sstream>

#include "CLogger.h"
#include "CSystem.h"
#include "FileObject.h"
#include "temp_dir.h"

namespace {

using testkit::ReadFile;

// Widens byte by byte with no decoding, which is enough for the ASCII paths used here but would
// split a UTF-8 letter into several wide characters.
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// "%Y %B %d %A %I:%M:%S %p \n" in the C locale.
bool isStampLine(const std::wstring& line) {
  static const std::set<std::wstring> months = {L"January",   L"February", L"March",    L"April",
                                                L"May",       L"June",     L"July",     L"August",
                                                L"September", L"October",  L"November", L"December"};
  static const std::set<std::wstring> days = {L"Monday", L"Tuesday",  L"Wednesday", L"Thursday",
                                              L"Friday", L"Saturday", L"Sunday"};
  // All of these start at zero so that a scan which stops early leaves defined values behind.
  int year = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  wchar_t month[32] = {}, weekday[32] = {}, half[8] = {};
  // The scan must fill eight fields; %n stores the count of characters consumed and is not counted
  // in the result. The widths 31 and 7 leave room for the terminator in the 32 and 8 element
  // buffers.
  if (std::swscanf(line.c_str(), L"%4d %31ls %2d %31ls %2d:%2d:%2d %7ls%n", &year, month, &day, weekday, &hour, &minute,
                   &second, half, &used) != 8) {
    return false;
  }
  // The scan skips runs of white space and stops after AM or PM, so the exact layout is checked
  // here: the rest must be one space and a newline, and index 4 must be the space after a
  // four-digit year. An hour of 22 passes the scan but fails the 12-hour range.
  return year >= 2000 && months.count(month) && day >= 1 && day <= 31 && days.count(weekday) && hour >= 1 &&
         hour <= 12 && minute < 60 && second <= 60 && (std::wstring(half) == L"AM" || std::wstring(half) == L"PM") &&
         line.substr(size_t(used)) == L" \n" && line.size() == size_t(used) + 2 && line[4] == L' ';
}

// Gives file tests a folder of their own. The assertion in SetUp is fatal, so a test body does not
// run when the folder could not be made.
class LoggerFiles : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_folder.made()); }
  testkit::TempDir m_folder{"qor_logger"};
  // Members are initialised in declaration order, so this must stay below m_folder, whose path it
  // copies.
  const std::string m_dir = m_folder.path();
};

}  // namespace

TEST(Logger, StampLineThenMessageInHistoryAndOnStdout) {
  std::setlocale(LC_ALL, "C.UTF-8");  // a host locale must not change the stamp's names
  CLogger* logger = CLogger::GetInstance();
  // The logger is one shared instance and other tests may have written to it, so only the text
  // after this length is examined.
  size_t before = logger->GetHistory().size();
  testing::internal::CaptureStdout();
  // The Korean argument needs the UTF-8 locale set above to reach stdout as UTF-8 bytes; the
  // expected narrow text further down relies on that.
  EXPECT_EQ(LogPrintf(L"CTimer::UpdateFrequency: %ls %d%%\n", L"고해상도", 100), 0);
  std::string printed = testing::internal::GetCapturedStdout();

  std::wstring added = logger->GetHistory().substr(before);
  size_t stampEnd = added.find(L'\n');
  ASSERT_NE(stampEnd, std::wstring::npos);
  // The newline is kept in the piece because the stamp check expects the line to end in a space
  // and a newline.
  EXPECT_TRUE(isStampLine(added.substr(0, stampEnd + 1))) << printed;
  // Hand-made lines test the checker itself: a good one, German names, a 24-hour clock, and a
  // missing space before the newline.
  EXPECT_TRUE(isStampLine(L"2026 December 18 Friday 10:59:31 PM \n"));
  EXPECT_FALSE(isStampLine(L"2026 Dezember 18 Freitag 10:59:31 PM \n"));
  EXPECT_FALSE(isStampLine(L"2026 December 18 Friday 22:59:31 PM \n"));
  EXPECT_FALSE(isStampLine(L"2026 December 18 Friday 10:59:31 PM\n"));
  EXPECT_EQ(added.substr(stampEnd + 1), L"CTimer::UpdateFrequency: 고해상도 100%\n");
  EXPECT_EQ(printed.substr(printed.find('\n') + 1), "CTimer::UpdateFrequency: 고해상도 100%\n");
  // The locale belongs to the whole process, so it is put back for the tests that run after this
  // one.
  std::setlocale(LC_ALL, "C");
}

TEST(Logger, TextsAreWrittenUnchangedAndLongMessagesCut) {
  CLogger* logger = CLogger::GetInstance();
  testing::internal::CaptureStdout();
  // Write takes finished text, not a format: the percent signs come out as they are, and no stamp
  // line precedes them in the captured output.
  logger->Write(L"100% %s %n\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "100% %s %n\n");

  std::wstring longMessage(3000, L'x');
  size_t before = logger->GetHistory().size();
  testing::internal::CaptureStdout();
  // The message itself serves as the format, which works because it holds no percent sign.
  LogPrintf(longMessage.c_str());
  testing::internal::GetCapturedStdout();
  std::wstring added = logger->GetHistory().substr(before);
  // Of the 3000 characters, 1023 are kept, and no newline is added after the cut.
  EXPECT_EQ(added.substr(added.find(L'\n') + 1), std::wstring(1023, L'x'));
  logger->Shutdown();  // not active: the history stays
  EXPECT_GE(logger->GetHistory().size(), before + 1023);
}

TEST_F(LoggerFiles, FileObjectWriteOpensWritesAndCloses) {
  std::string path = m_dir + "/out.txt";
  qor::FileObjectWrite file;
  // An empty name is refused, and with nothing open the other calls report failure.
  EXPECT_FALSE(file.Open(L""));
  EXPECT_FALSE(file.WriteString(L"nothing open"));
  EXPECT_FALSE(file.Flush());
  EXPECT_FALSE(file.Close());

  ASSERT_TRUE(file.Open(wide(path)));
  // U+00E9 has the single ANSI byte E9, while U+3042 has none and is written as a question mark.
  EXPECT_TRUE(file.WriteString(L"Caf\u00E9 \u3042\n"));
  EXPECT_TRUE(file.Flush());
  // The file is still open here, so this read shows that Flush has already passed the bytes on.
  EXPECT_EQ(ReadFile(path), "Caf\xE9 ?\n");
  // With this encoding WriteString reports failure and adds nothing; the later read finds the same
  // bytes.
  file.SetEncoding(2);
  EXPECT_FALSE(file.WriteString(L"skipped"));
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(ReadFile(path), "Caf\xE9 ?\n");

  // Append mode adds; a text longer than 1024 bytes is written whole.
  file.SetAppend(true);
  file.SetEncoding(qor::FileObjectWrite::kEncodingAnsi);
  // The same object can be opened again after Close, and the encoding must be set back first or
  // the write below would be refused.
  ASSERT_TRUE(file.Open(wide(path)));
  EXPECT_TRUE(file.WriteString(std::wstring(2000, L'y')));
  EXPECT_TRUE(file.Close());
  // The 7 bytes from the first round stay in front of the 2000 new ones.
  EXPECT_EQ(ReadFile(path), "Caf\xE9 ?\n" + std::string(2000, 'y'));

  // Open does not create the missing folder in the path.
  EXPECT_FALSE(qor::FileObjectWrite().Open(wide(m_dir + "/missing/x.txt")));
}

TEST_F(LoggerFiles, FileObjectWriteOpensAtConstructionAndClosesOnDestruction) {
  std::string path = m_dir + "/ctor.txt";
  int32_t handle = 0;
  {
    qor::FileObjectWrite file(wide(path), false);
    // The handle is copied out because the object is gone when its closing is checked.
    handle = file.GetHandle();
    ASSERT_GT(handle, 0);
    file.WriteString(L"kept\n");
  }
  // Closing the same handle fails, which shows that the destructor has already closed it. The text
  // also arrived without a call to Flush or Close.
  EXPECT_FALSE(qor::GetSystem()->Close(handle));
  EXPECT_EQ(ReadFile(path), "kept\n");
}
