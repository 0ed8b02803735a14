// The image textures the scene manager loads, and the names that differ
// between the two language editions. Defined once per edition in
// SceneTexturesEdition.cpp, which each executable compiles with its setting.
#pragma once
#include <cstddef>
#include <cstdint>

struct SceneTexture {
  const char* name;
  uint32_t width;  // nominal size, handed to TexMgr::Add
  uint32_t height;
};

constexpr size_t kSceneTextureCount = 70;
// In load order.
extern const SceneTexture kSceneTextures[kSceneTextureCount];

// The edition's names of the suffixed textures, for the screens' lookups.
extern const char* const kTitleTextTexture;
extern const char* const kVersionTexture;
extern const char* const kRankTimeTexture;
extern const char* const kRankOrunaTexture;
extern const char* const kRankMirevaTexture;
extern const char* const kRankSealTextures[7];  // grades 1 to 7
extern const char* const kRankTextTextures[7];  // grades 1 to 7 ("rankTxt_7.tga" in both)
