// Textures and cube textures: every level is kept in memory in its Direct3D
// layout while it is written and uploaded to OpenGL when done. Textures that
// live on the card (managed and default pools) then let OpenGL keep the only
// copy and read it back when locked again.
#pragma once
// The Windows declarations first: they define APIENTRY as gl.h would.
#include "d3d9_resource.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace d3d9 {

struct DeviceState;

struct TextureLevel {
  UINT width = 0, height = 0;
  INT pitch = 0;
  std::vector<uint8_t> bytes;  // empty while OpenGL holds the only copy
  bool locked = false;
  bool dirty = true;       // bytes newer than OpenGL's copy
  bool allocated = false;  // OpenGL has storage for this level: uploads replace pixels only
};

// The levels of one 2D image (a texture, or one face of a cube texture).
struct LevelChain {
  std::vector<TextureLevel> levels;
};

// What textures of either kind share: description, storage, OpenGL name.
class TextureStore {
 public:
  // device: the state of the device whose OpenGL context holds the texture.
  TextureStore(DeviceState* device, GLenum target, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
               D3DPOOL pool, int faces);
  HRESULT lock(int face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
  HRESULT unlock(int face, UINT level);
  HRESULT describe(UINT level, D3DSURFACE_DESC* desc, D3DRESOURCETYPE type) const;
  // Copies every level of source (from the level of the same size on) into
  // this one, as UpdateTexture does.
  HRESULT updateFrom(const TextureStore& source);
  // The OpenGL texture, uploaded as needed; the caller has bound nothing.
  GLuint glName(GLenum target);
  void releaseGl();
  // Writes one A8R8G8B8 colour over a rectangle, whatever the pool.
  HRESULT fill(int face, UINT level, const RECT& rect, D3DCOLOR color);

  UINT levelCount() const { return UINT(m_faces[0].levels.size()); }
  D3DPOOL pool() const { return m_pool; }
  D3DFORMAT format() const { return m_format; }
  DWORD usage() const { return m_usage; }
  int faceCount() const { return int(m_faces.size()); }

 private:
  GLenum faceTarget(int face) const;
  // Uploads one level from `pixels` into the bound texture.
  void upload(int face, UINT level, const uint8_t* pixels);
  // Binds the OpenGL texture on the active unit, made on first use.
  void bindName();
  // Uploads a level if it changed and lets OpenGL keep the only copy where
  // it can; the texture is bound.
  void flushLevel(int face, UINT level);
  // The same in the device's context, the binding left as it was.
  void flushNow(int face, int level);
  // Reads a level that only OpenGL holds back into memory.
  bool restore(int face, UINT level);
  // Whether OpenGL's copy of this level gives back exactly the same bytes.
  bool exactOnCard(const TextureLevel& level) const;

  struct GlFormat {
    GLint internalFormat;
    GLenum format, type;
  };
  GlFormat glFormat() const;

  std::vector<LevelChain> m_faces;
  DeviceState* m_device;
  // X8R8G8B8 kept as RGBA with its alpha read as 1, where the driver can:
  // the bytes then go in and come back unchanged.
  bool m_opaqueRgba = false;
  GLenum m_target;
  DWORD m_usage;
  D3DFORMAT m_format;
  D3DPOOL m_pool;
  GLuint m_name = 0;
};

class Texture : public Resource<IDirect3DTexture9> {
 public:
  Texture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
  ~Texture() override;
  DWORD SetLOD(DWORD lod) override;
  DWORD GetLOD() override { return 0; }
  DWORD GetLevelCount() override { return m_store.levelCount(); }
  HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE) override { return D3D_OK; }
  D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override { return D3DTEXF_LINEAR; }
  void GenerateMipSubLevels() override {}
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
  HRESULT AddDirtyRect(const RECT*) override { return D3D_OK; }
  TextureStore& store() { return m_store; }

 private:
  TextureStore m_store;
};

class CubeTexture : public Resource<IDirect3DCubeTexture9> {
 public:
  CubeTexture(IDirect3DDevice9* device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);
  ~CubeTexture() override;
  DWORD SetLOD(DWORD) override { return 0; }
  DWORD GetLOD() override { return 0; }
  DWORD GetLevelCount() override { return m_store.levelCount(); }
  HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE) override { return D3D_OK; }
  D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override { return D3DTEXF_LINEAR; }
  void GenerateMipSubLevels() override {}
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES, UINT, IDirect3DSurface9** surface) override;
  HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override;
  HRESULT AddDirtyRect(D3DCUBEMAP_FACES, const RECT*) override { return D3D_OK; }
  TextureStore& store() { return m_store; }

 private:
  TextureStore m_store;
};

// The device's CreateTexture, CreateCubeTexture and UpdateTexture.
HRESULT createTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                      D3DPOOL pool, IDirect3DTexture9** texture);
HRESULT createCubeTexture(IDirect3DDevice9* device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DCubeTexture9** texture);
HRESULT updateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination);
// Fills a rectangle of a surface from GetSurfaceLevel with one colour (the
// device's ColorFill); null rect is the whole surface.
HRESULT colorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color);

// For the draw calls: the store behind a texture made here, or null.
TextureStore* storeOf(IDirect3DBaseTexture9* texture);
// GL_TEXTURE_2D or GL_TEXTURE_CUBE_MAP for a texture made here.
GLenum glTargetOf(IDirect3DBaseTexture9* texture);

}  // namespace d3d9
