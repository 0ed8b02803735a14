// Mireva's timers count game time: float timers lose dt x 1000 computed in
// double precision, the integer wait loses it truncated (19 per tick). Her
// trail, circle spin, growth and glow advance per drawn frame.
#include "Mireva.h"

#include <d3dx9.h>

#include <cstdio>
#include <cstdlib>

#include "MathUtil.h"
#include "DrawSteps.h"
#include "Sound.h"

namespace {

const float kLaneX[3] = {-10.0f, 0.0f, 10.0f};
const int kQuadSize = 30;
const int kMagicSlot = 11;
const int kGameOverFrame = 13;
const int kWindUpTicks = 5;  // the frame advances once the counter passes this
const int kRecoverTicks = 10;
const int kSpellChanceOutOfTen = 7;
const float kTwoPi = 6.2831855f;
const float kTrailStart = 0.9f;
const float kTrailFade = 0.05f;
const float kCircleTilt = 0.7f;

const SoundFile kSounds[] = {
    {kSoundThrow, "./SND/SE01.wav"}, {kSoundRun, "./SND/SE04.wav"}, {kSoundSpell, "./SND/SE07.wav"}};

// The result may fall slightly below zero. Callers test for > 0 before subtracting, so it stays
// there until the timer is reloaded.
float LessOneStep(float timer, float dt) {
  return static_cast<float>(static_cast<double>(timer) - static_cast<double>(dt) * 1000.0);
}

}  // namespace

void Mireva::StartValues() {
  for (Afterimage& image : m_trail) image = Afterimage{0, 0.0f, 0.0f, 0.0f, 0.0f};
  const float start[3] = {0.0f, 0.0f, 150.0f};
  for (int i = 0; i < 3; ++i) m_position[i] = m_moveStart[i] = m_moveTarget[i] = start[i];
  m_moveProgress = 0.0f;
  // At speed 0 a move makes no progress, so she stays in kMoving until a positive speed is set.
  m_moveSpeed = 0.0f;
  m_spellLength = 15000.0f;
  m_spellInterval = 60000.0f;
  m_spellCountdown = 60000.0f;
  m_phaseLength = 1000.0f;
  m_phaseTimer = 0.0f;
  m_circleGrowth = 0.0f;
  m_glow = 0.0f;
  m_circleAngle = 0.0f;
  m_throwFlag = 0;
  m_frozen = 0;
  m_spellsBlocked = 0;
  m_waitTime = 100;
  m_moveState = kChoose;
  m_spellState = kIdle;
  // Lane 1 is x = 0 in kLaneX and so matches the start position above.
  m_lane = 1;
  m_frame = 0;
  m_spellCount = 0;
}

bool Mireva::Init() {
  m_material.Initialize();
  m_mesh.Initialize();
  StartValues();
  return true;
}

bool Mireva::Reset() {
  StartValues();
  return true;
}

bool Mireva::Load(RenderDevice* device, TexMgr* textures) {
  m_spellCount = 0;
  m_material.SetColor(0, 255, 255, 255, 255, 0.0f);
  m_material.SetColor(1, 0, 0, 0, 255, 0.0f);
  m_material.SetColor(2, 0, 0, 0, 255, 0.0f);
  m_mesh.Create(1);
  m_mesh.SetupQuad(device, kQuadSize, kQuadSize, 0.0f, 0.0f, 0, 0, 0, 0);
  // Frame n holds picture n + 1, so frame 10 is Mireva_1_11.bmp. Slot 11 belongs to the magic
  // circle, which is why picture 12 goes to slot 13.
  for (int frame = 0; frame <= 10; ++frame) {
    char name[16];
    snprintf(name, sizeof name, "Mireva_1_%d.bmp", frame + 1);
    m_textures[frame] = textures->Find(name);
  }
  m_textures[kGameOverFrame] = textures->Find("Mireva_1_12.bmp");
  m_textures[kMagicSlot] = textures->Find("Magic.bmp");
  for (const SoundFile& sound : kSounds) {
    SoundLoad(sound.id, sound.path);
    SoundBind(sound.id, sound.id);
  }
  return true;
}

bool Mireva::Release() {
  m_material.Clear();
  m_mesh.Terminate();
  for (const SoundFile& sound : kSounds) SoundUnload(sound.id);
  return true;
}

bool Mireva::Update(RenderDevice*, float dt) {
  if (m_frozen) return true;
  // Runs before Move so that a throw flag raised here ends the wind-up within the same tick.
  Animate();
  Move(dt);
  SpellTimer(dt);
  return true;
}

void Mireva::Animate() {
  switch (m_moveState) {
    case kChoose:
    case kWaiting:
      m_frame = 0;
      break;
    case kWindUp: {
      // The counter climbs from 0 to 6 and the next tick advances the frame, so each wind-up frame
      // lasts seven ticks.
      if (m_frameCounter <= kWindUpTicks) {
        ++m_frameCounter;
        break;
      }
      ++m_frame;
      m_frameCounter = 0;
      // Lanes 0 and 1 wind up through frames 3-6, lane 2 through 7-10.
      const WORD release = m_lane == 2 ? 9 : 5;
      const WORD last = m_lane == 2 ? 10 : 6;
      // Tested only when the frame has just changed, so the sound plays once per throw. Move
      // starts at frame 3 or 7, so in either case the sound comes on tick 14 and the throw flag on
      // tick 28.
      if (m_frame == release) SoundPlay(kSoundThrow);
      if (m_frame > last) {
        // Steps back to the last valid frame. Animate has no case for kRecover, so this pose is
        // held through the recovery.
        m_frame = last;
        m_throwFlag = 1;
        m_frameCounter = 0;
      }
      break;
    }
    case kGameOver:
      m_frame = kGameOverFrame;
      break;
    default:
      break;
  }
}

void Mireva::Move(float dt) {
  switch (m_moveState) {
    case kChoose: {
      // Drawing the current lane still leads through kMoving, which then acts as a pause as long
      // as a real move.
      const WORD lane = static_cast<WORD>(rand() % 3);
      if (lane != m_lane) SoundPlay(kSoundRun);
      m_waitCountdown = m_waitTime;
      m_moveProgress = 0.0f;
      // Both ends start from the current position and only the target's x is replaced, so y and z
      // do not change during the move.
      for (int i = 0; i < 3; ++i) m_moveStart[i] = m_moveTarget[i] = m_position[i];
      m_moveTarget[0] = kLaneX[lane];
      // Must come before m_lane is overwritten, as it compares the old lane with the new. Frame 1
      // is for moves toward smaller x and frame 2 for larger; Animate leaves it alone while she
      // moves.
      m_frame = lane == m_lane ? 0 : (lane < m_lane ? 1 : 2);
      m_lane = lane;
      m_moveState = kMoving;
      break;
    }
    case kMoving: {
      // The position uses the progress before it advances, so a move ends a
      // little short of the lane.
      D3DXVECTOR3 start(m_moveStart[0], m_moveStart[1], m_moveStart[2]);
      D3DXVECTOR3 target(m_moveTarget[0], m_moveTarget[1], m_moveTarget[2]);
      D3DXVECTOR3 now;
      VecLerpSin(&now, &start, &target, m_moveProgress);
      m_position[0] = now.x;
      m_position[1] = now.y;
      m_position[2] = now.z;
      m_moveProgress += m_moveSpeed * dt;
      if (m_moveProgress >= 1.0f) m_moveState = kWaiting;
      m_frameCounter = 0;
      break;
    }
    case kWaiting:
      if (m_waitCountdown > 0) {
        // At 19 per tick a wait of 100 runs 81, 62, 43, 24, 5, -14, and the wind-up begins on the
        // seventh tick.
        m_waitCountdown -= static_cast<int>(static_cast<double>(dt) * 1000.0);
      } else {
        m_moveState = kWindUp;
        m_frame = m_lane == 2 ? 7 : 3;
      }
      break;
    case kWindUp:
      if (m_throwFlag) {
        m_frameCounter = 0;
        m_moveState = kRecover;
      }
      break;
    case kRecover:
      // Eleven ticks count up from 0 and the twelfth returns to kChoose.
      if (m_frameCounter > kRecoverTicks) {
        m_frameCounter = 0;
        m_moveState = kChoose;
      } else {
        ++m_frameCounter;
      }
      break;
    default:
      break;
  }
}

void Mireva::SpellTimer(float dt) {
  switch (m_spellState) {
    case kIdle:
      // The same countdown has two uses: in kIdle it is the time to the next attempt, and during a
      // spell it is the time the spell has left.
      if (m_spellCountdown > 0.0f) {
        m_spellCountdown = LessOneStep(m_spellCountdown, dt);
        break;
      }
      if (rand() % 10 < kSpellChanceOutOfTen && !m_spellsBlocked) {
        SoundPlay(kSoundSpell);
        m_circleGrowth = 0.0f;
        ++m_spellCount;
        m_spellCountdown = m_spellLength;
        m_spellState = kStarting;
      } else {
        // A failed or blocked attempt waits a full interval, 60 seconds by default, before the
        // next draw.
        m_spellCountdown = m_spellInterval;
        m_phaseTimer = m_phaseLength;
      }
      break;
    // Lasts one tick and enters phase B first, so the phases run B, A, B and so on.
    case kStarting:
      m_phaseTimer = m_phaseLength;
      m_spellState = kPhaseB;
      break;
    case kPhaseA:
    case kPhaseB:
      if (m_phaseTimer > 0.0f) {
        m_phaseTimer = LessOneStep(m_phaseTimer, dt);
      } else {
        m_phaseTimer = m_phaseLength;
        m_spellState = m_spellState == kPhaseA ? kPhaseB : kPhaseA;
      }
      // Checked after the phase change so that the end of the spell wins when both timers run out
      // on the same tick.
      if (m_spellCountdown > 0.0f) {
        m_spellCountdown = LessOneStep(m_spellCountdown, dt);
      } else {
        m_spellCountdown = m_spellInterval;
        m_phaseTimer = m_phaseLength;
        m_spellState = kIdle;
      }
      break;
    default:
      break;
  }
}

void Mireva::ShowGameOver() {
  m_spellState = kIdle;
  m_moveState = kGameOver;
  // Update must run again for Animate to select the game-over frame. Move has no case for
  // kGameOver, so she stays put, and the block keeps SpellTimer from starting a spell.
  m_frozen = 0;
  m_spellsBlocked = 1;
}

int Mireva::ActiveTrail() const {
  int n = 0;
  for (const Afterimage& image : m_trail) n += image.active ? 1 : 0;
  return n;
}

bool Mireva::Draw(RenderDevice* device, EffectSlot* effect, Material* shared) {
  // Fills at most one free slot per frame, even while she is frozen or standing still.
  for (Afterimage& image : m_trail) {
    if (image.active) continue;
    image = Afterimage{1, m_position[0], m_position[1], m_position[2], kTrailStart};
    break;
  }
  for (Afterimage& image : m_trail) {
    if (!image.active) continue;
    // A new image is aged at once, so it first shows at 0.85 (alpha 216) and is gone after about
    // 18 frames.
    image.alpha -= kTrailFade;
    if (image.alpha <= 0.0f) {
      image.alpha = 0.0f;
      image.active = 0;
    }
  }

  DrawMagic(device, effect, shared);

  TexMember* frame = m_textures[m_frame < kTextureCount ? m_frame : 0];
  device->SetBlendMode(kBlendAlpha);
  for (const Afterimage& image : m_trail) {
    if (!image.active) continue;
    drawsteps::Paint(shared, device, 128, 128, 128, static_cast<int>(image.alpha * 255.0f));
    D3DXMATRIX world = drawsteps::Translation(image.x - 20.0f, image.y + 50.0f, image.z);
    device->SetWorldMatrix(effect, &world);
    drawsteps::Quad(device, effect, &m_mesh, frame);
  }
  device->SetBlendMode(kBlendAlphaTested);
  // The afterimages left grey, fading colours on the device; applying m_material brings back the
  // full white set in Load.
  m_material.Apply(device, 0);
  m_material.Apply(device, 1);
  m_material.Apply(device, 2);
  // KnifeMgr::Spawn adds the same -20 and +50, so knives spawned at her position start from the
  // centre of her picture.
  D3DXMATRIX world = drawsteps::Translation(m_position[0] - 20.0f, m_position[1] + 50.0f, m_position[2]);
  device->SetWorldMatrix(effect, &world);
  drawsteps::Quad(device, effect, &m_mesh, frame);
  return true;
}

bool Mireva::DrawMagic(RenderDevice* device, EffectSlot* effect, Material* shared) {
  if (!m_frozen) {
    // A full turn takes about 628 frames. The wrap keeps the angle from growing without limit.
    m_circleAngle -= 0.01f;
    if (m_circleAngle <= -kTwoPi) m_circleAngle += kTwoPi;
  }
  drawsteps::PaintAll(shared, device, 255, 255, 255, 255);
  if (!m_frozen) {
    m_circleGrowth += 0.025f;
    // The cap keeps the value within the range of the arcsine below. Growth takes about 40 frames
    // and speeds up toward the end, as the arcsine steepens near 1.
    if (m_circleGrowth >= 1.0f) m_circleGrowth = 1.0f;
  }
  float size;
  if (m_spellState == kIdle) {
    size = MathASin(m_circleGrowth) * 0.25f;
  } else {
    device->SetBlendMode(kBlendDestAlpha);
    if (!m_frozen) {
      // This loss applies in every spell state and adds to the change made further down: phase B
      // gains a net 0.03 per frame, and phase A loses 0.07.
      if (m_glow > 0.0f) {
        m_glow -= 0.02f;
      } else {
        m_glow = 0.0f;
      }
    }
    // At full growth the arcsine is about 1.57, giving a scale of 5.5 during a spell against 0.39
    // when idle. SpellTimer sets the growth back to 0 when a spell starts, so the large circle
    // opens from nothing.
    size = MathASin(m_circleGrowth) * 3.5f;
  }

  D3DXMATRIX scale;
  MatrixIdentity(&scale);
  scale._11 = scale._22 = scale._33 = size;
  D3DXMATRIX spin;
  MatrixRotationZ(&spin, m_circleAngle);
  D3DXMATRIX tilt;
  MatrixRotationX(&tilt, kCircleTilt);
  D3DXMATRIX spun;
  // The spin comes before the tilt so that the circle turns within its own tilted plane; the other
  // way round, the tilted circle would swing about the z axis.
  MatrixMultiply(&spun, &scale, &spin);
  D3DXMATRIX world;
  MatrixMultiply(&world, &spun, &tilt);
  // The product holds no translation yet, so the position can be written straight in. The circle's
  // centre sits 10 units below that of her picture.
  world._41 = m_position[0] - 20.0f;
  world._42 = m_position[1] + 40.0f;
  world._43 = m_position[2];
  device->SetWorldMatrix(effect, &world);
  device->SetBlendMode(kBlendDestAlpha);
  drawsteps::Quad(device, effect, &m_mesh, m_textures[kMagicSlot]);

  if (!m_frozen) {
    if (m_spellState == kPhaseB) {
      if (m_glow < 1.0f) {
        m_glow += 0.05f;
      } else {
        m_glow = 1.0f;
      }
    } else if (m_glow > 0.0f) {
      m_glow -= 0.05f;
    } else {
      m_glow = 0.0f;
    }
  }

  const float offsets[3] = {0.0f, 0.2f, 0.4f};
  // Three glow layers go over the circle, each 0.2 higher and fainter than the last. With a glow
  // of 1 their alphas are 255, 170 and 85.
  for (int k = 3; k >= 1; --k) {
    const int a = static_cast<int>(k / 3.0f * m_glow * 255.0f);
    drawsteps::PaintAll(shared, device, 255, 255, 255, a);
    world._42 = m_position[1] + 40.0f + offsets[3 - k];
    device->SetWorldMatrix(effect, &world);
    drawsteps::Quad(device, effect, &m_mesh, m_textures[kMagicSlot]);
  }
  return true;
}
