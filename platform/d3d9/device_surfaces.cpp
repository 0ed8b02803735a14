// The back buffer as a surface, system-memory plain surfaces, and reading the
// back buffer back into one (GetRenderTargetData), which is how pixels of a
// frame are inspected before Present.
#include "d3d9_resource.h"
#include "device.h"

#include <cstring>
#include <vector>

namespace d3d9 {
namespace {

// Base of both surface kinds. It answers queries from a description fixed at construction and
// leaves locking, and any pixel storage, to the derived classes. GetRenderTargetData tells the two
// kinds apart by their dynamic type.
class Surface : public Resource<IDirect3DSurface9> {
 public:
  Surface(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, DWORD usage)
      : Resource(device, D3DRTYPE_SURFACE), m_desc{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, width,
                                                   height} {}

  // Only managed resources keep a priority; these surfaces never are.
  DWORD SetPriority(DWORD) override { return 0; }
  DWORD GetPriority() override { return 0; }

  // The out pointer is cleared even though the call fails, so a caller that ignores the result
  // does not use a stale value.
  HRESULT GetContainer(REFIID, void** container) override {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = m_desc;
    return D3D_OK;
  }
  HRESULT GetDC(HDC*) override { return D3DERR_INVALIDCALL; }
  HRESULT ReleaseDC(HDC) override { return D3DERR_INVALIDCALL; }

 protected:
  ~Surface() override = default;
  D3DSURFACE_DESC m_desc;
};

// The back buffer lives on the card and cannot be locked.
class BackBufferSurface : public Surface {
 public:
  using Surface::Surface;
  HRESULT LockRect(D3DLOCKED_RECT*, const RECT*, DWORD) override { return D3DERR_INVALIDCALL; }
  HRESULT UnlockRect() override { return D3DERR_INVALIDCALL; }
};

class MemorySurface : public Surface {
 public:
  // Four bytes a pixel regardless of format, which holds because CreateOffscreenPlainSurface
  // admits two 32-bit formats. The vector starts zeroed and is not resized later, so pointers
  // handed out by LockRect stay valid while the surface lives.
  MemorySurface(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool)
      : Surface(device, width, height, format, pool, 0), m_pixels(size_t(width) * height * 4) {}
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD) override {
    if (!locked || m_locked) return D3DERR_INVALIDCALL;
    LONG x = rect ? rect->left : 0, y = rect ? rect->top : 0;
    // Right and bottom are exclusive, so right == Width passes, while empty or inverted rectangles
    // fail. The test precedes m_locked = true, so a refused lock leaves the surface unlocked.
    if (rect && (rect->left < 0 || rect->top < 0 || rect->right > LONG(m_desc.Width) ||
                 rect->bottom > LONG(m_desc.Height) || rect->left >= rect->right || rect->top >= rect->bottom))
      return D3DERR_INVALIDCALL;
    locked->Pitch = INT(pitch());
    // Points at the rectangle's corner, while Pitch remains that of the whole surface. At width
    // 100, left 3 and top 2 give offset 2 * 400 + 3 * 4 = 812.
    locked->pBits = m_pixels.data() + size_t(y) * pitch() + size_t(x) * 4;
    m_locked = true;
    return D3D_OK;
  }
  HRESULT UnlockRect() override {
    if (!m_locked) return D3DERR_INVALIDCALL;
    m_locked = false;
    return D3D_OK;
  }
  UINT pitch() const { return m_desc.Width * 4; }
  uint8_t* pixels() { return m_pixels.data(); }

 private:
  std::vector<uint8_t> m_pixels;
  bool m_locked = false;
};

}  // namespace

// Makes a new object per call, holding no pixels, just the size and format m_state has at that
// moment.
HRESULT Device::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** backBuffer) {
  if (swapChain != 0 || index != 0 || !backBuffer) return D3DERR_INVALIDCALL;
  *backBuffer = new BackBufferSurface(this, m_state.width, m_state.height, m_state.parameters.BackBufferFormat,
                                      D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
  return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** renderTarget) {
  if (index != 0) return D3DERR_NOTFOUND;
  return GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, renderTarget);
}

HRESULT Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DSurface9** surface, HANDLE*) {
  // The size limit keeps a surface within 8192 * 8192 * 4 = 268435456 bytes.
  if (!surface || width == 0 || height == 0 || width > 8192 || height > 8192) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if ((format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) ||
      (pool != D3DPOOL_SYSTEMMEM && pool != D3DPOOL_SCRATCH))
    return D3DERR_INVALIDCALL;
  *surface = new MemorySurface(this, width, height, format, pool);
  return D3D_OK;
}

// The back buffer into a system-memory surface of the same size, rows top
// first, as Direct3D lays them out.
HRESULT Device::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destination) {
  // A null argument gives a null cast, so it is refused together with surfaces of the wrong kind.
  auto* source = dynamic_cast<BackBufferSurface*>(renderTarget);
  auto* target = dynamic_cast<MemorySurface*>(destination);
  if (!source || !target) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc;
  target->GetDesc(&desc);
  // The copy below takes its row count from m_state and its row length from the target, so the
  // sizes must agree.
  if (desc.Width != m_state.width || desc.Height != m_state.height || desc.Pool != D3DPOOL_SYSTEMMEM)
    return D3DERR_INVALIDCALL;
  std::vector<uint8_t> rows(size_t(m_state.width) * m_state.height * 4);
  m_state.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_state.framebuffer);
  // Rows of width * 4 bytes already meet this alignment, so OpenGL adds no padding and the output
  // fits rows exactly.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, GLsizei(m_state.width), GLsizei(m_state.height), GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  size_t pitch = target->pitch();
  // OpenGL returns the bottom row first, so rows are flipped: at height 480, y = 0 takes row 479
  // and y = 479 takes row 0.
  for (UINT y = 0; y < m_state.height; ++y)
    std::memcpy(target->pixels() + y * pitch, rows.data() + size_t(m_state.height - 1 - y) * pitch, pitch);
  return D3D_OK;
}

}  // namespace d3d9
