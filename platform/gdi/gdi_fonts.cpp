// Fonts: face names resolve through fontconfig to font files, and FreeType
// faces are cached per file and height, so a font made and deleted on every
// call costs only a map lookup.
#include "gdi_fontface.h"
#include "gdi_state.h"
#include "stderr_line.h"

#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstring>
#include <strings.h>
#include <map>
#include <new>
#include <tuple>

namespace gdi {

namespace {

// Windows face names and the metric-compatible families that stand in for them.
struct FaceAlias {
  const char* windowsName;
  const char* family;
};
constexpr FaceAlias kFaceAliases[] = {
    {"Arial", "Liberation Sans"},
    {"MS Gothic", "IPAGothic"},
};
// CreateFontA's height 0 picks a default size.
constexpr int kDefaultCellHeight = 16;
// Heights beyond this are clamped: nobody draws glyphs taller than a screen.
constexpr int kMaxHeight = 2048;

struct FontFile {
  std::string path;
  int index = 0;
  bool found = false;
};

struct FontCache {
  FT_Library library = nullptr;
  bool libraryFailed = false;
  // A configuration of our own, freed with the cache, rather than
  // fontconfig's process-wide one, which is never freed.
  FcConfig* config = nullptr;
  bool configFailed = false;
  std::map<std::string, FontFile> files;                                         // by face name
  std::map<std::tuple<std::string, int, int>, std::unique_ptr<FontFace>> faces;  // path, index, height
  ~FontCache();
};

FontCache& cache() {
  static FontCache c;
  return c;
}

FontFile resolve(FcConfig* config, const std::string& faceName) {
  std::string family = faceName;
  for (const FaceAlias& alias : kFaceAliases)
    if (strcasecmp(alias.windowsName, faceName.c_str()) == 0) family = alias.family;

  FontFile file;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return file;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return file;
  FcChar8* path = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
    file.path = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) file.index = index;
    file.found = true;
  }
  FcPatternDestroy(match);
  return file;
}

}  // namespace

FontCache::~FontCache() {
  faces.clear();
  if (library) FT_Done_FreeType(library);
  if (config) FcConfigDestroy(config);
}

namespace {

// Sizes the face the way GDI reads a height: positive is the cell height
// (the font's Windows ascent plus descent), negative the em height.
bool applyHeight(FontFace& f, int height) {
  FT_Face face = f.face;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  double cellUnits = 0, ascentUnits = 0;
  if (os2 && os2->version != 0xFFFFu && os2->usWinAscent + os2->usWinDescent > 0) {
    cellUnits = double(os2->usWinAscent) + os2->usWinDescent;
    ascentUnits = os2->usWinAscent;
  } else {
    cellUnits = double(face->ascender) - face->descender;
    ascentUnits = face->ascender;
  }
  double unitsPerEm = face->units_per_EM ? face->units_per_EM : cellUnits;
  if (cellUnits <= 0 || unitsPerEm <= 0) return false;

  int ppem = 0;
  if (height > 0) {
    ppem = int(std::lround(height * unitsPerEm / cellUnits));
    f.ascent = int(std::lround(height * ascentUnits / cellUnits));
    f.cellHeight = height;
  } else {
    ppem = -height;
    f.ascent = int(std::lround(ppem * ascentUnits / unitsPerEm));
    f.cellHeight = int(std::lround(ppem * cellUnits / unitsPerEm));
  }
  if (ppem < 1) ppem = 1;
  if (FT_IS_SCALABLE(face)) return FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem)) == 0;
  // A bitmap-only font offers fixed sizes: take the nearest one.
  if (face->num_fixed_sizes <= 0) return false;
  int best = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i)
    if (std::abs(face->available_sizes[i].height - ppem) < std::abs(face->available_sizes[best].height - ppem))
      best = i;
  return FT_Select_Size(face, best) == 0;
}

}  // namespace

FontFace* findFontFace(const std::string& faceName, int height) {
  FontCache& c = cache();
  if (!c.library && !c.libraryFailed && FT_Init_FreeType(&c.library) != 0) {
    c.library = nullptr;
    c.libraryFailed = true;
    platform::say("gdi: FreeType could not be started; text is not drawn");
  }
  if (!c.library) return nullptr;

  if (!c.config && !c.configFailed) {
    c.config = FcInitLoadConfigAndFonts();
    c.configFailed = c.config == nullptr;
    if (c.configFailed) platform::say("gdi: fontconfig could not be started; text is not drawn");
  }
  if (!c.config) return nullptr;

  auto fileIt = c.files.find(faceName);
  if (fileIt == c.files.end()) {
    fileIt = c.files.emplace(faceName, resolve(c.config, faceName)).first;
    if (!fileIt->second.found)
      platform::say("gdi: no font file found for face \"%s\"; its text is not drawn", faceName.c_str());
  }
  const FontFile& file = fileIt->second;
  if (!file.found) return nullptr;

  if (height == 0) height = kDefaultCellHeight;
  if (height > kMaxHeight) height = kMaxHeight;
  if (height < -kMaxHeight) height = -kMaxHeight;
  auto key = std::make_tuple(file.path, file.index, height);
  auto faceIt = c.faces.find(key);
  if (faceIt != c.faces.end()) return faceIt->second.get();

  auto f = std::make_unique<FontFace>();
  if (FT_New_Face(c.library, file.path.c_str(), file.index, &f->face) != 0) f->face = nullptr;
  if (f->face && !applyHeight(*f, height)) {
    FT_Done_Face(f->face);
    f->face = nullptr;
  }
  FontFace* result = f->face ? f.get() : nullptr;
  // A failure is cached too, so it is reported and tried only once.
  c.faces.emplace(key, result ? std::move(f) : nullptr);
  return result;
}

}  // namespace gdi

using namespace gdi;

HFONT CreateFontA(int height, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD quality, DWORD,
                  LPCSTR faceName) {
  std::lock_guard<std::recursive_mutex> guard(state().lock);
  auto* font = new (std::nothrow) Font();
  if (!font) return nullptr;
  font->height = height;
  font->monochrome = quality == NONANTIALIASED_QUALITY;
  font->faceName = faceName ? std::string(faceName, strnlen(faceName, 31)) : std::string();
  font->face = findFontFace(font->faceName.empty() ? "Arial" : font->faceName, height);
  registerObject(font);
  return reinterpret_cast<HFONT>(font);
}
