// WideCharToMultiByte and MultiByteToWideChar over iconv, one character at a
// time so that truncation never splits a character.
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <iconv.h>
#include <string>

namespace {

// Converts text between wide characters and a code page. Both directions resolve the code page,
// open a Converter for that one call, and feed an Output that either stores whole characters or,
// at capacity zero, only counts them. Input that cannot be converted is replaced and the
// conversion goes on. Arguments that make no sense, an unknown code page and a full buffer all
// give 0.
constexpr UINT kAnsiCodePage = 1252;
constexpr char kDefaultChar = '?';
constexpr wchar_t kReplacementChar = 0xFFFD;

UINT resolve(UINT codePage) {
  return (codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP) ? kAnsiCodePage : codePage;
}

// Expects a resolved code page: 1251 gives "WINDOWS-1251" and 437 gives "CP437". A name iconv does
// not know makes iconv_open fail, and the caller then returns 0.
std::string iconvName(UINT codePage) {
  if (codePage == CP_UTF8) return "UTF-8";
  if (codePage >= 1250 && codePage <= 1258) return "WINDOWS-" + std::to_string(codePage);
  return "CP" + std::to_string(codePage);
}

// One iconv descriptor for the length of one call.
struct Converter {
  // Owned by this object and closed in its destructor, so a copy would close it twice.
  iconv_t handle;
  Converter(const std::string& to, const std::string& from) : handle(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(handle);
  }
  bool ok() const { return handle != iconv_t(-1); }
};

// Copies whole characters into a caller's buffer of `capacity` units.
template <typename Unit>
struct Output {
  Unit* buffer;
  int capacity;
  int used = 0;
  bool overflow = false;
  void put(const Unit* units, int count) {
    // Measuring mode: the buffer is not touched and may be null.
    if (capacity == 0) {
      used += count;
      return;
    }
    // Overflow sticks, so a shorter character cannot slip in after one that was dropped. With
    // capacity 4, two 3-byte characters store the first, then 3 + 3 > 4 sets the flag and the
    // result is 0, though the first three bytes stay in the buffer.
    if (overflow || used + count > capacity) {
      overflow = true;
      return;
    }
    std::memcpy(buffer + used, units, sizeof(Unit) * size_t(count));
    used += count;
  }
  int result() const { return overflow ? 0 : used; }
};

}  // namespace

UINT GetACP(void) { return kAnsiCodePage; }

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wideText, int wideCount, LPSTR multiByteText, int multiByteCount,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  if (wideText == nullptr || wideCount == 0 || wideCount < -1 || multiByteCount < 0) return 0;
  if (multiByteCount > 0 && multiByteText == nullptr) return 0;
  codePage = resolve(codePage);
  Converter converter(iconvName(codePage), "WCHAR_T");
  if (!converter.ok()) return 0;
  // A count of -1 includes the terminator in the conversion and in the result; an explicit count
  // adds none.
  size_t count = wideCount < 0 ? std::wcslen(wideText) + 1 : size_t(wideCount);
  Output<char> out{multiByteText, multiByteCount};
  bool usedDefault = false;
  for (size_t i = 0; i < count; ++i) {
    wchar_t character = wideText[i];
    char bytes[16];
    char* in = reinterpret_cast<char*>(&character);
    size_t inLeft = sizeof character;
    char* next = bytes;
    size_t outLeft = sizeof bytes;
    if (iconv(converter.handle, &in, &inLeft, &next, &outLeft) == size_t(-1)) {
      // Puts the descriptor back in its initial state, so the failed character does not affect the
      // next.
      iconv(converter.handle, nullptr, nullptr, nullptr, nullptr);
      if (codePage == CP_UTF8) {
        // Lone surrogates and values past U+10FFFF: the replacement character.
        const char replacement[] = "\xEF\xBF\xBD";
        out.put(replacement, 3);
      } else {
        // Only the first byte of the caller's default is used. The UTF-8 branch above does not set
        // the flag, so usedDefaultChar reads FALSE there.
        char fallback = defaultChar ? *defaultChar : kDefaultChar;
        out.put(&fallback, 1);
        usedDefault = true;
      }
      continue;
    }
    out.put(bytes, int(next - bytes));
  }
  if (usedDefaultChar) *usedDefaultChar = usedDefault ? TRUE : FALSE;
  return out.result();
}

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR multiByteText, int multiByteCount, LPWSTR wideText,
                        int wideCount) {
  if (multiByteText == nullptr || multiByteCount == 0 || multiByteCount < -1 || wideCount < 0) return 0;
  if (wideCount > 0 && wideText == nullptr) return 0;
  codePage = resolve(codePage);
  Converter converter("WCHAR_T", iconvName(codePage));
  if (!converter.ok()) return 0;
  size_t count = multiByteCount < 0 ? std::strlen(multiByteText) + 1 : size_t(multiByteCount);
  Output<wchar_t> out{wideText, wideCount};
  char* in = const_cast<char*>(multiByteText);
  size_t inLeft = count;
  while (inLeft > 0) {
    // An output room of one character makes iconv stop after each one.
    wchar_t character;
    char* next = reinterpret_cast<char*>(&character);
    size_t outLeft = sizeof character;
    size_t done = iconv(converter.handle, &in, &inLeft, &next, &outLeft);
    // Tested before the return value: with more input waiting, iconv reports an error for lack of
    // room even though it has just delivered a character.
    if (outLeft == 0) {
      out.put(&character, 1);
      continue;
    }
    if (done != size_t(-1)) break;
    // Bad or cut-off input costs one byte, then decoding resumes: the UTF-8 bytes 41 FF 42 give A,
    // U+FFFD, B. In other code pages the byte's own value is used, so a refused 0x81 becomes
    // U+0081.
    if (errno == EILSEQ || errno == EINVAL) {
      iconv(converter.handle, nullptr, nullptr, nullptr, nullptr);
      wchar_t fallback = codePage == CP_UTF8 ? kReplacementChar : wchar_t(static_cast<unsigned char>(*in));
      out.put(&fallback, 1);
      ++in;
      --inLeft;
      continue;
    }
    break;
  }
  return out.result();
}
