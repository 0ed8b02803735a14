// The logger's stamp line and history, and the ANSI file writer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "CLogger.h"
#include "CSystem.h"
#include "FileObject.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

const std::wregex kStamp(
    L"\\d{4} (January|February|March|April|May|June|July|August|September|October|November|December) \\d{2} "
    L"(Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday) (0[1-9]|1[0-2]):[0-5]\\d:[0-6]\\d (AM|PM) \n");

class LoggerFiles : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qor_logger_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string dir;
};

}  // namespace

TEST(Logger, StampLineThenMessageInHistoryAndOnStdout) {
  std::setlocale(LC_ALL, "C.UTF-8");  // a host locale must not change the stamp's names
  CLogger* logger = CLogger::GetInstance();
  size_t before = logger->GetHistory().size();
  testing::internal::CaptureStdout();
  EXPECT_EQ(LogPrintf(L"CTimer::UpdateFrequency: %ls %d%%\n", L"고해상도", 100), 0);
  std::string printed = testing::internal::GetCapturedStdout();

  std::wstring added = logger->GetHistory().substr(before);
  size_t stampEnd = added.find(L'\n');
  ASSERT_NE(stampEnd, std::wstring::npos);
  EXPECT_TRUE(std::regex_match(added.substr(0, stampEnd + 1), kStamp)) << printed;
  EXPECT_EQ(added.substr(stampEnd + 1), L"CTimer::UpdateFrequency: 고해상도 100%\n");
  EXPECT_EQ(printed.substr(printed.find('\n') + 1), "CTimer::UpdateFrequency: 고해상도 100%\n");
  std::setlocale(LC_ALL, "C");
}

TEST(Logger, TextsAreWrittenUnchangedAndLongMessagesCut) {
  CLogger* logger = CLogger::GetInstance();
  testing::internal::CaptureStdout();
  logger->Write(L"100% %s %n\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "100% %s %n\n");

  std::wstring longMessage(3000, L'x');
  size_t before = logger->GetHistory().size();
  testing::internal::CaptureStdout();
  LogPrintf(longMessage.c_str());
  testing::internal::GetCapturedStdout();
  std::wstring added = logger->GetHistory().substr(before);
  EXPECT_EQ(added.substr(added.find(L'\n') + 1), std::wstring(1023, L'x'));
  logger->Shutdown();  // not active: the history stays
  EXPECT_GE(logger->GetHistory().size(), before + 1023);
}

TEST_F(LoggerFiles, FileObjectWriteOpensWritesAndCloses) {
  std::string path = dir + "/out.txt";
  qor::FileObjectWrite file;
  EXPECT_FALSE(file.Open(L""));
  EXPECT_FALSE(file.WriteString(L"nothing open"));
  EXPECT_FALSE(file.Flush());
  EXPECT_FALSE(file.Close());

  ASSERT_TRUE(file.Open(wide(path)));
  EXPECT_TRUE(file.WriteString(L"Caf\u00E9 \u3042\n"));
  EXPECT_TRUE(file.Flush());
  EXPECT_EQ(readFile(path), "Caf\xE9 ?\n");
  file.SetEncoding(2);
  EXPECT_FALSE(file.WriteString(L"skipped"));
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(readFile(path), "Caf\xE9 ?\n");

  // Append mode adds; a text longer than 1024 bytes is written whole.
  file.SetAppend(true);
  file.SetEncoding(qor::FileObjectWrite::kEncodingAnsi);
  ASSERT_TRUE(file.Open(wide(path)));
  EXPECT_TRUE(file.WriteString(std::wstring(2000, L'y')));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(readFile(path), "Caf\xE9 ?\n" + std::string(2000, 'y'));

  EXPECT_FALSE(qor::FileObjectWrite().Open(wide(dir + "/missing/x.txt")));
}

TEST_F(LoggerFiles, FileObjectWriteOpensAtConstructionAndClosesOnDestruction) {
  std::string path = dir + "/ctor.txt";
  int32_t handle = 0;
  {
    qor::FileObjectWrite file(wide(path), false);
    handle = file.GetHandle();
    ASSERT_GT(handle, 0);
    file.WriteString(L"kept\n");
  }
  EXPECT_FALSE(qor::GetSystem()->Close(handle));
  EXPECT_EQ(readFile(path), "kept\n");
}
