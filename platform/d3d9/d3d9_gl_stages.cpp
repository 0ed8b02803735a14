// Texture stages to OpenGL texture units: samplers applied to the bound
// texture, the stage's operations as GL_COMBINE functions.
#include "d3d9_gl_apply.h"
#include "d3d9_textures.h"
#include "stderr_line.h"

namespace d3d9 {

namespace {

// Point sampling takes texel floor(u * width): a sample on the edge between
// two texels takes the one after it. Interpolation puts such a sample a
// rounding error (under 1/4000 of a texel) to either side, and which side
// changes with the framebuffer and the vertex path. Point samples are moved
// on by more than that error and far less than any picture shows, so that
// they fall the same way everywhere.
constexpr float kTexelEdgeShift = 1.0f / 1024;

// One combiner argument in OpenGL terms: where the value comes from, and whether its colour or
// alpha is taken, plain or inverted.
struct Source {
  GLenum source;
  GLenum operand;
};

Source ArgSource(DWORD arg, bool alpha) {
  Source s{GL_PREVIOUS, GLenum(alpha ? GL_SRC_ALPHA : GL_SRC_COLOR)};
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
      s.source = GL_PRIMARY_COLOR;
      break;
    case D3DTA_TEXTURE:
      s.source = GL_TEXTURE;
      break;
    case D3DTA_TFACTOR:
      s.source = GL_CONSTANT;
      break;
    case D3DTA_CURRENT:
      s.source = GL_PREVIOUS;
      break;
    default: {
      static std::atomic<bool> once;
      platform::sayOnce(once,
                        "d3d9: texture stage argument %lu is not supported by this Direct3D 9 device; it reads the "
                        "previous stage's result",
                        static_cast<unsigned long>(arg & D3DTA_SELECTMASK));
      s.source = GL_PREVIOUS;
      break;
    }
  }
  bool complement = (arg & D3DTA_COMPLEMENT) != 0;
  if (alpha || (arg & D3DTA_ALPHAREPLICATE))
    s.operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  else
    s.operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
  return s;
}

// One combiner (colour or alpha) of a unit, for an offered operation.
void Combine(DWORD op, DWORD arg1, DWORD arg2, bool alpha) {
  GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
  GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
  GLenum src0 = alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB, op0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
  GLenum src1 = alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB, op1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
  // A selection reads only the argument it selects.
  Source a = ArgSource(op == D3DTOP_SELECTARG2 ? arg2 : arg1, alpha);
  // GL_REPLACE reads only argument 0, so the selected argument goes there and is repeated in slot
  // 1. The unselected one never reaches ArgSource and cannot raise a warning about a value that
  // does not matter.
  Source b = op == D3DTOP_SELECTARG1 || op == D3DTOP_SELECTARG2 ? a : ArgSource(arg2, alpha);
  GLenum function = GL_MODULATE;
  float factor = 1;
  switch (op) {
    case D3DTOP_SELECTARG1:
      function = GL_REPLACE;
      break;
    case D3DTOP_SELECTARG2:
      function = GL_REPLACE;
      break;
    case D3DTOP_MODULATE:
      function = GL_MODULATE;
      break;
    case D3DTOP_MODULATE2X:
      function = GL_MODULATE;
      factor = 2;
      break;
    case D3DTOP_MODULATE4X:
      function = GL_MODULATE;
      factor = 4;
      break;
    case D3DTOP_ADD:
      function = GL_ADD;
      break;
    case D3DTOP_ADDSIGNED:
      function = GL_ADD_SIGNED;
      break;
    case D3DTOP_ADDSIGNED2X:
      function = GL_ADD_SIGNED;
      factor = 2;
      break;
    case D3DTOP_SUBTRACT:
      // OpenGL computes argument 0 minus argument 1, the same order as Direct3D's arg1 minus arg2.
      function = GL_SUBTRACT;
      break;
    default:
      break;
  }
  glTexEnvi(GL_TEXTURE_ENV, combine, GLint(function));
  glTexEnvi(GL_TEXTURE_ENV, src0, GLint(a.source));
  glTexEnvi(GL_TEXTURE_ENV, op0, GLint(a.operand));
  glTexEnvi(GL_TEXTURE_ENV, src1, GLint(b.source));
  glTexEnvi(GL_TEXTURE_ENV, op1, GLint(b.operand));
  // Written even when it is 1, because the unit would otherwise keep a scale of 2 or 4 from an
  // earlier draw.
  glTexEnvf(GL_TEXTURE_ENV, scale, factor);
}

// One combiner's operation with its two arguments, as Direct3D gives them.
struct Operation {
  DWORD op, arg1, arg2;
};

// Hands the previous result through unchanged. Resolve substitutes it for operations that cannot
// run, and applyStages for a disabled alpha operation.
constexpr Operation kPassOn = {D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_CURRENT};

// The argument that a selection ignores does not count as a read, so a stage selecting the diffuse
// colour keeps its operation even without a texture.
bool ReadsTexture(const Operation& o) {
  return (o.op != D3DTOP_SELECTARG2 && (o.arg1 & D3DTA_SELECTMASK) == D3DTA_TEXTURE) ||
         (o.op != D3DTOP_SELECTARG1 && (o.arg2 & D3DTA_SELECTMASK) == D3DTA_TEXTURE);
}

// Compares the whole argument, modifiers included: a complemented current value changes the result
// and so is not a pass-through.
bool PassesOn(const Operation& o) {
  return (o.op == D3DTOP_SELECTARG1 && o.arg1 == D3DTA_CURRENT) ||
         (o.op == D3DTOP_SELECTARG2 && o.arg2 == D3DTA_CURRENT);
}

// What a combiner computes. A stage's missing texture matters only to an
// operation that reads it, which then passes the stage's input on; so does
// an operation the combiner does not offer, after saying so once.
Operation Resolve(const Operation& o, bool hasTexture) {
  if (o.op == 0 || o.op > 32 || !(kTextureOpCaps & (1u << (o.op - 1)))) {
    static std::atomic<bool> once;
    platform::sayOnce(once,
                      "d3d9: texture operation %lu is not supported by this Direct3D 9 device; the stage passes its "
                      "input on",
                      static_cast<unsigned long>(o.op));
    return kPassOn;
  }
  return !hasTexture && ReadsTexture(o) ? kPassOn : o;
}

// Fixed-function OpenGL runs a unit's combiner only while a texture target is enabled there, so a
// stage without a texture needs something to bind. The 1x1 texture is made on first use and kept
// in the device state. Its colour does not show, since Resolve has removed operations that would
// read a missing texture.
GLuint EmptyTexture(DeviceState& s) {
  if (!s.emptyTexture) {
    const GLubyte black[4] = {0, 0, 0, 255};
    glGenTextures(1, &s.emptyTexture);
    glBindTexture(GL_TEXTURE_2D, s.emptyTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return s.emptyTexture;
}

// Address modes without a case of their own repeat.
GLint Wrap(DWORD address) {
  switch (address) {
    case D3DTADDRESS_MIRROR:
      return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
      return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
      return GL_CLAMP_TO_BORDER;
    default:
      return GL_REPEAT;
  }
}

// The filters and wrap modes are stored in the texture object bound to the target, not in the
// unit, so the texture must be bound beforehand.
void ApplySampler(GLenum target, const DWORD* sampler, UINT levels) {
  // Filter values above LINEAR, such as anisotropic, are treated as linear.
  bool linearMin = sampler[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
  bool linearMag = sampler[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR;
  GLint min = linearMin ? GL_LINEAR : GL_NEAREST;
  // With one level a mip filter changes nothing but the cost.
  DWORD mipFilter = levels > 1 ? sampler[D3DSAMP_MIPFILTER] : DWORD(D3DTEXF_NONE);
  switch (mipFilter) {
    case D3DTEXF_POINT:
      min = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
      break;
    case D3DTEXF_NONE:
      break;
    default:
      min = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
      break;
  }
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, linearMag ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, Wrap(sampler[D3DSAMP_ADDRESSU]));
  glTexParameteri(target, GL_TEXTURE_WRAP_T, Wrap(sampler[D3DSAMP_ADDRESSV]));
  if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, Wrap(sampler[D3DSAMP_ADDRESSW]));
  // The largest level a mip filter may use, never past the smallest one;
  // without mip filtering level 0 is sampled.
  DWORD base = mipFilter == D3DTEXF_NONE ? 0 : sampler[D3DSAMP_MAXMIPLEVEL];
  // With 5 levels, a requested level of 7 becomes 4, the smallest one.
  glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, GLint(base < levels ? base : levels - 1));
}

// The texture matrix of the active unit: the shift of point samples for a
// 2D texture that one of the sampler's filters samples by point.
void ShiftPointSamples(TextureStore* store, GLenum target, const DWORD* sampler) {
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  D3DSURFACE_DESC desc;
  if (store && target == GL_TEXTURE_2D &&
      (sampler[D3DSAMP_MINFILTER] <= D3DTEXF_POINT || sampler[D3DSAMP_MAGFILTER] <= D3DTEXF_POINT) &&
      store->describe(0, &desc, D3DRTYPE_TEXTURE) == D3D_OK)
    glTranslatef(kTexelEdgeShift / float(desc.Width), kTexelEdgeShift / float(desc.Height), 0.0f);
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace

int applyStages(DeviceState& s) {
  GLint maxUnits = 2;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &maxUnits);
  Operation colour[kMaxTextureStages], alpha[kMaxTextureStages];
  int units = 0;  // the stages up to the last one that changes anything
  for (int i = 0; i < int(kMaxTextureStages) && i < maxUnits; ++i) {
    const DWORD* stage = s.stageStates[i];
    if (stage[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
    bool texture = storeOf(s.textures[i]) != nullptr;
    colour[i] = Resolve({stage[D3DTSS_COLOROP], stage[D3DTSS_COLORARG1], stage[D3DTSS_COLORARG2]}, texture);
    DWORD alphaOp = stage[D3DTSS_ALPHAOP];
    alpha[i] = alphaOp == D3DTOP_DISABLE
                   ? kPassOn
                   : Resolve({alphaOp, stage[D3DTSS_ALPHAARG1], stage[D3DTSS_ALPHAARG2]}, texture);
    if (!PassesOn(colour[i]) || !PassesOn(alpha[i])) units = i + 1;
  }
  D3DCOLOR f = s.renderStates[D3DRS_TEXTUREFACTOR];
  GLfloat factor[4] = {((f >> 16) & 0xFF) / 255.0f, ((f >> 8) & 0xFF) / 255.0f, (f & 0xFF) / 255.0f,
                       ((f >> 24) & 0xFF) / 255.0f};
  for (int i = 0; i < units; ++i) {
    s.gl.ActiveTexture(GLenum(GL_TEXTURE0 + i));
    TextureStore* store = storeOf(s.textures[i]);
    GLenum target = store ? glTargetOf(s.textures[i]) : GLenum(GL_TEXTURE_2D);
    glDisable(target == GL_TEXTURE_2D ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    glBindTexture(target, store ? store->glName(target) : EmptyTexture(s));
    glEnable(target);
    if (store) ApplySampler(target, s.samplerStates[i], store->levelCount());
    ShiftPointSamples(store, target, s.samplerStates[i]);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
    Combine(colour[i].op, colour[i].arg1, colour[i].arg2, false);
    Combine(alpha[i].op, alpha[i].arg1, alpha[i].arg2, true);
  }
  for (int i = units; i < int(kMaxTextureStages) && i < maxUnits; ++i) {
    s.gl.ActiveTexture(GLenum(GL_TEXTURE0 + i));
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_CUBE_MAP);
  }
  s.gl.ActiveTexture(GL_TEXTURE0);
  return units;
}

}  // namespace d3d9
