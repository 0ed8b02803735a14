// DrawPrimitive and DrawIndexedPrimitive: the vertices the call names are
// read out of the bound buffers in their flexible vertex format, expanded
// into flat arrays and drawn with OpenGL's client arrays.
#include <cstring>
#include <vector>

#include "d3d9_buffers.h"
#include "d3d9_gl_apply.h"
#include "device.h"

namespace d3d9 {

namespace {

// Far more than any draw of a frame needs; larger calls are refused.
constexpr UINT kMaxDrawVertices = 1u << 20;

// Where each vertex component lies, in bytes from the start of the vertex; Describe fills it from
// the format bits and Put reads by it.
struct Layout {
  bool pretransformed = false;
  UINT positionFloats = 3;
  int normal = -1, diffuse = -1, specular = -1;  // byte offsets, -1 absent
  int texcoord[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  UINT texcoordSets = 0;
  UINT size = 0;  // bytes the format describes
};

// Adds up offsets in the fixed order in which a flexible format stores its components. XYZ with
// normal, diffuse and one texture set gives normal 12, diffuse 24, texcoord 28 and size 36. On
// false the layout may be partly filled and must not be used.
bool Describe(DWORD fvf, Layout& l) {
  UINT at = 0;
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
      at = 12;
      break;
    case D3DFVF_XYZRHW:
      at = 16;
      l.pretransformed = true;
      l.positionFloats = 4;
      break;
    case D3DFVF_XYZW:
      at = 16;
      l.positionFloats = 4;
      break;
    default:
      return false;  // blended positions are not offered
  }
  if (fvf & D3DFVF_NORMAL) l.normal = int(at), at += 12;
  // Point size is not drawn from, but its four bytes must be counted or every later offset would
  // be wrong.
  if (fvf & D3DFVF_PSIZE) at += 4;
  if (fvf & D3DFVF_DIFFUSE) l.diffuse = int(at), at += 4;
  if (fvf & D3DFVF_SPECULAR) l.specular = int(at), at += 4;
  l.texcoordSets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  if (l.texcoordSets > 8) return false;
  // Each set counts as two floats, which is also what Put copies.
  for (UINT i = 0; i < l.texcoordSets; ++i) l.texcoord[i] = int(at), at += 8;
  l.size = at;
  return true;
}

// Vertices per primitive count; false for a type that is not drawn.
bool VertexCount(D3DPRIMITIVETYPE type, UINT primitives, UINT& count, GLenum& mode) {
  switch (type) {
    case D3DPT_POINTLIST:
      count = primitives;
      mode = GL_POINTS;
      return true;
    case D3DPT_LINELIST:
      count = primitives * 2;
      mode = GL_LINES;
      return true;
    case D3DPT_LINESTRIP:
      count = primitives + 1;
      mode = GL_LINE_STRIP;
      return true;
    case D3DPT_TRIANGLELIST:
      count = primitives * 3;
      mode = GL_TRIANGLES;
      return true;
    case D3DPT_TRIANGLESTRIP:
      count = primitives + 2;
      mode = GL_TRIANGLE_STRIP;
      return true;
    case D3DPT_TRIANGLEFAN:
      count = primitives + 2;
      mode = GL_TRIANGLE_FAN;
      return true;
    default:
      return false;
  }
}

// Parallel arrays with one entry per drawn vertex, repeated indices included; colours stays empty
// when the format has no diffuse.
struct Expanded {
  std::vector<float> positions, normals, texcoords[8];
  std::vector<uint8_t> colours;  // RGBA bytes
};

void Put(Expanded& e, const Layout& l, const uint8_t* v, UINT texcoordIndex[8], int units) {
  // The defaults supply w = 1 when the format stores only three position floats.
  float p[4] = {0, 0, 0, 1};
  std::memcpy(p, v, l.positionFloats * 4);
  // Pre-transformed vertices carry 1/w; they are drawn as given.
  if (l.pretransformed) p[3] = 1;
  e.positions.insert(e.positions.end(), p, p + 4);
  float n[3] = {0, 0, 0};
  if (l.normal >= 0) std::memcpy(n, v + l.normal, 12);
  e.normals.insert(e.normals.end(), n, n + 3);
  if (l.diffuse >= 0) {
    uint32_t c;
    std::memcpy(&c, v + l.diffuse, 4);
    // D3DCOLOR is 0xAARRGGBB while OpenGL reads bytes in the order R, G, B, A: 0x80FF4020 becomes
    // FF 40 20 80.
    uint8_t rgba[4] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)};
    e.colours.insert(e.colours.end(), rgba, rgba + 4);
  }
  for (int u = 0; u < units; ++u) {
    float t[2] = {0, 0};
    UINT set = texcoordIndex[u];
    // A unit naming a set the vertex lacks gets (0, 0), so its array still has an entry for each
    // vertex.
    if (set < l.texcoordSets) std::memcpy(t, v + l.texcoord[set], 8);
    e.texcoords[u].insert(e.texcoords[u].end(), t, t + 2);
  }
}

// Common end of both draw calls: indices are already resolved to vertex numbers. All of them are
// checked before any OpenGL state changes, in 64 bits so the sum cannot wrap; with stride and size
// 36 and no offset, index 2 needs a buffer of 108 bytes.
HRESULT Draw(DeviceState& s, GLenum mode, const Layout& layout, const std::vector<UINT>& vertexIndices) {
  auto* vb = dynamic_cast<VertexBuffer*>(s.streamSource);
  UINT stride = s.streamStride ? s.streamStride : layout.size;
  for (UINT index : vertexIndices)
    if (uint64_t(s.streamOffset) + uint64_t(index) * stride + layout.size > vb->size()) return D3DERR_INVALIDCALL;

  bool lit = applyLighting(s, layout.pretransformed, layout.diffuse >= 0);
  if (layout.pretransformed)
    applyWindowProjection(s);
  else
    applyTransforms(s);
  int units = applyStages(s);

  UINT texcoordIndex[8];
  // The low word is the set number; the high word carries coordinate generation flags.
  for (int u = 0; u < 8; ++u) texcoordIndex[u] = s.stageStates[u][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
  Expanded e;
  for (UINT index : vertexIndices)
    Put(e, layout, vb->data() + s.streamOffset + size_t(index) * stride, texcoordIndex, units);

  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(4, GL_FLOAT, 0, e.positions.data());
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, e.normals.data());
  // Unlit vertices use their diffuse whenever they have one, lit ones only while D3DRS_COLORVERTEX
  // is on.
  bool vertexColour = layout.diffuse >= 0 && (!lit || s.renderStates[D3DRS_COLORVERTEX]);
  if (vertexColour) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, e.colours.data());
  } else {
    glDisableClientState(GL_COLOR_ARRAY);
    // Without a vertex colour an unlit vertex is opaque white.
    glColor4f(1, 1, 1, 1);
  }
  GLint maxUnits = 2;
  glGetIntegerv(GL_MAX_TEXTURE_COORDS, &maxUnits);
  // Units past the used ones are switched off, because an array left enabled by an earlier draw
  // would still point into that draw's freed vectors.
  for (int u = 0; u < 8 && u < maxUnits; ++u) {
    s.gl.ClientActiveTexture(GLenum(GL_TEXTURE0 + u));
    if (u < units) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, 0, e.texcoords[u].data());
    } else {
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
  }
  s.gl.ClientActiveTexture(GL_TEXTURE0);
  // The client arrays are read during this call, so the vectors need to live only until it
  // returns.
  glDrawArrays(mode, 0, GLsizei(vertexIndices.size()));
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  return D3D_OK;
}

}  // namespace

// Maps window pixels to clip space for pre-transformed vertices. With a 640 x 480 viewport at (0,
// 0), x = 320 gives 0 and y = 480 gives -1, before the clip-space fix. An empty viewport side
// counts as 1 to avoid dividing by zero.
void applyWindowProjection(DeviceState& s) {
  const D3DVIEWPORT9& v = s.viewport;
  float w = v.Width ? float(v.Width) : 1.0f, h = v.Height ? float(v.Height) : 1.0f;
  // Window x right, y down, z as given, into the viewport's clip space, then
  // the same half-pixel and depth fix as transformed vertices get.
  D3DMATRIX window{};
  window._11 = 2 / w;
  window._22 = -2 / h;
  window._33 = 1;
  window._41 = -1 - 2.0f * float(v.X) / w;
  window._42 = 1 + 2.0f * float(v.Y) / h;
  window._44 = 1;
  D3DMATRIX projection = multiply(window, clipSpaceFix(s));
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(&projection.m[0][0]);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Both OpenGL matrices were just replaced, so they no longer hold the device's own transforms.
  s.transformsDirty = true;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  DeviceState& s = m_state;
  UINT count = 0;
  GLenum mode = GL_TRIANGLES;
  Layout layout;
  if (!VertexCount(type, primitiveCount, count, mode) || !Describe(s.fvf, layout) ||
      !dynamic_cast<VertexBuffer*>(s.streamSource))
    return D3DERR_INVALIDCALL;
  // Tested on the primitives, not on count: a strip of zero primitives still yields a count of 2.
  if (primitiveCount == 0) return D3D_OK;
  if (count > kMaxDrawVertices) return D3DERR_INVALIDCALL;
  std::vector<UINT> vertices(count);
  for (UINT i = 0; i < count; ++i) vertices[i] = startVertex + i;
  return Draw(s, mode, layout, vertices);
}

// The vertex range hints are ignored; each index is read, shifted by the base and checked by
// itself. All indices are resolved here, so Draw needs no element array.
HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT, UINT, UINT startIndex,
                                     UINT primitiveCount) {
  DeviceState& s = m_state;
  UINT count = 0;
  GLenum mode = GL_TRIANGLES;
  Layout layout;
  auto* ib = dynamic_cast<IndexBuffer*>(s.indices);
  if (!ib || !VertexCount(type, primitiveCount, count, mode) || !Describe(s.fvf, layout) ||
      !dynamic_cast<VertexBuffer*>(s.streamSource))
    return D3DERR_INVALIDCALL;
  if (primitiveCount == 0) return D3D_OK;
  if (count > kMaxDrawVertices) return D3DERR_INVALIDCALL;
  UINT width = ib->format() == D3DFMT_INDEX32 ? 4 : 2;
  // Six 16-bit indices from startIndex 6 need an index buffer of at least 24 bytes.
  if ((uint64_t(startIndex) + count) * width > ib->size()) return D3DERR_INVALIDCALL;
  std::vector<UINT> vertices(count);
  for (UINT i = 0; i < count; ++i) {
    // Cleared first because a 16-bit index fills only two of the four bytes.
    uint32_t index = 0;
    std::memcpy(&index, ib->data() + (size_t(startIndex) + i) * width, width);
    // The base may be negative, hence the signed 64-bit sum: base -4 with index 10 is vertex 6,
    // with index 3 the draw is refused.
    int64_t vertex = int64_t(baseVertexIndex) + index;
    if (vertex < 0 || vertex > int64_t(UINT32_MAX)) return D3DERR_INVALIDCALL;
    vertices[i] = UINT(vertex);
  }
  return Draw(s, mode, layout, vertices);
}

}  // namespace d3d9
