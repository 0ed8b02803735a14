// Render, texture-stage and sampler states, transforms, viewport, material,
// lights and bound resources. Frame-buffer states reach OpenGL at once; the
// rest is recorded for the draw calls.
#include "device.h"
#include "stderr_line.h"

#include <cstring>

namespace d3d9 {
namespace {

// Keeps the device's Direct3D states and translates them to OpenGL. Setters check their arguments
// and record the value in m_state, from which the getters answer; render states with a direct
// OpenGL counterpart go on through applyRenderState, and the viewport is sent at once. Transforms
// are only marked dirty, and applyTransforms combines them and loads them into OpenGL when it is
// next called. setDefaultStates must run once, with a current context and a known back buffer
// size, before any of this is relied on. Textures and buffers are bound as plain pointers, which
// unbindResource clears when a resource dies.
DWORD floatBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// D3DCMP_ALWAYS goes through the default, and so does any value outside the enumeration: an
// unknown function lets everything pass.
GLenum compareOf(DWORD func) {
  switch (func) {
    case D3DCMP_NEVER:
      return GL_NEVER;
    case D3DCMP_LESS:
      return GL_LESS;
    case D3DCMP_EQUAL:
      return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
      return GL_LEQUAL;
    case D3DCMP_GREATER:
      return GL_GREATER;
    case D3DCMP_NOTEQUAL:
      return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
      return GL_GEQUAL;
    default:
      return GL_ALWAYS;
  }
}

// Knows nothing of the two BOTH... factors, which set source and destination together;
// applyRenderState replaces them before calling this. Unknown values become GL_ONE.
GLenum blendOf(DWORD blend) {
  switch (blend) {
    case D3DBLEND_ZERO:
      return GL_ZERO;
    case D3DBLEND_ONE:
      return GL_ONE;
    case D3DBLEND_SRCCOLOR:
      return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
      return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
      return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
      return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
      return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
      return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
      return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
      return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
      return GL_SRC_ALPHA_SATURATE;
    // The constant meant here is the one applyRenderState passes to glBlendColor for
    // D3DRS_BLENDFACTOR.
    case D3DBLEND_BLENDFACTOR:
      return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR:
      return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
      return GL_ONE;
  }
}

// The operand order is the same in both APIs: SUBTRACT is source minus destination, REVSUBTRACT
// the reverse. Unknown values add.
GLenum blendOpOf(DWORD op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT:
      return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
      return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
      return GL_MIN;
    case D3DBLENDOP_MAX:
      return GL_MAX;
    default:
      return GL_FUNC_ADD;
  }
}

// The names cross over: Direct3D's plain INCR wraps while OpenGL's GL_INCR saturates. At a stencil
// value of 255, INCRSAT stays at 255 and INCR goes to 0. Unknown values keep the stencil.
GLenum stencilOpOf(DWORD op) {
  switch (op) {
    case D3DSTENCILOP_ZERO:
      return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
      return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT:
      return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
      return GL_DECR;
    case D3DSTENCILOP_INVERT:
      return GL_INVERT;
    case D3DSTENCILOP_INCR:
      return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
      return GL_DECR_WRAP;
    default:
      return GL_KEEP;
  }
}

void enable(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }

D3DMATRIX identity() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// The cast to an unsigned type also turns a negative number into a huge one, so this single
// comparison covers both ends of the array.
bool validTransform(D3DTRANSFORMSTATETYPE state) { return DWORD(state) < kTransformSlots; }

}  // namespace

// Builds the product in a separate matrix, so the result may be assigned back to either operand,
// as MultiplyTransform does.
D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX out{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
  return out;
}

D3DMATRIX clipSpaceFix(const DeviceState& s) {
  // Clip z from 0..w to OpenGL's -w..w, and a half-pixel shift so that
  // Direct3D's pixel centres (integer window coordinates) land on OpenGL's.
  const D3DVIEWPORT9& v = s.viewport;
  D3DMATRIX fix = identity();
  // With row vectors the new z is 2z - w: a depth of 0 becomes -w, 0.25w becomes -0.5w, and w
  // stays w.
  fix._33 = 2.0f;
  fix._43 = -1.0f;
  // Clip space spans 2 units across the viewport, so half a pixel is 1 / width: 1/640 at 640
  // pixels. As it sits in the fourth row it is multiplied by w and survives the perspective divide
  // as a constant shift. A viewport of zero width gets no shift instead of a division by zero.
  fix._41 = v.Width ? 1.0f / float(v.Width) : 0.0f;
  fix._42 = v.Height ? -1.0f / float(v.Height) : 0.0f;
  // With the clip origin at the upper left OpenGL turns the picture over;
  // turning y over first keeps it upright.
  if (s.gl.ClipControl) {
    // The shift changes sign along with y, so that the whole result is mirrored: y - w/height
    // becomes -y + w/height.
    fix._22 = -1.0f;
    fix._42 = -fix._42;
  }
  return fix;
}

void applyTransforms(DeviceState& s) {
  // Draws that follow one another without a change of transform or viewport skip the matrix work.
  // Whatever alters an input of this function must set the flag.
  if (!s.transformsDirty) return;
  // The fix is the right-hand operand because it has to act after the projection, on clip
  // coordinates.
  D3DMATRIX projection = multiply(s.transforms[D3DTS_PROJECTION], clipSpaceFix(s));
  D3DMATRIX modelView = multiply(s.transforms[D3DTS_WORLD], s.transforms[D3DTS_VIEW]);
  // A row-vector matrix stored by rows is OpenGL's column-vector matrix
  // stored by columns: it loads as it is.
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(&projection.m[0][0]);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&modelView.m[0][0]);
  s.transformsDirty = false;
}

// Fills the tables directly and sends the render states to OpenGL in one pass at the end. Render
// states not named here keep the zero they were initialised with.
void Device::setDefaultStates() {
  DeviceState& s = m_state;
  DWORD* r = s.renderStates;
  // Depth testing starts enabled only if the application asked for an automatic depth buffer,
  // although the back buffer has depth storage in either case.
  r[D3DRS_ZENABLE] = s.parameters.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  r[D3DRS_FILLMODE] = D3DFILL_SOLID;
  r[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  r[D3DRS_ZWRITEENABLE] = TRUE;
  r[D3DRS_LASTPIXEL] = TRUE;
  r[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  r[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  r[D3DRS_CULLMODE] = D3DCULL_CCW;
  r[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  r[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  // Float-valued render states travel as the bits of the float in a DWORD: 1.0f is stored as
  // 0x3F800000. Storing the integer 1 would be read back as a number close to zero.
  r[D3DRS_FOGEND] = floatBits(1.0f);
  r[D3DRS_FOGDENSITY] = floatBits(1.0f);
  r[D3DRS_STENCILFAIL] = r[D3DRS_STENCILZFAIL] = r[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  r[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  r[D3DRS_STENCILMASK] = r[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
  r[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  r[D3DRS_CLIPPING] = TRUE;
  r[D3DRS_LIGHTING] = TRUE;
  r[D3DRS_COLORVERTEX] = TRUE;
  r[D3DRS_LOCALVIEWER] = TRUE;
  r[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  r[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  r[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  r[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
  r[D3DRS_POINTSIZE] = r[D3DRS_POINTSIZE_MIN] = r[D3DRS_POINTSCALE_A] = floatBits(1.0f);
  r[D3DRS_POINTSIZE_MAX] = floatBits(64.0f);
  r[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  r[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
  r[D3DRS_COLORWRITEENABLE] = r[D3DRS_COLORWRITEENABLE1] = r[D3DRS_COLORWRITEENABLE2] = r[D3DRS_COLORWRITEENABLE3] =
      0x0000000F;
  r[D3DRS_BLENDOP] = r[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
  r[D3DRS_POSITIONDEGREE] = 3;
  r[D3DRS_NORMALDEGREE] = 1;
  r[D3DRS_CCW_STENCILFAIL] = r[D3DRS_CCW_STENCILZFAIL] = r[D3DRS_CCW_STENCILPASS] = D3DSTENCILOP_KEEP;
  r[D3DRS_CCW_STENCILFUNC] = D3DCMP_ALWAYS;
  r[D3DRS_BLENDFACTOR] = 0xFFFFFFFF;
  r[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
  r[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;

  for (DWORD stage = 0; stage < kMaxTextureStages; ++stage) {
    DWORD* t = s.stageStates[stage];
    // Only stage 0 is active at first; a disabled colour operation ends the chain of stages.
    t[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    t[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    t[D3DTSS_COLORARG1] = t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    t[D3DTSS_COLORARG2] = t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    t[D3DTSS_COLORARG0] = t[D3DTSS_ALPHAARG0] = t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    // Each stage starts with the texture coordinate set of its own number.
    t[D3DTSS_TEXCOORDINDEX] = stage;
    t[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
  }
  for (DWORD sampler = 0; sampler < kMaxSamplers; ++sampler) {
    DWORD* p = s.samplerStates[sampler];
    p[D3DSAMP_ADDRESSU] = p[D3DSAMP_ADDRESSV] = p[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    p[D3DSAMP_MAGFILTER] = p[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    p[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    p[D3DSAMP_MAXANISOTROPY] = 1;
  }
  // Covers all the slots, so a world matrix or texture matrix that was never set acts as identity,
  // not as zero.
  for (D3DMATRIX& m : s.transforms) m = identity();
  // Written directly instead of through SetViewport; the rectangle is the whole back buffer, so no
  // y conversion is needed.
  s.viewport = D3DVIEWPORT9{0, 0, s.width, s.height, 0.0f, 1.0f};
  glViewport(0, 0, GLsizei(s.width), GLsizei(s.height));
  glDepthRange(0.0, 1.0);
  // A pixel centre on an edge belongs to the triangle whose top or left edge
  // it is, as in Direct3D. The OpenGL driver decides such ties with y up,
  // whichever framebuffer it draws into, so that Direct3D's top edges would
  // lose them; with the clip origin at the upper left (and y turned over in
  // clip space, clipSpaceFix) they fall as Direct3D's do. OpenGL then counts
  // the winding the other way round: front faces stay those that run
  // counter-clockwise on the screen.
  if (s.gl.ClipControl) {
    // The depth range stays at OpenGL's -w..w because clipSpaceFix converts to it in both cases;
    // choosing zero-to-one here would apply the conversion twice.
    s.gl.ClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    glFrontFace(GL_CW);
  } else {
    static std::atomic<bool> once;
    platform::sayOnce(
        once, "d3d9: edges through pixel centres follow the OpenGL driver's fill rule: it cannot set the clip origin");
    glFrontFace(GL_CCW);
  }
  // Flat shading takes each triangle's first vertex, as Direct3D does.
  if (s.gl.ProvokingVertex) s.gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  // Must follow the filling of the table, because several cases of applyRenderState read
  // neighbouring entries as well as their own.
  for (DWORD i = 0; i < D3D_RENDERSTATE_COUNT; ++i) applyRenderState(D3DRENDERSTATETYPE(i), r[i]);
  // The matrices and the viewport were written without their setters, so the flag has to be raised
  // by hand.
  s.transformsDirty = true;
}

// Culling: Direct3D and OpenGL both name the winding as seen on the screen,
// so clockwise faces are OpenGL's back faces (front faces counter-clockwise).
void Device::applyRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  DeviceState& s = m_state;
  // The caller must store the new value in this table first: the grouped cases below ignore the
  // argument and read the table, since one OpenGL call sets several Direct3D states together.
  const DWORD* r = s.renderStates;
  switch (state) {
    case D3DRS_ZENABLE:
      // Anything but D3DZB_FALSE turns the test on, so D3DZB_USEW behaves as ordinary z-buffering.
      enable(GL_DEPTH_TEST, value != D3DZB_FALSE);
      break;
    case D3DRS_ZWRITEENABLE:
      glDepthMask(value ? GL_TRUE : GL_FALSE);
      break;
    case D3DRS_ZFUNC:
      glDepthFunc(compareOf(value));
      break;
    case D3DRS_FILLMODE:
      // Values other than point and wireframe fill the polygon.
      glPolygonMode(GL_FRONT_AND_BACK, value == D3DFILL_POINT       ? GL_POINT
                                       : value == D3DFILL_WIREFRAME ? GL_LINE
                                                                    : GL_FILL);
      break;
    case D3DRS_SHADEMODE:
      if (value == D3DSHADE_FLAT && !s.gl.ProvokingVertex) {
        static std::atomic<bool> once;
        platform::sayOnce(once,
                          "d3d9: flat shading takes each triangle's last vertex here: the OpenGL driver cannot choose");
      }
      glShadeModel(value == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
      break;
    case D3DRS_CULLMODE:
      enable(GL_CULL_FACE, value == D3DCULL_CW || value == D3DCULL_CCW);
      // With D3DCULL_NONE this still selects GL_BACK, but it has no effect while GL_CULL_FACE is
      // disabled.
      glCullFace(value == D3DCULL_CCW ? GL_FRONT : GL_BACK);
      break;
    case D3DRS_ALPHATESTENABLE:
      enable(GL_ALPHA_TEST, value != 0);
      break;
    case D3DRS_ALPHAREF:
    case D3DRS_ALPHAFUNC:
      // Only the low 8 bits of the reference count, scaled to OpenGL's 0..1: 128 becomes 128/255 =
      // 0.502, and 256 becomes 0.
      glAlphaFunc(compareOf(r[D3DRS_ALPHAFUNC]), float(r[D3DRS_ALPHAREF] & 0xff) / 255.0f);
      break;
    case D3DRS_ALPHABLENDENABLE:
      enable(GL_BLEND, value != 0);
      break;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_SEPARATEALPHABLENDENABLE:
    case D3DRS_SRCBLENDALPHA:
    case D3DRS_DESTBLENDALPHA: {
      // Works on local copies, so GetRenderState still returns the factors the application set.
      DWORD src = r[D3DRS_SRCBLEND], dst = r[D3DRS_DESTBLEND];
      // This source factor decides both sides, and whatever D3DRS_DESTBLEND holds is ignored while
      // it is set.
      if (src == D3DBLEND_BOTHSRCALPHA) {
        src = D3DBLEND_SRCALPHA;
        dst = D3DBLEND_INVSRCALPHA;
      }
      if (src == D3DBLEND_BOTHINVSRCALPHA) {
        src = D3DBLEND_INVSRCALPHA;
        dst = D3DBLEND_SRCALPHA;
      }
      bool separate = r[D3DRS_SEPARATEALPHABLENDENABLE] != 0;
      // Without separate alpha blending the alpha channel takes the colour factors, after the
      // replacement above.
      s.gl.BlendFuncSeparate(blendOf(src), blendOf(dst), blendOf(separate ? r[D3DRS_SRCBLENDALPHA] : src),
                             blendOf(separate ? r[D3DRS_DESTBLENDALPHA] : dst));
      break;
    }
    case D3DRS_BLENDOP:
    case D3DRS_BLENDOPALPHA: {
      bool separate = r[D3DRS_SEPARATEALPHABLENDENABLE] != 0;
      s.gl.BlendEquationSeparate(blendOpOf(r[D3DRS_BLENDOP]),
                                 blendOpOf(separate ? r[D3DRS_BLENDOPALPHA] : r[D3DRS_BLENDOP]));
      break;
    }
    case D3DRS_BLENDFACTOR:
      // The factor is a packed ARGB colour, while OpenGL takes red first and alpha last.
      s.gl.BlendColor(((value >> 16) & 0xff) / 255.0f, ((value >> 8) & 0xff) / 255.0f, (value & 0xff) / 255.0f,
                      ((value >> 24) & 0xff) / 255.0f);
      break;
    case D3DRS_DITHERENABLE:
      enable(GL_DITHER, value != 0);
      break;
    case D3DRS_SCISSORTESTENABLE:
      enable(GL_SCISSOR_TEST, value != 0);
      break;
    case D3DRS_COLORWRITEENABLE:
      glColorMask(value & D3DCOLORWRITEENABLE_RED ? GL_TRUE : GL_FALSE,
                  value & D3DCOLORWRITEENABLE_GREEN ? GL_TRUE : GL_FALSE,
                  value & D3DCOLORWRITEENABLE_BLUE ? GL_TRUE : GL_FALSE,
                  value & D3DCOLORWRITEENABLE_ALPHA ? GL_TRUE : GL_FALSE);
      break;
    case D3DRS_STENCILENABLE:
      enable(GL_STENCIL_TEST, value != 0);
      break;
    case D3DRS_STENCILFUNC:
    case D3DRS_STENCILREF:
    case D3DRS_STENCILMASK:
      // OpenGL sets function, reference and mask in one call, so a change to one resends the other
      // two from the table. The reference is cut to the 8 bits the stencil buffer has.
      glStencilFunc(compareOf(r[D3DRS_STENCILFUNC]), GLint(r[D3DRS_STENCILREF] & 0xff), r[D3DRS_STENCILMASK]);
      break;
    case D3DRS_STENCILFAIL:
    case D3DRS_STENCILZFAIL:
    case D3DRS_STENCILPASS:
      // The order of arguments is stencil fail, depth fail, pass.
      glStencilOp(stencilOpOf(r[D3DRS_STENCILFAIL]), stencilOpOf(r[D3DRS_STENCILZFAIL]),
                  stencilOpOf(r[D3DRS_STENCILPASS]));
      break;
    case D3DRS_STENCILWRITEMASK:
      glStencilMask(value);
      break;
    default:
      break;  // recorded for the draw calls
  }
}

// Records before applying, as applyRenderState requires. A state that has no OpenGL call there is
// still accepted and can be read back.
HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (DWORD(state) >= D3D_RENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
  m_state.renderStates[state] = value;
  applyRenderState(state, value);
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (DWORD(state) >= D3D_RENDERSTATE_COUNT || !value) return D3DERR_INVALIDCALL;
  *value = m_state.renderStates[state];
  return D3D_OK;
}

// Makes no OpenGL call, so the new value has no effect until something reads the table. The value
// itself is not checked, only the stage and the type.
HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage >= kMaxTextureStages || DWORD(type) >= D3D_TEXTURESTAGESTATE_COUNT) return D3DERR_INVALIDCALL;
  m_state.stageStates[stage][type] = value;
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (stage >= kMaxTextureStages || DWORD(type) >= D3D_TEXTURESTAGESTATE_COUNT || !value) return D3DERR_INVALIDCALL;
  *value = m_state.stageStates[stage][type];
  return D3D_OK;
}

// Accepts samplers 0 to 15, twice as many as there are texture stages, and like
// SetTextureStageState only records.
HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  if (sampler >= kMaxSamplers || DWORD(type) >= D3D_SAMPLERSTATE_COUNT) return D3DERR_INVALIDCALL;
  m_state.samplerStates[sampler][type] = value;
  return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
  if (sampler >= kMaxSamplers || DWORD(type) >= D3D_SAMPLERSTATE_COUNT || !value) return D3DERR_INVALIDCALL;
  *value = m_state.samplerStates[sampler][type];
  return D3D_OK;
}

// Copies the matrix, so the caller may change or free its own afterwards. The flag is raised for
// any slot, even one that applyTransforms does not read.
HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  if (!validTransform(state) || !matrix) return D3DERR_INVALIDCALL;
  m_state.transforms[state] = *matrix;
  m_state.transformsDirty = true;
  return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  if (!validTransform(state) || !matrix) return D3DERR_INVALIDCALL;
  *matrix = m_state.transforms[state];
  return D3D_OK;
}

HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  if (!validTransform(state) || !matrix) return D3DERR_INVALIDCALL;
  // The new matrix goes on the left and so acts before the stored one. With a stored translation
  // by 3 and a new scale by 2, x = 1 becomes 1 * 2 + 3 = 5, not (1 + 3) * 2 = 8.
  m_state.transforms[state] = multiply(*matrix, m_state.transforms[state]);
  m_state.transformsDirty = true;
  return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
  DeviceState& s = m_state;
  // The viewport has to lie within the back buffer; touching its right or bottom edge is allowed.
  // A refused call leaves the old viewport in force.
  if (!viewport || viewport->X + viewport->Width > s.width || viewport->Y + viewport->Height > s.height)
    return D3DERR_INVALIDCALL;
  s.viewport = *viewport;
  // Direct3D measures Y from the top, OpenGL from the bottom. The upper half of a 480-high back
  // buffer, Y = 0 and Height = 240, starts at 480 - 0 - 240 = 240.
  glViewport(GLint(viewport->X), GLint(s.height - viewport->Y - viewport->Height), GLsizei(viewport->Width),
             GLsizei(viewport->Height));
  glDepthRange(viewport->MinZ, viewport->MaxZ);
  // The half-pixel shift in the projection depends on the viewport's size, so the matrices must be
  // rebuilt even though no transform changed.
  s.transformsDirty = true;
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = m_state.viewport;
  return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* material) {
  if (!material) return D3DERR_INVALIDCALL;
  m_state.material = *material;
  return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* material) {
  if (!material) return D3DERR_INVALIDCALL;
  *material = m_state.material;
  return D3D_OK;
}

// Stores the light without switching it on; that is left to LightEnable, and a light already
// enabled stays enabled with its new values.
HRESULT Device::SetLight(DWORD index, const D3DLIGHT9* light) {
  if (index >= kMaxLights || !light) return D3DERR_INVALIDCALL;
  m_state.lights[index] = *light;
  m_state.lightSet[index] = true;
  return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT9* light) {
  // A light that was neither set nor given the default by LightEnable is refused, so a caller
  // cannot take the zeroed entry for a real light.
  if (index >= kMaxLights || !light || !m_state.lightSet[index]) return D3DERR_INVALIDCALL;
  *light = m_state.lights[index];
  return D3D_OK;
}

// A light enabled or disabled before it was ever set becomes Direct3D's
// default light: white diffuse, directional along +z.
HRESULT Device::LightEnable(DWORD index, BOOL enable) {
  if (index >= kMaxLights) return D3DERR_INVALIDCALL;
  if (!m_state.lightSet[index]) {
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    m_state.lights[index] = light;
    m_state.lightSet[index] = true;
  }
  // Any non-zero value is stored as TRUE, so GetLightEnable returns exactly TRUE or FALSE.
  m_state.lightEnabled[index] = enable ? TRUE : FALSE;
  return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
  if (index >= kMaxLights || !enable) return D3DERR_INVALIDCALL;
  *enable = m_state.lightEnabled[index];
  return D3D_OK;
}

// Bindings hold no reference: every resource holds one on the device, so a
// counted binding would keep a device with a bound texture alive for ever.
// A resource that goes away unbinds itself (unbindResource).
template <typename T>
static void rebind(T*& slot, T* value) {
  slot = value;
}

// The getters give out a counted pointer even though the binding itself is not counted, so the
// caller must call Release on it. An empty slot gives a null pointer and still succeeds.
template <typename T>
static HRESULT handOut(T* slot, T** out) {
  if (!out) return D3DERR_INVALIDCALL;
  if (slot) slot->AddRef();
  *out = slot;
  return D3D_OK;
}

// The limit is the number of samplers, not of texture stages, so slots 8 to 15 can be bound
// although they have no stage states. A null texture empties the slot.
HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  if (stage >= kMaxSamplers) return D3DERR_INVALIDCALL;
  rebind(m_state.textures[stage], texture);
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
  if (stage >= kMaxSamplers) return D3DERR_INVALIDCALL;
  return handOut(m_state.textures[stage], texture);
}

HRESULT Device::SetFVF(DWORD fvf) {
  m_state.fvf = fvf;
  return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* fvf) {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = m_state.fvf;
  return D3D_OK;
}

// Only stream 0 exists. Offset and stride are stored even when the buffer is null, and they stay
// as they are when unbindResource later clears the buffer.
HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* data, UINT offset, UINT stride) {
  if (stream != 0) return D3DERR_INVALIDCALL;
  rebind(m_state.streamSource, data);
  m_state.streamOffset = offset;
  m_state.streamStride = stride;
  return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** data, UINT* offset, UINT* stride) {
  if (stream != 0 || !offset || !stride) return D3DERR_INVALIDCALL;
  *offset = m_state.streamOffset;
  *stride = m_state.streamStride;
  return handOut(m_state.streamSource, data);
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* indexData) {
  rebind(m_state.indices, indexData);
  return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** indexData) { return handOut(m_state.indices, indexData); }

// Must be called before the resource's memory goes away: the bindings are uncounted, and a pointer
// left behind would be used by a later draw or by handOut. It does nothing if the device is not of
// this class.
void unbindResource(IDirect3DDevice9* device, IUnknown* resource) {
  DeviceState* s = stateOf(device);
  if (!s || !resource) return;
  // The loop does not stop at the first match, because one texture may be bound to several slots.
  for (IDirect3DBaseTexture9*& t : s->textures)
    if (t && static_cast<IUnknown*>(t) == resource) t = nullptr;
  // Both sides are compared as IUnknown pointers, the type in which the resource was passed.
  if (s->streamSource && static_cast<IUnknown*>(s->streamSource) == resource) s->streamSource = nullptr;
  if (s->indices && static_cast<IUnknown*>(s->indices) == resource) s->indices = nullptr;
}

}  // namespace d3d9
