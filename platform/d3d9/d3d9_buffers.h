// Vertex and index buffers: plain memory the draw calls read from.
#pragma once
#include <cstdint>
#include <vector>

#include "d3d9_resource.h"

namespace d3d9 {

// The bytes have no layout of their own: a draw interprets them by the device's current vertex
// format, stream offset and stride.
class VertexBuffer : public Resource<IDirect3DVertexBuffer9> {
 public:
  VertexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
  // Draws read through this pointer after checking each vertex against size().
  const uint8_t* data() const { return m_bytes.data(); }
  // The cast is lossless for buffers from createVertexBuffer, which limits the length to 64 MB.
  UINT size() const { return UINT(m_bytes.size()); }

 private:
  std::vector<uint8_t> m_bytes;
  // Kept for GetDesc alone; drawing uses the vertex format set on the device, not this one.
  DWORD m_usage, m_fvf;
  D3DPOOL m_pool;
};

class IndexBuffer : public Resource<IDirect3DIndexBuffer9> {
 public:
  IndexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
  const uint8_t* data() const { return m_bytes.data(); }
  UINT size() const { return UINT(m_bytes.size()); }
  // Decides how many bytes DrawIndexedPrimitive reads for each index.
  D3DFORMAT format() const { return m_format; }

 private:
  std::vector<uint8_t> m_bytes;
  DWORD m_usage;
  D3DFORMAT m_format;
  D3DPOOL m_pool;
};

// The device's CreateVertexBuffer and CreateIndexBuffer.
HRESULT createVertexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                           IDirect3DVertexBuffer9** buffer);
// Unlike the vertex version, this also refuses formats other than 16-bit and 32-bit indices.
HRESULT createIndexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DIndexBuffer9** buffer);

}  // namespace d3d9
