// A texture request: name, size, creation flag and pixel format. The library
// stores and copies these; a renderer reads them.
#pragma once
#include <cstdint>
#include <string>

#include "QorApi.h"

namespace qor {

// The fixed underlying type keeps the enum at 32 bits.
enum TEX_FLAG : uint32_t {
  TEX_FLAG_NONE = 0,
  TEX_FLAG_RENDER_TARGET = 1,
  TEX_FLAG_DYNAMIC = 2,
};

enum TEX_FMT : uint32_t {
  TEX_FMT_DEFAULT = 0,
  TEX_FMT_A8R8G8B8 = 1,
  TEX_FMT_X8R8G8B8 = 2,
  TEX_FMT_R5G6B5 = 3,
  TEX_FMT_A4R4G4B4 = 4,
};

// Public fields with no checks between them. No constructor takes mipLevels or usage, so a value
// other than 0 must be assigned afterwards.
struct QOR_API TextureFormat {
  std::wstring name;
  uint32_t width;
  uint32_t height;
  uint32_t mipLevels;
  uint32_t usage;
  bool mipmap;
  bool filter;
  TEX_FLAG flag;
  TEX_FMT format;

  TextureFormat();
  explicit TextureFormat(const std::wstring& name);
  TextureFormat(const std::wstring& name, bool mipmap, bool filter);
  // The enum type picks between this overload and the TEX_FLAG one; a plain integer converts to
  // neither, so callers name an enumerator.
  TextureFormat(const std::wstring& name, const TEX_FMT& format);
  TextureFormat(const std::wstring& name, const TEX_FMT& format, bool mipmap, bool filter);
  TextureFormat(const std::wstring& name, const TEX_FLAG& flag);
  // The only constructor that takes a size; the other named ones leave it 0 by 0.
  TextureFormat(const std::wstring& name, const TEX_FLAG& flag, uint32_t width, uint32_t height);
  TextureFormat(const TextureFormat& other);
  ~TextureFormat();
  TextureFormat& operator=(const TextureFormat& other);
};

}  // namespace qor
