// Conversion between the library's UTF-16 strings and the ANSI code page.
#include <gtest/gtest.h>
#include <windows.h>

#include "StringConvert.h"

TEST(StringConvert, EmptyStaysEmpty) {
  EXPECT_EQ(ToNarrowString(u""), "");
  EXPECT_EQ(ToWideString(""), u"");
}

TEST(StringConvert, AnsiCharactersRoundTrip) {
  // A 15-character name, and the Windows-1252 letters above ASCII.
  EXPECT_EQ(ToNarrowString(u"PlayerNameABCDE"), "PlayerNameABCDE");
  EXPECT_EQ(ToWideString("PlayerNameABCDE"), u"PlayerNameABCDE");
  EXPECT_EQ(ToNarrowString(u"Caf\u00E9 \u20AC"), "Caf\xE9 \x80");
  EXPECT_EQ(ToWideString("Caf\xE9 \x80"), u"Caf\u00E9 \u20AC");
}

TEST(StringConvert, UnmappableCharactersBecomeTheDefaultCharacter) {
  EXPECT_EQ(ToNarrowString(u"A\u3042B"), "A?B");
  // A character outside the BMP is one character, so one '?'.
  EXPECT_EQ(ToNarrowString(u"x\U0001F600y"), "x?y");
  // A lone surrogate is no character either.
  EXPECT_EQ(ToNarrowString(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a?b");
}

TEST(StringConvert, TextsAreCutAt255Characters) {
  std::string longNarrow(300, 'n');
  std::u16string longWide(300, u'w');
  EXPECT_EQ(ToWideString(longNarrow), std::u16string(255, u'n'));
  EXPECT_EQ(ToNarrowString(longWide), std::string(255, 'w'));
  EXPECT_EQ(ToNarrowString(std::u16string(255, u'w')), std::string(255, 'w'));
  EXPECT_EQ(ToWideString(std::string(255, 'n')), std::u16string(255, u'n'));
}

TEST(StringConvert, SurrogatePairsJoinAndSplit) {
  std::u16string pair = u"\U0001F600";
  ASSERT_EQ(pair.size(), 2u);
  std::wstring wide = qor::Utf16ToWide(u"a" + pair + u"b");
  EXPECT_EQ(wide, std::wstring(L"a\U0001F600b"));
  EXPECT_EQ(qor::WideToUtf16(wide), u"a" + pair + u"b");
}

TEST(CodePageCalls, CountsAndTruncation) {
  EXPECT_EQ(GetACP(), 1252u);
  // Length -1 counts the NUL; an output size of 0 asks for the size.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", -1, nullptr, 0, nullptr, nullptr), 4);
  char small[2] = {'x', 'x'};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", -1, small, 2, nullptr, nullptr), 0);
  EXPECT_EQ(std::string(small, 2), "ab");
  BOOL usedDefault = FALSE;
  char out[8] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"\u3042", 1, out, 8, "*", &usedDefault), 1);
  EXPECT_EQ(out[0], '*');
  EXPECT_TRUE(usedDefault);

  // UTF-8: a four-byte character is not split when the buffer is short.
  char utf8[4] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a\U0001F600", 2, utf8, 4, nullptr, nullptr), 0);
  EXPECT_EQ(utf8[0], 'a');
  EXPECT_EQ(utf8[1], 0);
  wchar_t wide[4] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9\xFFz", -1, wide, 4), 4);
  EXPECT_EQ(std::wstring(wide), std::wstring(L"\u00E9\uFFFDz"));
  // The five holes of Windows-1252 decode to their own byte values.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x81", 1, wide, 4), 1);
  EXPECT_EQ(wide[0], wchar_t(0x81));
}
