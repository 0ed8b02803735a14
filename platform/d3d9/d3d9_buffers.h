// Vertex and index buffers: plain memory the draw calls read from.
#pragma once
#include <cstdint>
#include <vector>

#include "d3d9_resource.h"

namespace d3d9 {

class VertexBuffer : public Resource<IDirect3DVertexBuffer9> {
 public:
  VertexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
  const uint8_t* data() const { return bytes_.data(); }
  UINT size() const { return UINT(bytes_.size()); }

 private:
  std::vector<uint8_t> bytes_;
  DWORD usage_, fvf_;
  D3DPOOL pool_;
};

class IndexBuffer : public Resource<IDirect3DIndexBuffer9> {
 public:
  IndexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
  const uint8_t* data() const { return bytes_.data(); }
  UINT size() const { return UINT(bytes_.size()); }
  D3DFORMAT format() const { return format_; }

 private:
  std::vector<uint8_t> bytes_;
  DWORD usage_;
  D3DFORMAT format_;
  D3DPOOL pool_;
};

// The device's CreateVertexBuffer and CreateIndexBuffer.
HRESULT createVertexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                           IDirect3DVertexBuffer9** buffer);
HRESULT createIndexBuffer(IDirect3DDevice9* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DIndexBuffer9** buffer);

}  // namespace d3d9
