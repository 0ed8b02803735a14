// Fixed-function lighting: the material, the enabled lights and the global
// ambient colour, in OpenGL's lighting model, which computes what Direct3D's
// does (emissive + ambient x global ambient + the lights' terms, clamped,
// alpha from the diffuse colour).
#include "d3d9_gl_apply.h"

namespace d3d9 {

namespace {

void Colour(GLenum face, GLenum name, const D3DCOLORVALUE& c) {
  GLfloat v[4] = {c.r, c.g, c.b, c.a};
  glMaterialfv(face, name, v);
}

void LightColour(GLenum light, GLenum name, const D3DCOLORVALUE& c) {
  GLfloat v[4] = {c.r, c.g, c.b, c.a};
  glLightfv(light, name, v);
}

void SetLight(GLenum gl, const D3DLIGHT9& l) {
  LightColour(gl, GL_DIFFUSE, l.Diffuse);
  LightColour(gl, GL_SPECULAR, l.Specular);
  LightColour(gl, GL_AMBIENT, l.Ambient);
  if (l.Type == D3DLIGHT_DIRECTIONAL) {
    // OpenGL's directional light is given by the direction towards it.
    GLfloat towards[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0};
    glLightfv(gl, GL_POSITION, towards);
    glLightf(gl, GL_SPOT_CUTOFF, 180);
    glLightf(gl, GL_CONSTANT_ATTENUATION, 1);
    glLightf(gl, GL_LINEAR_ATTENUATION, 0);
    glLightf(gl, GL_QUADRATIC_ATTENUATION, 0);
    return;
  }
  GLfloat position[4] = {l.Position.x, l.Position.y, l.Position.z, 1};
  glLightfv(gl, GL_POSITION, position);
  glLightf(gl, GL_CONSTANT_ATTENUATION, l.Attenuation0);
  glLightf(gl, GL_LINEAR_ATTENUATION, l.Attenuation1);
  glLightf(gl, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
  if (l.Type == D3DLIGHT_SPOT) {
    GLfloat direction[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
    glLightfv(gl, GL_SPOT_DIRECTION, direction);
    float cutoff = l.Phi * 0.5f * 180.0f / 3.14159265f;
    glLightf(gl, GL_SPOT_CUTOFF, cutoff < 0 ? 0 : cutoff > 90 ? 90 : cutoff);
    glLightf(gl, GL_SPOT_EXPONENT, l.Falloff < 0 ? 0 : l.Falloff > 128 ? 128 : l.Falloff);
  } else {
    glLightf(gl, GL_SPOT_CUTOFF, 180);
  }
}

}  // namespace

bool applyLighting(DeviceState& s, bool pretransformed, bool hasDiffuse) {
  const DWORD* r = s.renderStates;
  // Pre-transformed vertices are never lit.
  if (pretransformed || r[D3DRS_LIGHTING] == FALSE) {
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    return false;
  }
  glEnable(GL_LIGHTING);
  D3DCOLOR ambient = r[D3DRS_AMBIENT];
  GLfloat global[4] = {((ambient >> 16) & 0xFF) / 255.0f, ((ambient >> 8) & 0xFF) / 255.0f, (ambient & 0xFF) / 255.0f,
                       ((ambient >> 24) & 0xFF) / 255.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, global);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, r[D3DRS_LOCALVIEWER] ? GL_TRUE : GL_FALSE);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  if (r[D3DRS_NORMALIZENORMALS])
    glEnable(GL_NORMALIZE);
  else
    glDisable(GL_NORMALIZE);

  const D3DMATERIAL9& m = s.material;
  Colour(GL_FRONT_AND_BACK, GL_DIFFUSE, m.Diffuse);
  Colour(GL_FRONT_AND_BACK, GL_AMBIENT, m.Ambient);
  Colour(GL_FRONT_AND_BACK, GL_EMISSION, m.Emissive);
  bool specular = r[D3DRS_SPECULARENABLE] != FALSE;
  D3DCOLORVALUE none = {0, 0, 0, 0};
  Colour(GL_FRONT_AND_BACK, GL_SPECULAR, specular ? m.Specular : none);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.Power < 0 ? 0 : m.Power > 128 ? 128 : m.Power);

  // A vertex colour can stand in for one material colour (OpenGL tracks
  // one): the first source that names the vertex's diffuse colour.
  glDisable(GL_COLOR_MATERIAL);
  if (hasDiffuse && r[D3DRS_COLORVERTEX]) {
    struct {
      D3DRENDERSTATETYPE state;
      GLenum mode;
    } sources[] = {
        {D3DRS_DIFFUSEMATERIALSOURCE, GL_DIFFUSE},
        {D3DRS_AMBIENTMATERIALSOURCE, GL_AMBIENT},
        {D3DRS_EMISSIVEMATERIALSOURCE, GL_EMISSION},
        {D3DRS_SPECULARMATERIALSOURCE, GL_SPECULAR},
    };
    for (const auto& src : sources)
      if (r[src.state] == D3DMCS_COLOR1) {
        glColorMaterial(GL_FRONT_AND_BACK, src.mode);
        glEnable(GL_COLOR_MATERIAL);
        break;
      }
  }

  // Lights live in world space: load the view alone while placing them.
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&s.transforms[D3DTS_VIEW].m[0][0]);
  s.transformsDirty = true;
  for (DWORD i = 0; i < kMaxLights; ++i) {
    GLenum gl = GLenum(GL_LIGHT0 + i);
    D3DLIGHTTYPE type = s.lights[i].Type;
    if (!s.lightEnabled[i] || type < D3DLIGHT_POINT || type > D3DLIGHT_DIRECTIONAL) {
      glDisable(gl);
      continue;
    }
    glEnable(gl);
    SetLight(gl, s.lights[i]);
  }
  return true;
}

}  // namespace d3d9
