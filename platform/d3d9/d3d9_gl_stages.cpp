// Texture stages to OpenGL texture units: samplers applied to the bound
// texture, the stage's operations as GL_COMBINE functions.
#include "d3d9_gl_apply.h"
#include "d3d9_textures.h"

namespace d3d9 {

namespace {

struct Source {
  GLenum source;
  GLenum operand;
};

Source ArgSource(DWORD arg, bool alpha) {
  Source s{GL_PREVIOUS, GLenum(alpha ? GL_SRC_ALPHA : GL_SRC_COLOR)};
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: s.source = GL_PRIMARY_COLOR; break;
    case D3DTA_TEXTURE: s.source = GL_TEXTURE; break;
    case D3DTA_TFACTOR: s.source = GL_CONSTANT; break;
    default: s.source = GL_PREVIOUS; break;
  }
  bool complement = (arg & D3DTA_COMPLEMENT) != 0;
  if (alpha || (arg & D3DTA_ALPHAREPLICATE))
    s.operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  else
    s.operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
  return s;
}

// One combiner (colour or alpha) of a unit. An operation without a
// GL_COMBINE form passes the previous result on.
void Combine(DWORD op, DWORD arg1, DWORD arg2, bool alpha) {
  GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
  GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
  GLenum src0 = alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB, op0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
  GLenum src1 = alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB, op1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
  Source a = ArgSource(arg1, alpha), b = ArgSource(arg2, alpha);
  GLenum function = GL_MODULATE;
  float factor = 1;
  switch (op) {
    case D3DTOP_SELECTARG1: function = GL_REPLACE; break;
    case D3DTOP_SELECTARG2: function = GL_REPLACE; a = b; break;
    case D3DTOP_MODULATE: function = GL_MODULATE; break;
    case D3DTOP_MODULATE2X: function = GL_MODULATE; factor = 2; break;
    case D3DTOP_MODULATE4X: function = GL_MODULATE; factor = 4; break;
    case D3DTOP_ADD: function = GL_ADD; break;
    case D3DTOP_ADDSIGNED: function = GL_ADD_SIGNED; break;
    case D3DTOP_ADDSIGNED2X: function = GL_ADD_SIGNED; factor = 2; break;
    case D3DTOP_SUBTRACT: function = GL_SUBTRACT; break;
    default:  // not offered: pass the previous result on
      function = GL_REPLACE;
      a = {GL_PREVIOUS, GLenum(alpha ? GL_SRC_ALPHA : GL_SRC_COLOR)};
      break;
  }
  glTexEnvi(GL_TEXTURE_ENV, combine, GLint(function));
  glTexEnvi(GL_TEXTURE_ENV, src0, GLint(a.source));
  glTexEnvi(GL_TEXTURE_ENV, op0, GLint(a.operand));
  glTexEnvi(GL_TEXTURE_ENV, src1, GLint(b.source));
  glTexEnvi(GL_TEXTURE_ENV, op1, GLint(b.operand));
  glTexEnvf(GL_TEXTURE_ENV, scale, factor);
}

GLint Wrap(DWORD address) {
  switch (address) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
  }
}

void ApplySampler(GLenum target, const DWORD* sampler, UINT levels) {
  bool linearMin = sampler[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
  bool linearMag = sampler[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR;
  GLint min = linearMin ? GL_LINEAR : GL_NEAREST;
  // With one level a mip filter changes nothing but the cost.
  switch (levels > 1 ? sampler[D3DSAMP_MIPFILTER] : DWORD(D3DTEXF_NONE)) {
    case D3DTEXF_POINT: min = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST; break;
    case D3DTEXF_NONE: break;
    default: min = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR; break;
  }
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, linearMag ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, Wrap(sampler[D3DSAMP_ADDRESSU]));
  glTexParameteri(target, GL_TEXTURE_WRAP_T, Wrap(sampler[D3DSAMP_ADDRESSV]));
  if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, Wrap(sampler[D3DSAMP_ADDRESSW]));
  // The largest level a draw may use; never past the smallest one.
  DWORD base = sampler[D3DSAMP_MAXMIPLEVEL];
  glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, GLint(base < levels ? base : levels - 1));
}

}  // namespace

int applyStages(DeviceState& s) {
  int units = 0;
  GLint maxUnits = 2;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &maxUnits);
  for (int i = 0; i < int(kMaxTextureStages) && i < maxUnits; ++i) {
    const DWORD* stage = s.stageStates[i];
    TextureStore* store = storeOf(s.textures[i]);
    if (stage[D3DTSS_COLOROP] == D3DTOP_DISABLE || !store) break;
    GLenum target = glTargetOf(s.textures[i]);
    s.gl.ActiveTexture(GLenum(GL_TEXTURE0 + i));
    glDisable(target == GL_TEXTURE_2D ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    glBindTexture(target, store->glName(target));
    glEnable(target);
    ApplySampler(target, s.samplerStates[i], store->levelCount());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    Combine(stage[D3DTSS_COLOROP], stage[D3DTSS_COLORARG1], stage[D3DTSS_COLORARG2], false);
    DWORD alphaOp = stage[D3DTSS_ALPHAOP];
    Combine(alphaOp == D3DTOP_DISABLE ? DWORD(D3DTOP_SELECTARG1) : alphaOp,
            alphaOp == D3DTOP_DISABLE ? DWORD(D3DTA_CURRENT) : stage[D3DTSS_ALPHAARG1], stage[D3DTSS_ALPHAARG2], true);
    units = i + 1;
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
