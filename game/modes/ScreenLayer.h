// The title and result screens' GDI text layers: 640 x 480 A8R8G8B8
// textures, one that the text is copied into and its partner that is drawn.
#pragma once
#include <cstdint>

constexpr int kLayerWidth = 640;
constexpr int kLayerHeight = 480;
constexpr uint16_t kSystemCopyKind = 7;  // system memory, the GDI copy target
constexpr uint16_t kDrawKind = 5;        // the texture that is drawn
constexpr uint16_t kArgbFormat = 3;      // A8R8G8B8
