// The angle and the cross-fade level advance once per drawn frame.
#include "Stage.h"

#include <d3dx9.h>

#include "MathUtil.h"
#include "DrawSteps.h"

namespace {

// The values index both m_textures and kTextureNames, so a new layer or a changed order has to be
// made in the enum and the name table together.
enum Layer { kStage = 0, kSpellBackdrop, kClockFace, kBurst1, kBurst2 };
const char* const kTextureNames[5] = {"stage.jpg", "tokei_bg1.bmp", "tokei_bg2.bmp", "eff_1.bmp", "eff_2.bmp"};
const float kTwoPi = 6.2831855f;
// At these steps a full turn of the clock face takes about 1257 unfrozen draws (6.283 / 0.005) and
// a cross-fade takes 100.
const float kAngleStep = 0.005f;
const float kLevelStep = 0.01f;
// On the -1 to 1 screen axis the field runs from -0.215 - 0.785 = -1 to -0.215 + 0.785 = 0.57, so
// centre and width must change together.
const float kFieldCentreX = -0.215f;  // the play field spans the left 78.5 % of the screen
const float kFieldWidth = 0.785f;

// The clock face: twice the screen, turned by the angle, its centre circling
// at radius 0.2.
D3DXMATRIX ClockFace(float angle) {
  return drawsteps::World(2.0f, 2.0f, 1.0f, angle, 0.2f * MathCos(angle), 0.2f * MathSin(angle), 0.0f);
}

}  // namespace

bool Stage::Init() {
  m_mesh.Initialize();
  return Reset();
}

bool Stage::Reset() {
  // This is more than one turn but less than two, so the single subtraction in Draw wraps it at
  // once: 10.005 becomes about 3.72.
  m_angle = 10.0f;
  m_level = 1.0f;
  m_mode = 0;
  m_phase = 0;
  m_frozen = 0;
  return true;
}

bool Stage::Load(RenderDevice* device, TexMgr* textures) {
  m_mesh.Create(1);
  m_mesh.SetupQuad(device, 2, 2, 0.0f, 0.0f, 0, 0, 0, 0);
  for (int i = 0; i < 5; ++i) m_textures[i] = textures->Find(kTextureNames[i]);
  return true;
}

bool Stage::Release() {
  m_mesh.Terminate();
  return true;
}

bool Stage::Update(RenderDevice*, float) { return true; }

bool Stage::SetMode(WORD mode) {
  // Only a change of mode restarts the cross-fade; repeating the current mode on each tick leaves
  // a running fade alone.
  if (mode != m_mode) m_level = 0.0f;
  m_mode = mode;
  return true;
}

void Stage::Layer(RenderDevice* device, EffectSlot* effect, Material* shared, TexMember* texture, float alpha,
                  const D3DXMATRIX& world) {
  // Out-of-range alphas pass unchanged; the colour clamp makes them opaque or invisible.
  drawsteps::Paint(shared, device, 255, 255, 255, static_cast<int>(alpha));
  device->SetWorldMatrix(effect, &world);
  drawsteps::Quad(device, effect, &m_mesh, texture);
}

bool Stage::Draw(RenderDevice* device, EffectSlot* effect, Material* shared) {
  drawsteps::ScreenCamera(device, effect);
  device->SetSamplerMode(0, kFilterPointNoMip, kAddressWrap);
  // While frozen the layers are still drawn with angle and level held, so a fade resumes where it
  // stopped.
  if (!m_frozen) {
    m_angle += kAngleStep;
    if (m_angle >= kTwoPi) m_angle -= kTwoPi;
    m_level += kLevelStep;
    if (m_level >= 1.0f) m_level = 1.0f;
  }
  const D3DXMATRIX field = drawsteps::Translation(kFieldCentreX, 0.0f, 0.0f);

  if (m_mode == 0) {
    device->SetBlendMode(kBlendAlpha);
    m_phase = 0;
    // The factor 2 keeps the backdrop opaque for the first half of the fade: level 0.5 gives 255,
    // level 0.75 gives 127. The stage picture is drawn last and covers it as the level rises.
    Layer(device, effect, shared, m_textures[kSpellBackdrop], (1.0f - m_level) * 255.0f * 2.0f, field);
    Layer(device, effect, shared, m_textures[kClockFace], (1.0f - m_level) * 255.0f * 0.3f, ClockFace(m_angle));
    Layer(device, effect, shared, m_textures[kStage], m_level * 255.0f,
          drawsteps::World(kFieldWidth, 1.0f, 0.5f, 0.0f, kFieldCentreX, 0.0f, 0.0f));
    device->SetBlendMode(kBlendAlphaTested);
  } else if (m_mode == 1) {
    device->SetSamplerMode(0, kFilterLinear, kAddressWrap);
    device->SetBlendMode(kBlendAlpha);
    Layer(device, effect, shared, m_textures[kSpellBackdrop], m_level * 255.0f * 2.0f, field);
    Layer(device, effect, shared, m_textures[kClockFace], m_level * 0.3f * 255.0f, ClockFace(m_angle));
    const float burst = 5.0f * m_level;
    // The burst grows with the level while its alpha falls twice as fast: at level 0.25 the scale
    // is 1.25 and the alpha 127, and from level 0.5 on it is invisible.
    Layer(device, effect, shared, m_textures[kBurst1], (1.0f - 2.0f * m_level) * 255.0f,
          drawsteps::World(burst, burst, 1.0f, m_level, kFieldCentreX, 0.0f, 0.0f));
    // The second burst image reuses the material just set.
    D3DXMATRIX second = drawsteps::World(burst, burst, 1.0f, -m_level, kFieldCentreX, 0.0f, 0.0f);
    device->SetWorldMatrix(effect, &second);
    drawsteps::Quad(device, effect, &m_mesh, m_textures[kBurst2]);
    device->SetBlendMode(kBlendAlphaTested);
    device->SetSamplerMode(0, kFilterPointNoMip, kAddressWrap);
  }
  return true;
}
