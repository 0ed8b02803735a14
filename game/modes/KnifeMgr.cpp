// Knives move and are removed per tick; the trail is emitted and aged per
// drawn frame, so frozen knives keep leaving particles where they stand.
#include "KnifeMgr.h"

#include <d3dx9.h>

#include <cstdlib>

#include "MathUtil.h"
#include "DrawSteps.h"

namespace {

const DWORD kSpawnLimit = 63;  // a volley of two still fits with 62 in use
// Knives travel from y + 50 to -50, so one thrown at y = 0 starts to count as a hit after 70 % of
// its drop.
const float kHitHeight = -20.0f;
const float kRemoveProgress = 0.9f;
const float kNormalPace = 1.5f;
const float kSlowPace = 0.5f;
const float kParticleLife = 0.05f;
const float kParticleAgeing = 0.001f;
const float kTrailScale = 1.2f;
const int kQuadSize = 13;
// Indexed by lane and centred on -20, the same shift Spawn applies to x, so a throw from x = 0
// into lane 1 falls straight down.
const float kLaneTargetX[3] = {-40.0f, -20.0f, 0.0f};
const float kTargetY = -50.0f;
const int kTrailTexture = 3;

}  // namespace

bool KnifeMgr::Init() {
  m_material.Initialize();
  m_mesh.Initialize();
  return Reset();
}

bool KnifeMgr::Load(RenderDevice* device, TexMgr* textures) {
  m_material.SetColor(0, 255, 255, 255, 255, 0.0f);
  m_material.SetColor(1, 0, 0, 0, 255, 0.0f);
  m_material.SetColor(2, 0, 0, 0, 255, 0.0f);
  m_mesh.Create(1);
  m_mesh.SetupQuad(device, kQuadSize, kQuadSize, 0.0f, 0.0f, 0, 0, 0, 0);
  // Slots 0 to 2 are indexed by KnifeRecord::colour, so this order decides which picture each
  // colour number shows.
  m_textures[0] = textures->Find("Knife_r.bmp");
  m_textures[1] = textures->Find("Knife_g.bmp");
  m_textures[2] = textures->Find("Knife_b.bmp");
  m_textures[kTrailTexture] = textures->Find("Knife_a.bmp");
  m_speedMode = 0;
  return true;
}

bool KnifeMgr::Reset() {
  for (KnifeRecord& knife : m_knives) {
    for (int i = 0; i < 3; ++i) knife.position[i] = knife.start[i] = knife.target[i] = 0.0f;
    knife.active = knife.live = 0;
  }
  m_count = 0;
  m_speedMode = 0;
  for (KnifeParticle& particle : m_particles) {
    particle.alive = 0;
    particle.life = 0.0f;
  }
  // At speed 0 Spawn adds nothing, so no knives appear after a reset until SetKnifeSpeed is
  // called.
  m_knifeSpeed = 0.0f;
  m_freeze = 0;
  return true;
}

bool KnifeMgr::Release() {
  m_material.Clear();
  m_mesh.Terminate();
  return true;
}

bool KnifeMgr::Spawn(float x, float y, float z) {
  // A full table is reported as false, but a speed of 0 returns true: nothing was to be thrown,
  // which is not a failure.
  if (m_count >= kSpawnLimit) return false;
  if (m_knifeSpeed == 0.0f) return true;
  const int n = rand() % 2 + 1;
  int previousLane = -1;
  for (int k = 0; k < n; ++k) {
    KnifeRecord& knife = m_knives[m_count];
    knife.active = 1;
    knife.live = 1;
    knife.position[0] = knife.start[0] = x - 20.0f;
    knife.position[1] = knife.start[1] = y + 50.0f;
    knife.position[2] = knife.start[2] = z;
    knife.scale = 1.0f;
    knife.colour = static_cast<WORD>(rand() % 3);
    // Copied at the throw, so a later SetKnifeSpeed does not affect knives already in flight. The
    // speed mode does, because Update reads it each tick.
    knife.speed = m_knifeSpeed;
    int lane;
    // Draws again until the lane differs from the one before, so a volley of two leaves one of the
    // three lanes free. The initial -1 matches no lane, so the first draw stands.
    do {
      lane = rand() % 3;
    } while (lane == previousLane);
    previousLane = lane;
    knife.lane = static_cast<WORD>(lane);
    knife.target[0] = kLaneTargetX[lane];
    knife.target[1] = kTargetY;
    knife.target[2] = z;
    knife.progress = 0.0f;
    // The x difference comes first, so the angle is measured from the vertical. A straight fall
    // gives 0; from (-20, 50) to (0, -50) it is -atan2(-20, 100), about 0.197 radians.
    knife.angle = -MathATan2(knife.start[0] - knife.target[0], knife.start[1] - knife.target[1]);
    ++m_count;
  }
  return true;
}

bool KnifeMgr::Update(RenderDevice*, WORD, float dt) {
  if (m_freeze) return true;
  for (DWORD i = 0; i < m_count; ++i) {
    KnifeRecord& knife = m_knives[i];
    if (!knife.active || !knife.live) continue;
    // With speed 1 and dt 0.02 a tick adds 0.03 in normal mode and 0.01 in slow mode, so the path
    // to the removal point takes about 30 or 90 ticks.
    const float step = m_speedMode == 0 ? knife.speed * kNormalPace * dt : kSlowPace * knife.speed * dt;
    knife.progress += step;
    if (knife.progress > 1.0f) knife.progress = 1.0f;
    D3DXVECTOR3 start(knife.start[0], knife.start[1], knife.start[2]);
    D3DXVECTOR3 target(knife.target[0], knife.target[1], knife.target[2]);
    D3DXVECTOR3 now;
    VecLerpCos(&now, &start, &target, knife.progress);
    knife.position[0] = now.x;
    knife.position[1] = now.y;
    knife.position[2] = now.z;
    // Grows from 0.5 at the start to 2.3 at progress 0.9. The 1.0 set by Spawn lasts only until
    // the first unfrozen Update.
    knife.scale = knife.progress * 2.0f + 0.5f;
  }
  // The knife moved into a freed slot is looked at only on the next tick.
  for (DWORD i = 0; i < m_count; ++i) {
    const KnifeRecord& knife = m_knives[i];
    // Removal has its own pass because Remove refills slot i from the end; done in the movement
    // loop, the refilled knife would miss its step for this tick.
    if (knife.active && knife.live && knife.progress >= kRemoveProgress) Remove(i);
  }
  return true;
}

// Compares lane numbers, not x positions, and leaves the knife in place. It can thus return true
// on several ticks in a row, until the knife is removed.
bool KnifeMgr::HitTest(WORD lane, void*) {
  for (DWORD i = 0; i < m_count; ++i) {
    const KnifeRecord& knife = m_knives[i];
    if (knife.active && knife.live && knife.position[1] <= kHitHeight && knife.lane == lane) return true;
  }
  return false;
}

bool KnifeMgr::Remove(DWORD index) {
  // Also catches an empty table, where m_count - 1 would wrap around.
  if (index >= m_count) return false;
  const DWORD last = m_count - 1;
  if (index == last || m_count == 1) {
    m_knives[index].active = 0;
  } else {
    // The last knife fills the gap, which keeps slots 0 to m_count - 1 in use but changes order
    // and indices. With five knives, Remove(1) moves slot 4 to slot 1.
    m_knives[index] = m_knives[last];
    m_knives[last].active = 0;
    m_knives[last].progress = 0.0f;
  }
  --m_count;
  return true;
}

// Unlike Reset, this leaves the particles to fade out in Draw and keeps the speed, the speed mode
// and the freeze.
bool KnifeMgr::Clear() {
  for (KnifeRecord& knife : m_knives) {
    for (int i = 0; i < 3; ++i) knife.position[i] = knife.start[i] = knife.target[i] = 0.0f;
    knife.active = knife.live = 0;
  }
  m_count = 0;
  return true;
}

bool KnifeMgr::Draw(RenderDevice* device, EffectSlot* effect, Material* shared) {
  for (DWORD i = 0; i < m_count; ++i) {
    const KnifeRecord& knife = m_knives[i];
    if (!knife.active) continue;
    // Each knife takes the first free particle per frame; when none is free it leaves no trace
    // that frame. A particle lives about 50 frames, so 150 slots sustain full trails for about
    // three knives.
    for (KnifeParticle& particle : m_particles) {
      if (particle.alive) continue;
      particle.alive = 1;
      for (int c = 0; c < 3; ++c) particle.position[c] = knife.position[c];
      particle.angle = knife.angle;
      particle.scale = knife.scale;
      particle.life = kParticleLife;
      break;
    }
  }
  for (KnifeParticle& particle : m_particles) {
    if (!particle.alive) continue;
    // New particles age in the same call, so they first appear at 0.049, an alpha of 12 out of
    // 255.
    particle.life -= kParticleAgeing;
    if (particle.life <= 0.0f) {
      particle.life = 0.0f;
      particle.alive = 0;
    }
  }

  device->SetBlendMode(kBlendAlpha);
  for (const KnifeParticle& particle : m_particles) {
    if (!particle.alive) continue;
    drawsteps::Paint(shared, device, 100, 0, 255, static_cast<int>(particle.life * 255.0f));
    const float s = kTrailScale * particle.scale;
    D3DXMATRIX world =
        drawsteps::World(s, s, s, particle.angle, particle.position[0], particle.position[1], particle.position[2]);
    device->SetWorldMatrix(effect, &world);
    drawsteps::Quad(device, effect, &m_mesh, m_textures[kTrailTexture]);
  }
  device->SetBlendMode(kBlendAlphaTested);

  drawsteps::Paint(&m_material, device, 200, 200, 255, 255);
  // Every active knife is drawn once here; those at y = 0 or below are then drawn again over it
  // with brighter colours and another blend mode.
  DrawKnives(device, effect, false);
  device->SetBlendMode(kBlendDestAlpha);
  drawsteps::Paint(&m_material, device, 255, 255, 255, 255);
  DrawKnives(device, effect, true);
  device->SetBlendMode(kBlendAlphaTested);
  return true;
}

void KnifeMgr::DrawKnives(RenderDevice* device, EffectSlot* effect, bool lowerHalfOnly) {
  // One pass per colour groups the draws by texture. The tint comes from whatever the caller
  // painted last.
  for (WORD colour = 0; colour < 3; ++colour) {
    for (DWORD i = 0; i < m_count; ++i) {
      const KnifeRecord& knife = m_knives[i];
      if (!knife.active || knife.colour != colour) continue;
      if (lowerHalfOnly && knife.position[1] > 0.0f) continue;
      D3DXMATRIX world = drawsteps::World(knife.scale, knife.scale, knife.scale, knife.angle, knife.position[0],
                                          knife.position[1], knife.position[2]);
      device->SetWorldMatrix(effect, &world);
      drawsteps::Quad(device, effect, &m_mesh, m_textures[colour]);
    }
  }
}
