#include "TitleMode.h"

#include "Sound.h"

namespace {

constexpr unsigned kConfirmSound = 8;
constexpr const char* kConfirmSoundPath = "./SND/SE08.wav";
constexpr const char* kTitleMusic = "./SND/TITLE.ogg";
constexpr double kMusicFadeOutMs = 500.0;
constexpr float kSlideStep = 0.05f;

}  // namespace

void TitleMode::Restart() {
  fade = 1.0f;
  slideProgress = 0.0f;
  blink = 0.0f;
  blinkStep = 0.01f;
  confirmed = 0;
  state = logoSeen ? kMusicStart : kLogo;
}

bool TitleMode::Init() {
  logoSeen = 0;
  logoPhase = 0.0f;
  logoStep = 0.025f;
  Restart();
  state = kLogo;
  return true;
}

bool TitleMode::Release() {
  SoundUnload(kConfirmSound);
  return true;
}

bool TitleMode::Load(RenderDevice*, TexMgr*) {
  Restart();
  SoundLoad(kConfirmSound, kConfirmSoundPath);
  SoundBind(kConfirmSound, kConfirmSound);
  return true;
}

bool TitleMode::ReEnter() {
  Restart();
  return true;
}

bool TitleMode::Update(RenderDevice*, float dt) {
  if (confirmed) {
    fade -= dt;
    if (fade <= 0.0f) fade = 0.0f;
  }
  switch (state) {
    case kLogo:
      logoPhase += logoStep;
      if (logoPhase > 2.0f) logoStep = -logoStep;
      if (logoPhase < -1.0f) {
        logoSeen = 1;
        state = kMusicStart;
      }
      break;
    case kMusicStart:
      state = kSlideIn;
      MusicStop();
      MusicLoad(kTitleMusic);
      MusicSetVolume(volume);
      MusicSetLoop(false);
      MusicPlay();
      break;
    case kSlideIn:
      slideProgress += kSlideStep;
      if (slideProgress > 1.0f) {
        state = kIdle;
        slideProgress = 1.0f;
      }
      break;
    case kIdle:
      blink += blinkStep;
      if (blink > 1.0f) blink = 1.0f;
      if (blink < 0.0f) blink = 0.0f;
      if (inputLock) blink = 0.0f;
      if (blink == 1.0f || blink == 0.0f) blinkStep = -blinkStep;
      break;
    default:
      break;
  }
  return true;
}

bool TitleMode::Draw(RenderDevice*, EffectSlot*, Material*) { return true; }

bool TitleMode::RenderText(RenderDevice*, EffectSlot*) { return true; }

bool TitleMode::OnKey(uint8_t pressed) {
  if (!confirmed && pressed) {
    SoundPlay(kConfirmSound);
    MusicFadeOut(kMusicFadeOutMs);
  }
  confirmed = pressed;
  return true;
}
