/*
 * Builds texture requests by chained constructors: the default one gives every field a value, and
 * those taking a name delegate to it, directly or through one another, then overwrite what they
 * were given. A field not passed keeps its default, such as true for mipmap and filter.
 */
#include "TextureFormat.h"

namespace qor {

TextureFormat::TextureFormat()
    : width(0),
      height(0),
      mipLevels(0),
      usage(0),
      mipmap(true),
      filter(true),
      flag(TEX_FLAG_NONE),
      format(TEX_FMT_DEFAULT) {}

TextureFormat::TextureFormat(const std::wstring& n) : TextureFormat() { name = n; }

TextureFormat::TextureFormat(const std::wstring& n, bool mip, bool filt) : TextureFormat(n) {
  mipmap = mip;
  filter = filt;
}

TextureFormat::TextureFormat(const std::wstring& n, const TEX_FMT& fmt) : TextureFormat(n) { format = fmt; }

TextureFormat::TextureFormat(const std::wstring& n, const TEX_FMT& fmt, bool mip, bool filt)
    : TextureFormat(n, mip, filt) {
  // Set in the body because a delegating constructor cannot also have member initialisers.
  format = fmt;
}

TextureFormat::TextureFormat(const std::wstring& n, const TEX_FLAG& f) : TextureFormat(n) { flag = f; }

TextureFormat::TextureFormat(const std::wstring& n, const TEX_FLAG& f, uint32_t w, uint32_t h) : TextureFormat(n, f) {
  width = w;
  height = h;
}

TextureFormat::TextureFormat(const TextureFormat& other) = default;
TextureFormat::~TextureFormat() {}
TextureFormat& TextureFormat::operator=(const TextureFormat& other) = default;

}  // namespace qor
