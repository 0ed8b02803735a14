// The stdio wrapper and the line tokenizer.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "File.h"
#include "GetToken.h"
#include "temp_dir.h"

namespace {

using testkit::TempDir;

// The steps share one path and depend on each other: the read of a missing file comes first, then
// write creates "ab", append turns it into "abcd", and the last read sees both.
TEST(File, ModesMapToTheirStdioStrings) {
  TempDir t;
  std::string path = t.file("f.txt");
  File f;
  // Mode 0 binary ("rb") needs the file to exist.
  EXPECT_FALSE(f.Open(path.c_str(), File::kRead, true));
  ASSERT_TRUE(f.Open(path.c_str(), File::kWrite, false));
  f.Write("ab", 2);
  // Close has to come before the next open, because stdio may hold written bytes in its buffer
  // until then.
  f.Close();
  // Mode 2 text ("a") appends.
  ASSERT_TRUE(f.Open(path.c_str(), File::kAppend, false));
  f.Write("cd", 2);
  f.Close();
  EXPECT_EQ(t.read("f.txt"), "abcd");
  ASSERT_TRUE(f.Open(path.c_str(), File::kRead, true));
  // Read stores four raw bytes and no terminator, so the zeroed buffer is what ends the string for
  // the comparison.
  char buffer[8] = {};
  f.Read(buffer, 4);
  EXPECT_STREQ(buffer, "abcd");
  f.Close();
}

TEST(File, IntsAndFloatsAreFourLittleEndianBytesAndZeroAtTheEnd) {
  TempDir t;
  std::string path = t.file("v.bin");
  File f;
  ASSERT_TRUE(f.Open(path.c_str(), File::kWrite, true));
  f.WriteInt(0x01020304u);
  float half = 0.5f;
  f.Write(&half, 4);
  f.Close();
  // 0x01020304 is stored low byte first as 04 03 02 01, and 0.5f has the bits 0x3F000000, hence 00
  // 00 00 3f. The explicit length 8 keeps the zero bytes, which would otherwise end the literal.
  EXPECT_EQ(t.read("v.bin"), std::string("\x04\x03\x02\x01\x00\x00\x00\x3f", 8));
  ASSERT_TRUE(f.Open(path.c_str(), File::kRead, true));
  EXPECT_EQ(f.ReadInt(), 0x01020304u);
  EXPECT_EQ(f.ReadFloat(), 0.5f);
  // Both values used up all eight bytes, so these reads start at the end of the file and must give
  // zero.
  EXPECT_EQ(f.ReadInt(), 0u);
  EXPECT_EQ(f.ReadFloat(), 0.0f);
  EXPECT_EQ(f.Seek(0, 0), 0);
  EXPECT_EQ(f.ReadInt(), 0x01020304u);
  // The arguments are offset and origin with stdio's numbering, 0 for the start and 2 for the end.
  // Four back from the end of eight bytes is offset 4, where the float begins.
  EXPECT_EQ(f.Seek(-4, 2), 0);
  EXPECT_EQ(f.ReadFloat(), 0.5f);
  f.Close();
}

TEST(File, AShortReadKeepsTheBytesItGot) {
  TempDir t;
  t.write("short.bin", std::string("\x34\x12", 2));
  File f;
  ASSERT_TRUE(f.Open(t.file("short.bin").c_str(), File::kRead, true));
  // The two bytes 34 12 fill the low half and the missing upper half counts as zero, giving
  // 0x1234.
  EXPECT_EQ(f.ReadInt(), 0x1234u);
  EXPECT_EQ(f.ReadInt(), 0u);
  f.Close();
}

// Maps a null result to "<null>", so the end of the file can be told from an empty line and no
// std::string is built from a null pointer.
std::string Line(File& f, char* buffer, int size) {
  char* line = f.ReadLine(buffer, size);
  return line ? std::string(line) : std::string("<null>");
}

TEST(File, ReadLineNoticesTheEndOnlyAfterAFailedRead) {
  TempDir t;
  char buffer[16];
  File f;
  t.write("a.txt", "ab\ncd");
  ASSERT_TRUE(f.Open(t.file("a.txt").c_str(), File::kRead, false));
  EXPECT_EQ(Line(f, buffer, 16), "ab");
  EXPECT_EQ(Line(f, buffer, 16), "cd");
  EXPECT_EQ(Line(f, buffer, 16), "<null>");
  f.Close();
  t.write("b.txt", "ab\ncd\n");
  ASSERT_TRUE(f.Open(t.file("b.txt").c_str(), File::kRead, false));
  EXPECT_EQ(Line(f, buffer, 16), "ab");
  EXPECT_EQ(Line(f, buffer, 16), "cd");
  // The line feed ended "cd" before the end of the file was met, so one more call yields an empty
  // line and only the next gives null. In a.txt the search for a line feed already ran into the
  // end.
  EXPECT_EQ(Line(f, buffer, 16), "");
  EXPECT_EQ(Line(f, buffer, 16), "<null>");
  f.Close();
}

TEST(File, ReadLineCutsLongLinesInsideTheBufferAndKeepsCarriageReturns) {
  TempDir t;
  t.write("c.txt", std::string("0123456789abcdef\r\nnext\n"));
  char buffer[9];
  std::memset(buffer, 'Z', sizeof buffer);
  File f;
  ASSERT_TRUE(f.Open(t.file("c.txt").c_str(), File::kRead, true));
  // A size of 8 leaves room for seven characters and the terminator. The rest of the line,
  // "789abcdef" and its CR LF, is thrown away, so the next call starts at "next". The ninth byte
  // is a guard.
  EXPECT_EQ(Line(f, buffer, 8), "0123456");
  EXPECT_EQ(buffer[8], 'Z');
  EXPECT_EQ(Line(f, buffer, 8), "next");
  f.Close();
  t.write("d.txt", std::string("a\r\nb", 4));
  ASSERT_TRUE(f.Open(t.file("d.txt").c_str(), File::kRead, true));
  EXPECT_EQ(Line(f, buffer, 8), "a\r");
  f.Close();
}

struct TokenCase {
  const char* line;
  int index;
  const char* token;
};

// Test names carry the index and the line with its punctuation spelled out.
void PrintTo(const TokenCase& c, std::ostream* os) {
  *os << "token" << c.index << "_of_";
  // A line feed, like other characters not listed, becomes N: "x\ny" with index 1 prints as
  // token1_of_xNy.
  for (const char* p = c.line; *p; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p)))
      *os << *p;
    else
      *os << (*p == ' ' ? "_" : *p == '"' ? "Q" : *p == '{' ? "L" : *p == '}' ? "R" : "N");
  }
}

class Tokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokens, SplitAsTheRulesSay) {
  const TokenCase& c = GetParam();
  // GetToken may cut the line in place, so it gets a writable copy. strcpy checks nothing: a new
  // case must fit in 128 bytes with its terminator.
  char line[128];
  std::strcpy(line, c.line);
  char out[kTokenBufferSize];
  std::memset(out, 'Z', sizeof out);
  EXPECT_STREQ(GetToken(out, line, c.index), c.token) << "line [" << c.line << "] token " << c.index;
}

// Indexes start at 0. Two spaces in a row enclose an empty token, so "b" in "a  b" is token 2.
// Braces limit the search to their inside, so "z" after "{x y}" is not found.
INSTANTIATE_TEST_SUITE_P(Lines, Tokens,
                         ::testing::Values(TokenCase{"a b \"c d\" e", 0, "a"}, TokenCase{"a b \"c d\" e", 1, "b"},
                                           TokenCase{"a b \"c d\" e", 2, "c d"}, TokenCase{"a b \"c d\" e", 3, "e"},
                                           TokenCase{"a  b", 1, ""}, TokenCase{"a  b", 2, "b"},
                                           TokenCase{"{x y} z", 1, "y"}, TokenCase{"{x y} z", 2, ""},
                                           TokenCase{"\"a b\" c", 0, "a b"}, TokenCase{"\"a b\" c", 1, "c"},
                                           TokenCase{"x\ny", 1, "y"}, TokenCase{"\"\"q r\" s", 0, "q r"},
                                           // Lines that break the rules give what can be read.
                                           TokenCase{"{x y", 0, ""}, TokenCase{"a b", 5, ""},
                                           TokenCase{"\"open", 0, "open"}));

TEST(GetToken, CutsTokensToTheOutputBuffer) {
  char line[200];
  std::string longToken(150, 'k');
  std::strcpy(line, ("a " + longToken).c_str());
  // The eight spare bytes, filled with 'Z', reveal a write beyond kTokenBufferSize.
  char out[kTokenBufferSize + 8];
  std::memset(out, 'Z', sizeof out);
  GetToken(out, line, 1);
  EXPECT_EQ(std::strlen(out), kTokenBufferSize - 1);
  EXPECT_EQ(out[kTokenBufferSize], 'Z');
  char small[4];
  EXPECT_STREQ(GetToken(small, sizeof small, line, 0), "a");
  // The overload with a size cuts to that size: four bytes hold "kkk" and the terminator.
  EXPECT_STREQ(GetToken(small, sizeof small, line, 1), "kkk");
}

}  // namespace
