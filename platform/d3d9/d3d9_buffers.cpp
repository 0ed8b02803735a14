/*
 * Keeps vertex and index buffers as zero-filled byte vectors in ordinary memory. The create
 * functions check the arguments and hand out a new buffer; Lock then returns a pointer straight
 * into its vector, so writes take effect at once and Unlock has nothing to copy. Both kinds share
 * the same range check and the same pool and usage rules.
 */
#include "d3d9_buffers.h"

#include <new>

namespace d3d9 {

namespace {
// Larger buffers are refused rather than allocated.
constexpr UINT kMaxBufferBytes = 64u << 20;

bool ValidPoolAndUsage(D3DPOOL pool, DWORD usage) {
  if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM) return false;
  // Direct3D refuses dynamic buffers in the managed pool.
  return !(pool == D3DPOOL_MANAGED && (usage & D3DUSAGE_DYNAMIC));
}

// A size of zero skips the length test and yields a pointer from offset onwards. Otherwise the
// range must fit: in a 100-byte buffer, offset 60 with size 50 fails because only 40 bytes remain.
// Testing the remainder avoids overflow in offset + size.
HRESULT LockRange(std::vector<uint8_t>& bytes, UINT offset, UINT size, void** data) {
  if (!data) return D3DERR_INVALIDCALL;
  *data = nullptr;
  if (offset > bytes.size() || (size != 0 && size > bytes.size() - offset)) return D3DERR_INVALIDCALL;
  *data = bytes.data() + offset;
  return D3D_OK;
}
}  // namespace

VertexBuffer::VertexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : Resource(device, D3DRTYPE_VERTEXBUFFER), m_bytes(length, 0), m_usage(usage), m_fvf(fvf), m_pool(pool) {}

// The lock flags are ignored, so a discarding lock still sees the old contents. The vector is not
// resized after construction, which keeps the pointer valid while the buffer lives.
HRESULT VertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD) {
  return LockRange(m_bytes, offset, size, data);
}

HRESULT VertexBuffer::Unlock() { return D3D_OK; }

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, m_usage, m_pool, size(), m_fvf};
  return D3D_OK;
}

IndexBuffer::IndexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : Resource(device, D3DRTYPE_INDEXBUFFER), m_bytes(length, 0), m_usage(usage), m_format(format), m_pool(pool) {}

HRESULT IndexBuffer::Lock(UINT offset, UINT size, void** data, DWORD) { return LockRange(m_bytes, offset, size, data); }

HRESULT IndexBuffer::Unlock() { return D3D_OK; }

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = {m_format, D3DRTYPE_INDEXBUFFER, m_usage, m_pool, size()};
  return D3D_OK;
}

HRESULT createVertexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                           IDirect3DVertexBuffer9** buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  // The output is already null here, so a refused call leaves no stale pointer with the caller.
  if (length == 0 || length > kMaxBufferBytes || !ValidPoolAndUsage(pool, usage)) return D3DERR_INVALIDCALL;
  auto* vb = new (std::nothrow) VertexBuffer(device, length, usage, fvf, pool);
  if (!vb) return E_OUTOFMEMORY;
  *buffer = vb;
  return D3D_OK;
}

HRESULT createIndexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DIndexBuffer9** buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  // Indexed drawing derives the index width from this format, 4 bytes for INDEX32 and 2 otherwise,
  // so no other format may get in.
  if (length == 0 || length > kMaxBufferBytes || !ValidPoolAndUsage(pool, usage) ||
      (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
    return D3DERR_INVALIDCALL;
  auto* ib = new (std::nothrow) IndexBuffer(device, length, usage, format, pool);
  if (!ib) return E_OUTOFMEMORY;
  *buffer = ib;
  return D3D_OK;
}

}  // namespace d3d9
