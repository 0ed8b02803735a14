#include "RankMode.h"

#include "Log.h"
#include "Sound.h"

namespace {

constexpr const char* kEndingMusic = "./SND/ENDING.ogg";
constexpr float kFadeStep = 0.01f;
constexpr float kPanelStep = 0.02f;

}  // namespace

void RankMode::ClearValues() {
  state = kEnter;
  fade = hold = pulse = panel = 0.0f;
  pulseStep = 0.01f;
  keyLatch = false;
}

bool RankMode::Init() {
  ClearValues();
  offline = true;
  return true;
}

bool RankMode::Release() { return true; }

bool RankMode::Load(RenderDevice*, TexMgr*) {
  ClearValues();
  fade = 0.0f;
  return true;
}

bool RankMode::Reset() {
  ClearValues();
  if (MusicLoad(kEndingMusic))
    Log(2, "  PlayMode::load music file complete. [%s]", kEndingMusic);
  else
    Log(0, "  PlayMode::can not load music file. [%s]", kEndingMusic);
  MusicSetVolume(volume);
  MusicPlay();
  return true;
}

bool RankMode::Update(RenderDevice*, float dt) {
  switch (state) {
    case kEnter:
      state = kFadeIn;
      break;
    case kFadeIn:
      fade += kFadeStep;
      if (fade > 1.0f) {
        fade = 1.0f;
        hold = 0.0f;
        state = kHold;
      }
      break;
    case kHold:
      hold += dt;
      if (hold > 1.0f) state = kPanel;
      break;
    case kPanel:
      pulse += pulseStep;
      if (1.0f < pulse) pulse = 1.0f;
      if (pulse < 0.0f) pulse = 0.0f;
      if (pulse == 1.0f || pulse == 0.0f) pulseStep = -pulseStep;
      panel += kPanelStep;
      if (panel > 1.0f) panel = 1.0f;
      break;
    case kLeave:
      fade += kFadeStep;
      if (fade > 1.0f) {
        pulse = 0.0f;
        fade = 0.0f;
        if (offline) state = kDone;
      }
      break;
    default:
      break;
  }
  return true;
}

bool RankMode::Draw(RenderDevice*, EffectSlot*, Material*) { return true; }

bool RankMode::RenderText(RenderDevice*, EffectSlot*) { return true; }

bool RankMode::OnKey(uint8_t pressed) {
  if (!pressed || keyLatch) return true;
  if (state == kPanel && panel == 1.0f) {
    state = kLeave;  // offline: no name entry
    fade = 0.0f;
  }
  return true;
}

bool RankMode::InputChar(char) { return true; }

bool RankMode::InputBackspace() { return true; }

bool RankMode::InputEnter() { return true; }
