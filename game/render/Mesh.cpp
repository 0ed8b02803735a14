/*
 * Builds a four-vertex quad in Direct3D 9 buffers and draws it. SetupQuad computes the corners as
 * generic vertices, SetupVertices packs them into the layout that kKinds gives for the chosen
 * kind, and SetupIndices fills part 0. The draw mode they leave, 1 for vertices alone and 2 once
 * indices exist, decides which call Draw makes. Create must run before SetupQuad for the indices
 * to have a part, and SetStream and SetIndices bind the buffers before Draw.
 */
#include "Mesh.h"

#include <cstring>
#include <new>

#include "Log.h"
#include "RenderAccess.h"

namespace {

// The stride has to equal the bytes Pack writes for the kind. Kind 6 takes 12 for the position, 12
// for the normal and 4 x 8 for the coordinate pairs, 56 in all.
struct VertexKind {
  DWORD fvf;
  uint32_t stride;
  bool normal, colour, rhw;
  int pairs;
};

// Kinds 5 and 6 store four coordinate pairs while their format names three.
constexpr VertexKind kKinds[Mesh::kVertexKinds] = {
    {D3DFVF_XYZ | D3DFVF_TEX1, 20, false, false, false, 1},
    {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32, true, false, false, 1},
    {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32, true, false, false, 1},
    {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24, false, true, false, 1},
    {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20, false, true, true, 0},
    {D3DFVF_XYZ | D3DFVF_TEX3, 44, false, false, false, 4},
    {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX3, 56, true, false, false, 4},
};

constexpr D3DPRIMITIVETYPE kPrimitives[5] = {D3DPT_TRIANGLESTRIP, D3DPT_TRIANGLELIST, D3DPT_TRIANGLEFAN,
                                             D3DPT_LINESTRIP, D3DPT_LINELIST};

uint8_t* PutFloats(uint8_t* at, const float* values, int n) {
  std::memcpy(at, values, size_t(n) * sizeof(float));
  return at + n * sizeof(float);
}

// Writes one vertex in the kind's layout.
void Pack(uint8_t* at, const MeshVertex& v, const VertexKind& kind) {
  at = PutFloats(at, v.position, 3);
  if (kind.rhw) {
    float rhw = 0.0f;
    at = PutFloats(at, &rhw, 1);
  }
  if (kind.normal) at = PutFloats(at, v.normal, 3);
  if (kind.colour) {
    // Direct3D packs a colour as ARGB from the high byte down: 255, 255, 255 with alpha 128 gives
    // 0x80FFFFFF. The masks keep an out-of-range channel from spilling into its neighbours.
    uint32_t c = (uint32_t(v.colour[3] & 0xFF) << 24) | (uint32_t(v.colour[0] & 0xFF) << 16) |
                 (uint32_t(v.colour[1] & 0xFF) << 8) | uint32_t(v.colour[2] & 0xFF);
    std::memcpy(at, &c, 4);
    at += 4;
  }
  for (int p = 0; p < kind.pairs; ++p) at = PutFloats(at, v.uv[p], 2);
}

bool BufferArguments(uint32_t usage, uint32_t pool, DWORD& d3dUsage, D3DPOOL& d3dPool) {
  if (usage > 1 || pool > 2) return false;
  d3dUsage = usage == 1 ? D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY : D3DUSAGE_WRITEONLY;
  d3dPool = pool == 0 ? D3DPOOL_DEFAULT : pool == 1 ? D3DPOOL_MANAGED : D3DPOOL_SYSTEMMEM;
  return true;
}

}  // namespace

DWORD Mesh::FvfOf(uint16_t kind) { return kind < kVertexKinds ? kKinds[kind].fvf : 0; }

uint32_t Mesh::StrideOf(uint16_t kind) { return kind < kVertexKinds ? kKinds[kind].stride : 0; }

// Clears the fields and releases nothing, so a mesh that already holds buffers has to go through
// Terminate instead.
bool Mesh::Initialize() {
  m_vertexBuffer = nullptr;
  m_vertexCount = m_primitiveCount = m_startVertex = 0;
  m_parts = nullptr;
  m_stride = 0;
  m_partCount = 0;
  m_drawMode = 0;
  return true;
}

bool Mesh::Create(int32_t partCount) {
  m_partCount = partCount;
  // The trailing () zeroes the parts, so SetupIndices and Terminate can test indexBuffer before
  // releasing it. A zero or negative count takes the failure path below.
  m_parts = partCount > 0 ? new (std::nothrow) MeshPart[size_t(partCount)]() : nullptr;
  if (!m_parts) {
    m_partCount = 0;
    Log(0, "Mesh::can not create index buffer.");
    return false;
  }
  return true;
}

const MeshPart* Mesh::GetPart(int32_t part) const {
  return m_parts && part >= 0 && part < m_partCount ? &m_parts[part] : nullptr;
}

bool Mesh::SetupQuad(RenderDevice* device, uint32_t width, uint32_t height, float cx, float cy, uint16_t kind,
                     uint16_t indexFormat, uint32_t usage, uint32_t pool) {
  // Halved as integers: an odd size loses one unit.
  float hw = float(width >> 1), hh = float(height >> 1);
  MeshVertex vertices[4] = {};
  // Strip order, seen with x to the right and y up: lower left, lower right, upper left, upper
  // right. The first triangle then runs counterclockwise, which the D3DCULL_CW state set by
  // RenderDevice::Initialize leaves visible.
  const float corners[4][4] = {
      {cx - hw, cy - hh, 0, 1}, {cx + hw, cy - hh, 1, 1}, {cx - hw, cy + hh, 0, 0}, {cx + hw, cy + hh, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    vertices[i].position[0] = corners[i][0];
    vertices[i].position[1] = corners[i][1];
    vertices[i].colour[0] = vertices[i].colour[1] = vertices[i].colour[2] = 255;
    vertices[i].colour[3] = 128;
    vertices[i].uv[0][0] = corners[i][2];
    vertices[i].uv[0][1] = corners[i][3];
  }
  if (indexFormat > 1) return true;

  IDirect3DDevice9* d3d = D3DDeviceOf(device);
  DWORD d3dUsage = 0;
  D3DPOOL d3dPool = D3DPOOL_DEFAULT;
  if (!d3d || kind >= kVertexKinds || !BufferArguments(usage, pool, d3dUsage, d3dPool)) return false;
  if (!SetupVertices(d3d, vertices, kind, d3dUsage, d3dPool)) return false;
  // Missing indices are only logged: if Create made no part, the vertices stay and SetupQuad still
  // succeeds.
  if (SetupIndices(d3d, indexFormat, d3dUsage, d3dPool)) {
    m_drawMode = 2;
  } else {
    Log(0, "Mesh::can not create index buffer.");
  }
  return true;
}

bool Mesh::SetupVertices(IDirect3DDevice9* d3d, const MeshVertex* vertices, uint16_t kind, DWORD usage, D3DPOOL pool) {
  const VertexKind& k = kKinds[kind];
  m_vertexCount = m_primitiveCount = m_startVertex = 0;
  IDirect3DVertexBuffer9* buffer = nullptr;
  if (FAILED(d3d->CreateVertexBuffer(4 * k.stride, usage, k.fvf, pool, &buffer, nullptr)) || !buffer) return false;
  void* data = nullptr;
  if (FAILED(buffer->Lock(0, 0, &data, 0)) || !data) {
    buffer->Release();
    return false;
  }
  for (int i = 0; i < 4; ++i) Pack(static_cast<uint8_t*>(data) + i * k.stride, vertices[i], k);
  buffer->Unlock();
  // The old buffer goes only now that the new one is filled, so a failed create or lock leaves it
  // in place.
  if (m_vertexBuffer) m_vertexBuffer->Release();
  m_vertexBuffer = buffer;
  m_primitiveCount = 0;
  m_vertexCount = 4;
  m_stride = k.stride;
  if (m_drawMode != 2) m_drawMode = 1;
  return true;
}

bool Mesh::SetupIndices(IDirect3DDevice9* d3d, uint16_t indexFormat, DWORD usage, D3DPOOL pool) {
  if (!m_parts || m_partCount < 1) return false;
  MeshPart& part = m_parts[0];
  if (part.indexBuffer) part.indexBuffer->Release();
  // Cleared right after the release, so an early return below leaves no dangling pointer for
  // Terminate to release again.
  part = MeshPart{};
  IDirect3DIndexBuffer9* buffer = nullptr;
  D3DFORMAT format = indexFormat == 0 ? D3DFMT_INDEX16 : D3DFMT_INDEX32;
  // 16 bytes hold four 32-bit indices; the 16-bit format fills just the first 8.
  if (FAILED(d3d->CreateIndexBuffer(16, usage, format, pool, &buffer, nullptr)) || !buffer) return false;
  void* data = nullptr;
  if (FAILED(buffer->Lock(0, 0, &data, 0)) || !data) {
    buffer->Release();
    return false;
  }
  for (uint32_t i = 0; i < 4; ++i) {
    if (indexFormat == 0) {
      uint16_t v = uint16_t(i);
      std::memcpy(static_cast<uint8_t*>(data) + i * 2, &v, 2);
    } else {
      std::memcpy(static_cast<uint8_t*>(data) + i * 4, &i, 4);
    }
  }
  buffer->Unlock();
  part.indexBuffer = buffer;
  part.indexCount = 4;
  // Four indices make two triangles when drawn as a strip or a fan, kinds 0 and 2 of Draw.
  part.primitiveCount = 2;
  return true;
}

void Mesh::SetStream(RenderDevice* device, uint16_t kind) {
  IDirect3DDevice9* d3d = D3DDeviceOf(device);
  if (!d3d) return;
  if (kind < kVertexKinds) d3d->SetFVF(kKinds[kind].fvf);
  // The stride is that of the last SetupVertices while the format comes from the argument, so both
  // have to belong to the same kind.
  d3d->SetStreamSource(0, m_vertexBuffer, 0, m_stride);
}

void Mesh::SetIndices(RenderDevice* device, int32_t part) {
  IDirect3DDevice9* d3d = D3DDeviceOf(device);
  const MeshPart* p = GetPart(part);
  if (d3d && p) d3d->SetIndices(p->indexBuffer);
}

// The result is true on every path, so it does not tell whether anything was drawn.
bool Mesh::Draw(RenderDevice* device, EffectSlot*, uint16_t primitiveKind, int32_t part) {
  IDirect3DDevice9* d3d = D3DDeviceOf(device);
  if (!d3d || primitiveKind >= 5) return true;
  D3DPRIMITIVETYPE type = kPrimitives[primitiveKind];
  if (m_drawMode == 2) {
    if (const MeshPart* p = GetPart(part))
      d3d->DrawIndexedPrimitive(type, p->baseVertexIndex, p->minVertexIndex, m_vertexCount, p->startIndex,
                                p->primitiveCount);
  } else if (m_drawMode == 1) {
    d3d->DrawPrimitive(type, m_startVertex, m_primitiveCount);
  }
  return true;
}

bool Mesh::Terminate() {
  for (int32_t i = 0; m_parts && i < m_partCount; ++i)
    if (m_parts[i].indexBuffer) m_parts[i].indexBuffer->Release();
  delete[] m_parts;
  if (m_vertexBuffer) m_vertexBuffer->Release();
  return Initialize();
}
