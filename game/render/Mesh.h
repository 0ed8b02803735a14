// One quad of the game: a vertex buffer of four vertices in one of seven
// vertex kinds, and parts that each own an index buffer.
#pragma once
#include <d3d9.h>

#include <cstdint>

#include "MathUtil.h"
#include "RenderDevice.h"

struct MeshPart {
  IDirect3DIndexBuffer9* indexBuffer;
  uint32_t indexCount;
  int32_t baseVertexIndex;
  uint32_t minVertexIndex;
  uint32_t startIndex;
  uint32_t primitiveCount;
};

// The kind-independent vertex a vertex buffer is filled from.
struct MeshVertex {
  float position[3];
  float normal[3];
  int32_t colour[4];  // r, g, b, a, each 0 to 255
  float uv[4][2];
};

class Mesh {
 public:
  static constexpr uint16_t kVertexKinds = 7;

  bool Initialize();
  bool Create(int32_t partCount);
  // A width x height quad centred on (cx, cy); index format 0 is 16-bit, 1
  // 32-bit, any other builds nothing. Usage 0 static, 1 dynamic; pool 0
  // default, 1 managed, 2 system memory.
  bool SetupQuad(RenderDevice* device, uint32_t width, uint32_t height, float cx, float cy, uint16_t kind,
                 uint16_t indexFormat, uint32_t usage, uint32_t pool);
  void SetStream(RenderDevice* device, uint16_t kind);
  void SetIndices(RenderDevice* device, int32_t part);
  // Primitive kinds: 0 strip, 1 list, 2 fan, 3 line strip, 4 line list.
  bool Draw(RenderDevice* device, EffectSlot* effect, uint16_t primitiveKind, int32_t part);
  bool Terminate();

  uint16_t GetDrawMode() const { return m_drawMode; }
  uint32_t GetStride() const { return m_stride; }
  uint32_t GetVertexCount() const { return m_vertexCount; }
  IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_vertexBuffer; }
  const MeshPart* GetPart(int32_t part) const;

  // The flexible vertex format and stride of a vertex kind (0 for others).
  static DWORD FvfOf(uint16_t kind);
  static uint32_t StrideOf(uint16_t kind);

 private:
  bool SetupVertices(IDirect3DDevice9* d3d, const MeshVertex* vertices, uint16_t kind, DWORD usage, D3DPOOL pool);
  bool SetupIndices(IDirect3DDevice9* d3d, uint16_t indexFormat, DWORD usage, D3DPOOL pool);

  IDirect3DVertexBuffer9* m_vertexBuffer = nullptr;
  uint32_t m_vertexCount = 0;
  uint32_t m_primitiveCount = 0;
  uint32_t m_startVertex = 0;
  MeshPart* m_parts = nullptr;
  uint32_t m_stride = 0;
  int32_t m_partCount = 0;
  uint16_t m_drawMode = 0;
};
