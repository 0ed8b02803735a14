// The survival clock, the game-over hold and the timeline run on the wall
// clock (timeGetTime); motion, animation and the spell run on game time.
#include "PlayMode.h"

#include <mmsystem.h>

#include "FilePAK.h"
#include "MathUtil.h"
#include "Sound.h"

namespace {

const DWORD kSecondMs = 1000;
const DWORD kGameOverHoldMs = 2000;

// The play camera looks along +z with +y up; the play plane lies at z 150.
const D3DXVECTOR3 kEye(0.0f, 0.0001f, -20.0f);
const D3DXVECTOR3 kAt(0.0f, 0.0f, 0.0f);
const D3DXVECTOR3 kUp(0.0f, 1.0f, 0.0f);
// 45 degrees in radians. From the eye at z -20 to the plane at z 150 is 170 units, so about 141
// units of height and 188 of width are in view there.
const float kFieldOfView = 0.7853982f;
const float kAspect = 1.3333334f;
const float kNear = 1.0f;
const float kFar = 800.0f;

// A stall that ends on the tick of a hit leaves 1000 ms or more in the
// milliseconds, which the result screen's 12-character text cannot hold: the
// whole seconds go where they belong before the run is handed over, so the
// saved text and the packed time say the same.
void CarryWholeSeconds(DWORD& milliseconds, DWORD& seconds, DWORD& minutes, DWORD& hours) {
  // The carry must run from the smallest unit up: 0 h 59 min 59 s with 1250 ms becomes 60 s and
  // 250 ms, then 60 min, and ends as 1 h 0 min 0 s 250 ms.
  seconds += milliseconds / kSecondMs;
  milliseconds %= kSecondMs;
  minutes += seconds / 60;
  seconds %= 60;
  hours += minutes / 60;
  minutes %= 60;
}

}  // namespace

bool PlayMode::Init() {
  m_mireva.Init();
  m_oruna.Init();
  m_knives.Init();
  m_stage.Init();
  m_interface.Init();
  m_timeline.Init();
  m_fade = 1.0f;
  milliseconds = seconds = minutes = hours = 0;
  m_lastSecond = 0;
  state = kWaiting;
  return true;
}

bool PlayMode::Release() {
  m_mireva.Release();
  m_oruna.Release();
  m_knives.Release();
  m_stage.Release();
  m_interface.Release();
  m_timeline.Release();
  SoundUnload(kSoundMainMusic);
  SoundUnload(kSoundSpellMusic);
  return true;
}

bool PlayMode::Load(RenderDevice* device, TexMgr* textures, FilePAK* archive) {
  m_mireva.Load(device, textures);
  m_oruna.Load(device, textures);
  m_knives.Load(device, textures);
  m_stage.Load(device, textures);
  m_interface.Load(device, textures);
  m_timeline.Load(archive);
  m_lastSecond = timeGetTime();
  m_fade = 1.0f;
  state = kWaiting;
  SoundLoad(kSoundMainMusic, "./SND/MAIN.wav");
  SoundBind(kSoundMainMusic, kSoundMainMusic);
  SoundLoad(kSoundSpellMusic, "./SND/SPELL.wav");
  SoundBind(kSoundSpellMusic, kSoundSpellMusic);
  SoundSetLoop(kSoundMainMusic, true);
  SoundSetLoop(kSoundSpellMusic, true);
  SoundStop(kSoundMainMusic);
  SoundStop(kSoundSpellMusic);
  return true;
}

bool PlayMode::Reset() {
  m_mireva.Reset();
  m_oruna.Reset();
  m_knives.Reset();
  m_stage.Reset();
  m_interface.Reset();
  m_timeline.Reset();
  milliseconds = seconds = minutes = hours = 0;
  m_lastSecond = timeGetTime();
  m_fade = 1.0f;
  state = kWaiting;
  // Read after Mireva has been reset, so the first music check of the new run compares against her
  // starting state and sees no change left over from the last run.
  m_previousSpell = m_mireva.GetSpellState();
  MusicStop();
  SoundSetVolume(kSoundMainMusic, volume);
  SoundSetVolume(kSoundSpellMusic, volume);
  return true;
}

bool PlayMode::SetMousePos(WORD x, WORD y) {
  m_mouseX = x;
  m_mouseY = y;
  return m_oruna.SetMousePos(x, y);
}

bool PlayMode::SetMouseButton(BYTE left, BYTE right) {
  m_left = left;
  m_right = right;
  return m_oruna.SetMouseButton(left, right);
}

bool PlayMode::Update(RenderDevice* device, float dt) {
  switch (state) {
    case kWaiting:
      // Keeps the mark fresh while waiting; only a change of state from outside leads on to the
      // fade-in.
      m_lastSecond = timeGetTime();
      m_fade = 1.0f;
      break;
    case kFadeIn:
      // m_fade is how much of the cover is left, so the fade-in takes one second of game time.
      m_fade -= dt;
      if (m_fade <= 0.0f) {
        m_fade = 0.0f;
        state = kPlaying;
        SoundPlay(kSoundMainMusic);
      }
      // The survival clock starts when the fade-in ends.
      m_lastSecond = timeGetTime();
      break;
    case kPlaying:
      UpdatePlaying(device, dt);
      break;
    case kGameOver:
      UpdateGameOver(device, dt);
      break;
    default:
      break;
  }
  return true;
}

bool PlayMode::UpdateClock() {
  const WORD oruna = m_oruna.GetState();
  // m_lastSecond is not moved during a hit, a bomb or death, so the interval goes on growing
  // behind the frozen display.
  if (oruna == Oruna::kHit || oruna == Oruna::kBombing || oruna == Oruna::kDead) return true;
  milliseconds = timeGetTime() - m_lastSecond;
  // The part of an interval beyond one second is shown once, then dropped.
  if (milliseconds >= kSecondMs) {
    ++seconds;
    // An interval of 2300 ms adds one second and leaves 1300 here until the next call measures
    // from the new mark.
    milliseconds -= kSecondMs;
    m_lastSecond = timeGetTime();
  }
  if (seconds >= 60) {
    // Every full minute survived earns one life; SetLives holds the total at its maximum.
    m_oruna.SetLives(m_oruna.GetLives() + 1.0f);
    ++minutes;
    seconds -= 60;
  }
  if (minutes >= 60) {
    ++hours;
    minutes -= 60;
  }
  return true;
}

void PlayMode::UpdatePlaying(RenderDevice* device, float dt) {
  UpdateClock();
  m_mireva.Update(device, dt);
  // The knives move before Oruna does, so both this call and the hit test below see the lane she
  // held at the end of the last tick.
  m_knives.Update(device, m_oruna.GetLane(), dt);
  m_stage.Update(device, dt);
  m_interface.Update(device);
  m_timeline.Update();

  if (m_mireva.IsThrowing()) {
    // The flag must come down with the volley, or every following tick would spawn another.
    m_mireva.ClearThrow();
    m_knives.Spawn(m_mireva.GetX(), m_mireva.GetY(), m_mireva.GetZ());
  }
  SwitchSpellMusic();
  ApplySpellEffects();

  // Read after the timeline has been updated, so the speeds set here belong to the current entry;
  // the objects use them from their next Update.
  const ScriptEntry& pace = m_timeline.Current();
  m_mireva.SetMoveSpeed(pace.mirevaSpeed);
  m_knives.SetKnifeSpeed(pace.knifeSpeed);

  if (m_oruna.GetState() != Oruna::kBombing && m_knives.HitTest(m_oruna.GetLane(), nullptr)) {
    m_oruna.Hit();
    // The lane has to be recorded before Oruna's Update, which moves her to the hit lane in the
    // same tick.
    m_oruna.SetHitLane(m_oruna.GetLane());
  }
  m_oruna.Update(device, dt);

  // The flags are read after her Update, so a death is noticed in the tick it happens. A bomb that
  // answers a hit keeps the hit flag up and the scene stays paused.
  if (!m_oruna.IsHit() && !m_oruna.IsDead()) {
    SetPaused(false);
  } else {
    SetPaused(true);
    if (m_oruna.IsDead()) EndRun();
  }
  // A bomb without a hit has just been unpaused above, so the pause is set again here. The knives
  // are cleared on every tick of the bomb.
  if (m_oruna.GetState() == Oruna::kBombing) {
    m_knives.Clear();
    SetPaused(true);
  }
  m_interface.SetStockCount(m_oruna.GetLives());
}

void PlayMode::SwitchSpellMusic() {
  const WORD s = m_mireva.GetSpellState();
  const WORD p = m_previousSpell;
  const auto inPhase = [](WORD spell) { return spell == Mireva::kPhaseA || spell == Mireva::kPhaseB; };
  if (s == Mireva::kIdle && p != Mireva::kIdle) {
    SoundStop(kSoundSpellMusic);
    SoundPlay(kSoundMainMusic);
  } else if (inPhase(s) && !inPhase(p)) {
    SoundStop(kSoundMainMusic);
    SoundPlay(kSoundSpellMusic);
  }
  m_previousSpell = s;
}

void PlayMode::ApplySpellEffects() {
  switch (m_mireva.GetSpellState()) {
    case Mireva::kIdle:
      m_knives.SetSpeedMode(0);
      m_stage.SetMode(0);
      m_oruna.SetMode(0);
      break;
    case Mireva::kPhaseA:
      m_knives.SetSpeedMode(0);
      m_stage.SetMode(1);
      m_stage.SetPhase(0);
      m_oruna.SetMode(0);
      break;
    case Mireva::kPhaseB:
      m_knives.SetSpeedMode(1);
      m_stage.SetMode(1);
      m_stage.SetPhase(1);
      m_oruna.SetMode(1);
      break;
    // kStarting keeps whatever settings were in force before it.
    default:
      break;
  }
}

void PlayMode::SetPaused(bool paused) {
  m_mireva.SetFrozen(paused);
  m_knives.SetFreeze(paused);
  m_stage.SetFrozen(paused);
}

void PlayMode::EndRun() {
  SoundStop(kSoundMainMusic);
  SoundStop(kSoundSpellMusic);
  m_knives.Clear();
  // The pause was set just before this call. Only the stage is released from it; Mireva and the
  // knives stay frozen through the game over.
  m_stage.SetFrozen(false);
  m_stage.SetMode(0);
  m_mireva.ShowGameOver();
  // The game-over hold starts now.
  m_lastSecond = timeGetTime();
  m_fade = 1.0f;
  state = kGameOver;
}

void PlayMode::UpdateGameOver(RenderDevice* device, float dt) {
  // The hold is 2000 ms of wall clock, then the fade takes one second of game time. The run clock
  // is not updated in this state, so the time stays as it was when the last hit stopped it.
  if (timeGetTime() - m_lastSecond >= kGameOverHoldMs) {
    m_fade -= dt;
    if (m_fade <= 0.0f) {
      m_fade = 0.0f;
      // Done once, before the state changes, so whoever sees kFinished reads a carried time.
      CarryWholeSeconds(milliseconds, seconds, minutes, hours);
      state = kFinished;
    }
  }
  m_mireva.Update(device, dt);
  m_oruna.Update(device, dt);
  m_knives.Update(device, m_oruna.GetLane(), dt);
  m_stage.Update(device, dt);
  m_interface.Update(device);
}

bool PlayMode::Draw(RenderDevice* device, EffectSlot* effect, Material* material) {
  // Without the depth test the order of the calls decides what covers what: stage, Mireva, knives,
  // Oruna, then the interface on top.
  device->SetZEnable(0);
  if (state == kFadeIn || state == kPlaying || state == kGameOver) {
    m_stage.Draw(device, effect, material);
    D3DXMATRIX view;
    MatrixLookAtLH(&view, &kEye, &kAt, &kUp);
    D3DXMATRIX projection;
    MatrixPerspectiveFovLH(&projection, kFieldOfView, kAspect, kNear, kFar);
    // Set after the stage has been drawn and before the play objects, which share this perspective
    // camera.
    device->SetViewProjMatrix(effect, &view, &projection);
    device->SetSamplerMode(0, kFilterPoint, kAddressWrap);
    device->SetSamplerMode(0, kFilterLinear, kAddressWrap);
    m_mireva.Draw(device, effect, material);
    m_knives.Draw(device, effect, material);
    m_oruna.Draw(device, effect, material);
    device->SetSamplerMode(0, kFilterPoint, kAddressWrap);
    m_interface.Draw(device, effect, material);
    m_interface.DrawText(device, effect, material);
    if (state == kFadeIn) m_interface.DrawFade(device, effect, material, m_fade);
    // m_fade falls from 1 during the game over, so the cover passed on grows from 0 to 1.
    if (state == kGameOver) m_interface.DrawFade(device, effect, material, 1.0f - m_fade);
  }
  device->SetZEnable(1);
  return true;
}

bool PlayMode::RenderText(RenderDevice* device, EffectSlot*) {
  // The text shows hundredths: 987 ms is passed as 98.
  return m_interface.RenderText(device, milliseconds / 10, seconds, minutes, hours);
}
