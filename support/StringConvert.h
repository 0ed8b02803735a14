// Conversion between the library's UTF-16 strings and the ANSI code page
// (Windows-1252 here), and between UTF-16 and the platform's wchar_t text
// (UTF-32 on Linux). Converted ANSI and UTF-16 texts hold at most 255 units.
#pragma once
#include <string>

std::string ToNarrowString(const std::u16string& text);
std::u16string ToWideString(const std::string& text);

namespace qor {

// Surrogate pairs join into one wchar_t and split again; lone surrogates pass
// through unchanged.
std::wstring Utf16ToWide(const std::u16string& text);
std::u16string WideToUtf16(const std::wstring& text);

}  // namespace qor
