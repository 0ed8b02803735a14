/*
 * Converts between UTF-16, wchar_t text and the ANSI code page. The two ANSI routines go by way of
 * wchar_t, the type the Windows calls take, and through a zeroed stack buffer. The helpers in qor
 * join and split surrogate pairs and set no length limit of their own.
 */
#include "StringConvert.h"

#include <windows.h>

namespace {

// Both conversions go through a buffer of this many units: 255 of text and
// the terminating NUL.
constexpr int kBufferUnits = 256;

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string ToNarrowString(const std::u16string& text) {
  if (text.empty()) return std::string();
  std::wstring wide = qor::Utf16ToWide(text);
  char buffer[kBufferUnits] = {};
  // One unit short of the buffer, so a longer text is cut at 255 bytes and
  // stays terminated.
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, buffer, kBufferUnits - 1, nullptr, nullptr);
  // Built from a C string, so the result ends at the first NUL.
  return std::string(buffer);
}

std::u16string ToWideString(const std::string& text) {
  if (text.empty()) return std::u16string();
  wchar_t buffer[kBufferUnits] = {};
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, buffer, kBufferUnits - 1);
  std::u16string result = qor::WideToUtf16(buffer);
  // Splitting pairs can lengthen the text: 200 characters above 0xFFFF become 400 units.
  if (result.size() > size_t(kBufferUnits - 1)) {
    size_t cut = kBufferUnits - 1;
    // A cut between the halves of a pair would leave a lone surrogate, so the whole pair goes and
    // 254 units remain.
    if (isLowSurrogate(result[cut]) && isHighSurrogate(result[cut - 1])) --cut;
    result.resize(cut);
  }
  return result;
}

namespace qor {

std::wstring Utf16ToWide(const std::u16string& text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      wide.push_back(wchar_t(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
      ++i;
    } else {
      wide.push_back(wchar_t(unit));
    }
  }
  return wide;
}

std::u16string WideToUtf16(const std::wstring& text) {
  std::u16string units;
  units.reserve(text.size());
  for (wchar_t character : text) {
    uint32_t value = uint32_t(character);
    if (value >= 0x10000 && value <= 0x10FFFF) {
      value -= 0x10000;
      units.push_back(char16_t(0xD800 + (value >> 10)));
      units.push_back(char16_t(0xDC00 + (value & 0x3FF)));
    } else if (value > 0x10FFFF) {
      // A negative wchar_t, large once unsigned, ends up here too.
      units.push_back(u'\uFFFD');
    } else {
      units.push_back(char16_t(value));
    }
  }
  return units;
}

}  // namespace qor
