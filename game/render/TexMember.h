// One named texture: made from an image file (out of the PAK archive or a
// loose file) or created empty for text, with its kind and name.
#pragma once
#include <d3d9.h>

#include <cstdint>
#include <cstdio>

#include "RenderDevice.h"
#include "TextDC.h"

class TexMember {
 public:
  // Kinds 0 to 4 load an image (0: full mip chain, managed pool; 1: cube;
  // 2: given size, one level; 3: default pool; 4: system memory); 5 and 6
  // are empty default-pool textures (A8R8G8B8, A16B16G16R16F), 7 an empty
  // system-memory texture of the format selector's format.
  enum Kind : uint16_t {
    kImage = 0,
    kImageCube = 1,
    kImageSized = 2,
    kImageDefault = 3,
    kImageSystem = 4,
    kDrawTarget = 5,
    kDrawTargetFloat = 6,
    kSystemCopy = 7
  };
  static constexpr int kMaxPath = 143;
  // Image files larger than this are not read.
  static constexpr uint32_t kMaxImageBytes = 64u << 20;

  bool Initialize();
  // archive: the PAK archive's open file with the entry's offset and size,
  // or null to read directory + name. Format selector (kind 7): 0 unknown,
  // 1 A8, 2 R8G8B8, 3 A8R8G8B8, 4 X8R8G8B8. Usage selector: 0 none,
  // 1 dynamic, 2 render target.
  bool Create(RenderDevice* device, const char* name, const char* directory, uint32_t width, uint32_t height,
              uint16_t kind, uint16_t format, uint32_t usage, FILE* archive, uint32_t offset, uint32_t size);
  bool Terminate();
  // Binds the texture (or the cube texture) to the stage; with neither,
  // the stage keeps what it had.
  bool SetStage(RenderDevice* device, EffectSlot* effect, uint32_t stage);
  // Copies this member's textures into the destination's (UpdateTexture).
  // Refused for a source of kind 0, 1, 5 or 6.
  bool Update(RenderDevice* device, TexMember* destination);
  // Copies the surface into the top level (magenta becomes transparent
  // black, every other pixel opaque) and deletes the surface.
  bool CopyFromDC(TextDC* surface);

  IDirect3DTexture9* GetTexture() const { return m_texture; }
  IDirect3DCubeTexture9* GetCubeTexture() const { return m_cubeTexture; }
  uint16_t GetKind() const { return m_kind; }
  const char* GetName() const { return m_name; }

 private:
  bool LoadImage(IDirect3DDevice9* d3d, const char* name, const char* directory, uint32_t width, uint32_t height,
                 uint16_t kind, DWORD usage, FILE* archive, uint32_t offset, uint32_t size);

  IDirect3DTexture9* m_texture = nullptr;
  IDirect3DCubeTexture9* m_cubeTexture = nullptr;
  uint16_t m_kind = 0;
  char m_name[16] = {};
};
