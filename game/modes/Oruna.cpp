// Game logic runs per tick; the hit and death windows read the wall clock; the
// bomb aura and rings advance per drawn frame.
#include "Oruna.h"

#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>

#include "DrawSteps.h"
#include "Sound.h"

namespace {

const float kMaxLives = 3.0f;
// In mode 1 a lane change waits until progress, growing at kChangeRate per second, passes this
// value: 0.5 / 4 = 0.125 s.
const float kSlowThreshold = 0.5f;
const float kChangeRate = 4.0f;
const float kBombSeconds = 1.0f;
// Both times count from the hit: for the first 500 ms a bomb can still save her, and after more
// than 1500 ms she is dead.
const DWORD kBombWindowMs = 500;
const DWORD kDeathDelayMs = 1500;
const float kTremble = 0.008f;
const float kBodyScale = 0.8f;
const int kQuadSize = 80;

const SoundFile kSounds[] = {{kSoundVoiceA, "./SND/SE02.wav"},
                             {kSoundHit, "./SND/SE03.wav"},
                             {kSoundBomb, "./SND/SE05.wav"},
                             {kSoundVoiceB, "./SND/SE06.wav"},
                             {kSoundStock, "./SND/SE08.wav"}};

// Poses 1-4 stand in lane 0, 5-8 in lane 2, 0 in the centre; 9 is never used.
float OffsetForPose(WORD pose, float previous) {
  if (pose == 0) return 0.0f;
  if (pose >= 1 && pose <= 4) return -15.0f;
  if (pose >= 5 && pose <= 8) return 15.0f;
  // The death poses 10-12 end up here, so she stays at the offset of the pose drawn before them.
  return previous;
}

}  // namespace

// What Init and Reset both set; progress takes the threshold as it stands.
void Oruna::StartValues() {
  m_xOffset = 0.0f;
  m_y = -38.0f;
  m_z = 150.0f;
  m_state = kNormal;
  m_mode = 0;
  m_changeProgress = m_changeThreshold;
  m_auraPhase = 0.0f;
  // Starting as moving lets the first Update settle her into the lane the buttons ask for, the
  // centre when none is held.
  m_moving = 1;
  m_pose = 0;
  m_hitFlag = m_deadFlag = m_hitSoundPlayed = 0;
  m_bombCount = 0;
  m_lives = kMaxLives;
}

bool Oruna::Init() {
  m_material.Initialize();
  m_mesh.Initialize();
  StartValues();
  return true;
}

bool Oruna::Load(RenderDevice* device, TexMgr* textures) {
  m_changeThreshold = 0.0f;
  m_changeProgress = 0.0f;
  m_moving = 1;
  m_lane = 1;
  m_bombCount = 0;
  m_material.SetColor(0, 255, 255, 255, 255, 0.0f);
  m_material.SetColor(1, 0, 0, 0, 255, 0.0f);
  m_material.SetColor(2, 0, 0, 0, 255, 0.0f);
  m_mesh.Create(1);
  m_mesh.SetupQuad(device, kQuadSize, kQuadSize, 0.0f, 0.0f, 0, 0, 0, 0);
  for (int pose = 0; pose < kFrameCount; ++pose) {
    if (pose == 9) continue;
    // Frames are numbered from 1; pose 9 has no frame, so 10-12 keep their number.
    char name[16];
    snprintf(name, sizeof name, "oruna1_%d.bmp", pose < 9 ? pose + 1 : pose);
    // m_frames[9] stays null, and Draw must never be given that pose.
    m_frames[pose] = textures->Find(name);
  }
  m_white = textures->Find("white.jpg");
  m_effect1 = textures->Find("eff_1.bmp");
  m_effect2 = textures->Find("eff_2.bmp");
  for (const SoundFile& sound : kSounds) {
    SoundLoad(sound.id, sound.path);
    SoundBind(sound.id, sound.id);
  }
  return true;
}

bool Oruna::Reset() {
  StartValues();
  m_changeThreshold = 0.0f;
  m_lane = 1;
  m_left = m_right = 0;
  return true;
}

bool Oruna::Release() {
  m_material.Clear();
  m_mesh.Terminate();
  for (const SoundFile& sound : kSounds) SoundUnload(sound.id);
  return true;
}

bool Oruna::SetMousePos(WORD x, WORD y) {
  m_mouseX = x;
  m_mouseY = y;
  return true;
}

bool Oruna::SetMouseButton(BYTE left, BYTE right) {
  // Input is dropped during a bomb. While she is hit only both buttons together get through, since
  // that is the bomb input; a single button leaves the stored state as it was.
  if (m_state == kBombing) return true;
  if (m_state == kHit && !(left == 1 && right == 1)) return true;
  m_left = left;
  m_right = right;
  return true;
}

bool Oruna::Hit() {
  // A knife may overlap her for several ticks. Ignoring repeats keeps m_hitTime at the first
  // contact, otherwise the bomb window and the death delay would start over each time.
  if (m_hitFlag || m_deadFlag) return true;
  m_state = kHit;
  m_hitFlag = 1;
  m_deadFlag = 0;
  m_hitTime = timeGetTime();
  return true;
}

bool Oruna::SetMode(WORD mode) {
  // The play mode calls this every tick, so the early return is needed: without it the progress
  // would be set back each time and a slow lane change would not run its course.
  if (mode == m_mode) return true;
  m_mode = mode;
  if (mode == 0) {
    m_changeThreshold = m_changeProgress = 0.0f;
  } else if (mode == 1) {
    // Progress starts level with the threshold, so a change already pending when the mode switches
    // completes on the next Update with a positive dt.
    m_changeThreshold = m_changeProgress = kSlowThreshold;
  }
  return true;
}

bool Oruna::SetLives(float lives) {
  // The sound marks a real change from below the cap. At 3 lives a call with 4 is silent and
  // leaves 3; going from 2 to 3 plays it.
  if (lives != m_lives && m_lives != kMaxLives) SoundPlay(kSoundStock);
  m_lives = lives;
  if (m_lives > kMaxLives) m_lives = kMaxLives;
  return true;
}

void Oruna::SetPoseFor(WORD target) {
  if (target == 0) {
    // A pose that already belongs to the lane is kept; otherwise rand() % 4 + 1 picks one of 1-4.
    // The branch for lane 2 does the same with 5-8.
    if (m_pose == 0 || m_pose >= 5) m_pose = static_cast<WORD>(rand() % 4 + 1);
  } else if (target == 2) {
    if (m_pose == 0 || m_pose < 5) m_pose = static_cast<WORD>(rand() % 4 + 5);
  } else {
    m_pose = 0;
  }
}

// Update calls this only after checking that a life is left, because the cost is taken here
// without a test.
void Oruna::FireBomb() {
  ++m_bombCount;
  m_auraPhase = 0.0f;
  m_bombTimer = kBombSeconds;
  m_state = kBombing;
  m_lane = 1;
  m_lives -= 1.0f;
  m_pose = 0;
  // Clearing the previous buttons as well means that the next report of both buttons after the
  // bomb counts as a fresh press.
  m_left = m_right = m_prevLeft = m_prevRight = 0;
  SoundPlay(kSoundBomb);
  // Ring k waits 5 * k drawn frames, so the six start at 0, 5, 10, 15, 20 and 25 frames.
  for (int k = 0; k < kRingCount; ++k) m_rings[k] = BombRing{1.0f, 1.0f, -5 * k};
  // Makes the hit sound ready again for a later hit; m_hitFlag itself stays set until the bomb
  // ends.
  m_hitSoundPlayed = 0;
}

bool Oruna::Update(RenderDevice*, float dt) {
  const DWORD now = timeGetTime();
  bool changed = m_left != m_prevLeft || m_right != m_prevRight;
  // A hit or dead Oruna neither speaks nor starts a new lane change, whatever the buttons do.
  if (m_hitFlag || m_deadFlag) {
    changed = false;
  } else if (changed) {
    SoundPlay((rand() & 1) ? kSoundVoiceA : kSoundVoiceB);
  }

  switch (m_state) {
    case kHit:
      m_auraPhase = 0.0f;
      // Set again on every tick of the hit, because a lane change still pending can complete
      // further down and alter m_lane.
      m_lane = m_hitLane;
      // As long as the clock still reads the millisecond of the hit, the sound waits for a later
      // tick; the flag then limits it to one play per hit.
      if (now != m_hitTime && !m_hitSoundPlayed) {
        SoundPlay(kSoundHit);
        m_hitSoundPlayed = 1;
      }
      // The unsigned difference stays right even when timeGetTime wraps round to 0.
      if (now - m_hitTime > kDeathDelayMs) {
        m_state = kDead;
        m_pose = m_lane == 0 ? 11 : (m_lane == 2 ? 12 : 10);
        m_hitFlag = 0;
        m_trembleSign = 1.0f;
        m_deadFlag = 1;
      }
      break;
    case kBombing:
      m_bombTimer -= dt;
      if (m_bombTimer <= 0.0f) {
        m_state = kAfterBomb;
        m_changeProgress = 1.0f;
        // A bomb fired inside the hit window cancels the hit here, and the play mode lets the
        // scene run again once this flag is down.
        m_hitFlag = 0;
        m_deadFlag = 0;
      }
      break;
    case kDead:
      m_trembleSign = -m_trembleSign;
      // In this state the threshold carries the tremble instead of a lane-change limit: BodyScale
      // adds it, giving 0.808 and 0.792 on alternate ticks.
      m_changeThreshold = m_trembleSign * kTremble;
      break;
    default:
      break;
  }

  if (m_left && m_right) {
    // Pressing both buttons drops any pending lane change, even when no bomb follows.
    m_changeProgress = 0.0f;
    m_moving = 0;
    // At least one button was up on the last tick, so holding both down does not fire bomb after
    // bomb.
    const bool fresh = m_prevLeft == 0 || m_prevRight == 0;
    const bool free = m_state == kNormal || m_state == kAfterBomb;
    const bool inWindow = m_state == kHit && now - m_hitTime < kBombWindowMs;
    if (fresh && (free || inWindow) && m_lives > 0.0f) FireBomb();
  } else {
    // The lane follows the buttons held: left is 0, right is 2, and letting go leads back to the
    // centre, 1.
    const WORD target = m_left ? 0 : (m_right ? 2 : 1);
    if (changed) {
      // Returning to the buttons of the current lane calls off a change that has not completed
      // yet. Swapping to another lane instead keeps the progress made so far.
      if (m_lane == target) {
        m_changeProgress = 0.0f;
        m_moving = 0;
      } else {
        m_moving = 1;
      }
    }
    if (m_moving == 0) {
      m_changeProgress = 0.0f;
    } else {
      // With threshold 0 any positive dt completes the change in this same call. With 0.5 and a dt
      // of 1/60 each tick adds about 0.067, so the lane changes on the eighth tick.
      m_changeProgress += dt * kChangeRate;
      if (m_changeProgress > m_changeThreshold) {
        m_changeProgress = 0.0f;
        m_moving = 0;
        SetPoseFor(target);
        m_lane = target;
      }
    }
  }

  m_prevLeft = m_left;
  m_prevRight = m_right;
  return true;
}

float Oruna::BodyScale() const { return m_state == kDead ? kBodyScale + m_changeThreshold : kBodyScale; }

bool Oruna::Draw(RenderDevice* device, EffectSlot* effect, Material* shared) {
  // The offset is only brought up to date here, so DrawnX gives the place of the last drawn pose
  // until the next Draw.
  m_xOffset = OffsetForPose(m_pose, m_xOffset);
  const float x = DrawnX();
  const float s = BodyScale();
  TexMember* frame = m_frames[m_pose < kFrameCount ? m_pose : 0];

  D3DXMATRIX world = drawsteps::World(s, s, s, 0.0f, x, m_y, m_z);
  device->SetWorldMatrix(effect, &world);
  drawsteps::Paint(&m_material, device, 255, 255, 255, 255);
  drawsteps::Quad(device, effect, &m_mesh, frame);

  // Afterimages of a pending slow-mode lane change.
  if (m_moving == 1 && m_changeThreshold != 0.0f) {
    // t falls from 1 to 0 as the change nears completion, so the copies shrink onto the body: the
    // largest starts at 0.8 * 1.25 = 1.0 and ends at 0.8. The test for a nonzero threshold above
    // also guards this division.
    const float t = 1.0f - m_changeProgress / m_changeThreshold;
    drawsteps::Paint(&m_material, device, 255, 255, 255, 100);
    device->SetBlendMode(kBlendAlpha);
    const float grow[3] = {0.25f, 0.15f, 0.05f};
    for (float g : grow) {
      const float k = kBodyScale * (1.0f + g * t);
      D3DXMATRIX image = drawsteps::World(k, k, 1.0f, 0.0f, x, m_y, m_z);
      device->SetWorldMatrix(effect, &image);
      drawsteps::Quad(device, effect, &m_mesh, frame);
    }
    device->SetBlendMode(kBlendAlphaTested);
  }

  if (m_state == kHit) {
    // Darkens everything drawn before it; the side panel comes later.
    m_material.SetColor(0, 10, 10, 10, 128, 0.0f);
    m_material.SetColor(1, 0, 0, 0, 128, 0.0f);
    m_material.SetColor(2, 0, 0, 0, 128, 0.0f);
    m_material.Apply(device, 0);
    m_material.Apply(device, 1);
    m_material.Apply(device, 2);
    // At z 130 the sheet lies nearer the camera than the play plane at 150, and the large scale
    // lets it cover the view.
    D3DXMATRIX sheet = drawsteps::World(150.0f, 150.0f, 1.0f, 0.0f, 0.0f, 0.0f, 130.0f);
    device->SetWorldMatrix(effect, &sheet);
    device->SetBlendMode(kBlendAlpha);
    drawsteps::Quad(device, effect, &m_mesh, m_white);
    device->SetBlendMode(kBlendAlphaTested);
  } else if (m_state == kBombing) {
    DrawBombEffect(device, effect, shared);
  }
  return true;
}

bool Oruna::DrawBombEffect(RenderDevice* device, EffectSlot* effect, Material* shared) {
  // The phase grows by 0.01 per drawn frame. At 0.5 the quads of scale 10 are drawn at 5, turned
  // by 5 radians, with alpha 0.25 * 255 = 63; the two quads of each texture turn in opposite
  // directions.
  m_auraPhase += 0.01f;
  if (m_auraPhase >= 1.0f) m_auraPhase = 0.0f;
  const float p = m_auraPhase;
  const float x = DrawnX();

  device->SetBlendMode(kBlendAlpha);
  // Past two thirds of the phase the alpha goes negative and is passed on as is.
  drawsteps::Paint(shared, device, 255, 255, 255, static_cast<int>((1.0f - 1.5f * p) * 255.0f));
  struct Aura {
    TexMember* texture;
    float scale;
    float turn;
  };
  const Aura auras[4] = {
      {m_effect1, 10.0f, 10.0f}, {m_effect1, 5.0f, -10.0f}, {m_effect2, 10.0f, -10.0f}, {m_effect2, 5.0f, 10.0f}};
  for (const Aura& aura : auras) {
    D3DXMATRIX world = drawsteps::World(aura.scale * p, aura.scale * p, 1.0f, aura.turn * p, x, m_y, m_z);
    device->SetWorldMatrix(effect, &world);
    drawsteps::Quad(device, effect, &m_mesh, aura.texture);
  }

  device->SetBlendMode(kBlendAlpha);
  TexMember* frame = m_frames[m_pose < kFrameCount ? m_pose : 0];
  for (BombRing& ring : m_rings) {
    if (ring.delay < 0) {
      ++ring.delay;
      continue;
    }
    const int f = static_cast<int>(ring.fade * 255.0f);
    m_material.SetColor(0, 240, 240, 240, f, 0.0f);
    m_material.SetColor(1, 0, 0, 0, f, 0.0f);
    m_material.SetColor(2, 0, 0, 0, f, 0.0f);
    m_material.Apply(device, 0);
    m_material.Apply(device, 1);
    m_material.Apply(device, 2);
    D3DXMATRIX world = drawsteps::World(ring.scale, ring.scale, ring.scale, 0.0f, x, m_y, m_z);
    device->SetWorldMatrix(effect, &world);
    drawsteps::Quad(device, effect, &m_mesh, frame);
    // Changed after drawing, so a ring first appears at scale 1.0 and alpha 255, then at 1.2 and
    // 229, and so on.
    ring.fade -= 0.1f;
    ring.scale += 0.2f;
  }
  device->SetBlendMode(kBlendAlphaTested);
  return true;
}
