/*
 * Runs the title screen as a small state machine: Update steps from the logo through a single
 * music-start tick and the text slide to the idle blink, and Draw picks its layers from that
 * state. OnKey sets a flag that makes Update lower the fade, which Draw turns into a white veil
 * and IsDone tests for zero. RenderText paints the text through GDI into one texture and passes it
 * to a second one, which Draw shows. Init has to run before Load, and ReEnter starts a later visit
 * without reloading anything.
 */
#include "TitleMode.h"

#include <cstdio>
#include <cstring>

#include "BestTimeFile.h"
#include "MathUtil.h"
#include "SceneTextures.h"
#include "DrawSteps.h"
#include "ScreenLayer.h"
#include "Sound.h"
#include "TexMgr.h"
#include "TextDC.h"

namespace {

constexpr const char* kConfirmSoundPath = "./SND/SE08.wav";
constexpr const char* kTitleMusic = "./SND/TITLE.ogg";
constexpr double kMusicFadeOutMs = 500.0;
constexpr float kSlideStep = 0.05f;
constexpr float kLogoStep = 0.025f;
constexpr float kBlinkStep = 0.01f;
constexpr float kLogoTurn = 2.0f;
constexpr float kLogoEnd = -1.0f;
const D3DXVECTOR3 kSlideFrom = {1.5f, 0.0f, 0.0f};
const D3DXVECTOR3 kSlideTo = {0.5f, 0.0f, 0.0f};

constexpr float kFullScreenDepth = 0.5f;

// Title text and key prompt: their pixel sizes over the 640 x 480 screen.
constexpr float kTitleTextScaleX = 0.439f, kTitleTextScaleY = 0.331f, kTitleTextY = 0.55f;
constexpr float kPromptScaleX = 0.484f, kPromptScaleY = 0.0791f, kPromptX = 0.47f, kPromptY = 0.0f;

constexpr const char* kFace = "MS Gothic";
constexpr const char* kVersionLine = "ver 1.30";
constexpr const char* kCreditLines[2] = {"VELTRAMOS!! - an arcade survival game",
                                         "game, art, sound and music by the VELTRAMOS!! project"};

struct TextLine {
  const char* text;
  int x, y, height, r, g, b;
};

// The black copy goes down first, one pixel right and below, so that the coloured text lands on
// top of its shadow.
void PutShadowed(TextDC* surface, const TextLine& line) {
  int count = int(std::strlen(line.text));
  TextDC::PutText(surface, line.x + 1, line.y + 1, kFace, line.text, count, line.height, 0, 0, 0);
  TextDC::PutText(surface, line.x, line.y, kFace, line.text, count, line.height, line.r, line.g, line.b);
}

// Truncates and does not clamp, so 0.5 gives 127; callers keep the value within 0 to 1.
int AlphaOf(float v) { return int(v * 255.0f); }

}  // namespace

// The precision caps the time at 12 characters, so the longest line is 17 + 12 characters and the
// terminator, 30 of the 32 bytes.
void TitleMode::BestTimeLine(char (&line)[32], const char* text) {
  std::snprintf(line, sizeof line, "YOUR BEST TIME - %.12s", text);
}

// " ON" is padded to the three characters of "OFF", which keeps both forms the same length.
void TitleMode::StatusLine(char (&line)[16], uint8_t online) {
  std::snprintf(line, sizeof line, "SERVER - %s", online ? " ON" : "OFF");
}

// Leaves the logo phase and the title text position alone: Init sets both, and ReEnter puts the
// position back itself.
void TitleMode::Restart() {
  fade = 1.0f;
  slideProgress = 0.0f;
  blink = 0.0f;
  blinkStep = kBlinkStep;
  confirmed = 0;
  state = logoSeen ? kMusicStart : kLogo;
}

bool TitleMode::Init() {
  quad.Initialize();
  textCopy.Initialize();
  textLayer.Initialize();
  // Must be cleared before Restart, which reads it to choose between the logo and the music as the
  // first state.
  logoSeen = 0;
  Restart();
  logoPhase = 0.0f;
  logoStep = kLogoStep;
  titleTextPosition = kSlideFrom;
  besttime::ReadText(bestTime);
  return true;
}

bool TitleMode::Release() {
  quad.Terminate();
  textCopy.Terminate();
  textLayer.Terminate();
  SoundUnload(kSoundConfirm);
  return true;
}

bool TitleMode::Load(RenderDevice* device, TexMgr* textures) {
  drawsteps::MakeQuad(&quad, device);
  // The names stand in the order of the Image enum, because the loop stores each texture under its
  // position here.
  const char* names[kImageCount] = {"titleBG.jpg",  "Logo.jpg",  kTitleTextTexture,
                                    "titleKEY.tga", "white.jpg", kVersionTexture};
  for (int i = 0; i < kImageCount; ++i) images[i] = textures->Find(names[i]);
  Restart();
  SoundLoad(kSoundConfirm, kConfirmSoundPath);
  SoundBind(kSoundConfirm, kSoundConfirm);
  textCopy.Create(device, "title_dc", "", kLayerWidth, kLayerHeight, kSystemCopyKind, kArgbFormat, 0, nullptr, 0, 0);
  textLayer.Create(device, "title_draw", "", kLayerWidth, kLayerHeight, kDrawKind, kArgbFormat, 0, nullptr, 0, 0);
  return true;
}

bool TitleMode::ReEnter() {
  Restart();
  besttime::ReadText(bestTime);
  titleTextPosition = kSlideFrom;
  return true;
}

bool TitleMode::Update(RenderDevice*, float dt) {
  if (confirmed) {
    fade -= dt;
    // The clamp yields an exact zero, which IsDone compares against.
    if (fade <= 0.0f) fade = 0.0f;
  }
  switch (state) {
    case kLogo:
      // The phase climbs from 0 to just past 2, turns and falls below -1, about 200 ticks in all.
      // Draw clamps it to 0 to 1, so the parts above 1 hold the full logo and the part below 0
      // holds a black screen.
      logoPhase += logoStep;
      if (logoPhase > kLogoTurn) logoStep = -logoStep;
      if (logoPhase < kLogoEnd) {
        logoSeen = 1;
        state = kMusicStart;
      }
      break;
    case kMusicStart:
      // The state moves on first, so the music is loaded and started in one tick only.
      state = kSlideIn;
      MusicStop();
      MusicLoad(kTitleMusic);
      MusicSetVolume(volume);
      // The title music plays once.
      MusicSetLoop(false);
      MusicPlay();
      break;
    case kSlideIn:
      // The position uses the progress from before this tick's step, so the first tick still shows
      // the start point. At progress 0.5 the sine is 0.707 and x is 1.5 - 0.707 = 0.793.
      VecLerpSin(&titleTextPosition, &kSlideFrom, &kSlideTo, slideProgress);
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
      // The clamps above make these exact comparisons reliable; without them the sum could step
      // over 1 or 0 and never turn. Under the input lock the step flips each tick, but a step left
      // negative is turned back by the clamp at 0.
      if (blink == 1.0f || blink == 0.0f) blinkStep = -blinkStep;
      break;
    default:
      break;
  }
  return true;
}

bool TitleMode::Draw(RenderDevice* device, EffectSlot* effect, Material* material) {
  using namespace drawsteps;
  // The material is shared and may still hold the veil's alpha from the previous draw, so it is
  // made opaque white again first.
  Paint(material, device, 255, 255, 255, 255);
  ScreenCamera(device, effect);
  device->SetSamplerMode(0, kFilterPointNoMip, kAddressWrap);
  BindQuad(&quad, device);
  const float z = kFullScreenDepth;
  if (state == kLogo) {
    Element(device, effect, &quad, images[kLogoImage], 1.0f, 1.0f, 0.0f, 0.0f, z);
    device->SetBlendMode(kBlendAlpha);
    float p = logoPhase < 0.0f ? 0.0f : logoPhase > 1.0f ? 1.0f : logoPhase;
    // The white picture is painted black here; at phase 0.25 the veil's alpha is 191.
    PaintAll(material, device, 0, 0, 0, AlphaOf(1.0f - p));
    // A black veil: opaque while the phase is at or below 0, clear from 1 on.
    Element(device, effect, &quad, images[kWhite], 1.0f, 1.0f, 0.0f, 0.0f, z);
  } else if (state <= kIdle) {
    Element(device, effect, &quad, images[kBackground], 1.0f, 1.0f, 0.0f, 0.0f, z);
    Element(device, effect, &quad, &textLayer, 1.0f, 1.0f, 0.0f, 0.0f, z);
    Element(device, effect, &quad, images[kTitleText], kTitleTextScaleX, kTitleTextScaleY, titleTextPosition.x,
            kTitleTextY, z);
    if (state == kIdle) {
      device->SetBlendMode(kBlendAlpha);
      Paint(material, device, 255, 255, 255, AlphaOf(blink));
      Element(device, effect, &quad, images[kKeyPrompt], kPromptScaleX, kPromptScaleY, kPromptX, kPromptY, z);
    }
    device->SetBlendMode(kBlendAlpha);
    // Drawn over all the layers above, and fully transparent until a key is confirmed, since the
    // fade is then still 1.
    PaintAll(material, device, 255, 255, 255, AlphaOf(1.0f - fade));
    Element(device, effect, &quad, images[kWhite], 1.0f, 1.0f, 0.0f, 0.0f, z);
    device->SetBlendMode(kBlendAlphaTested);
    if (inputLock) {
      // The veil left its own alpha in the material, 0 while nothing is confirmed, so the version
      // picture needs full colour again.
      PaintAll(material, device, 255, 255, 255, 255);
      FullScreen(device, effect, &quad, images[kVersion]);
    }
  }
  device->SetBlendMode(kBlendAlphaTested);
  return true;
}

bool TitleMode::RenderText(RenderDevice* device, EffectSlot*) {
  char best[32];
  char status[16];
  BestTimeLine(best, bestTime);
  StatusLine(status, serverOnline);
  // The entries point into the two local buffers, which therefore have to outlive the drawing
  // loop.
  const TextLine lines[] = {
      {best, 455, 10, 12, 200, 200, 255},
      serverOnline ? TextLine{status, 567, 25, 10, 200, 255, 200} : TextLine{status, 567, 25, 10, 255, 200, 200},
      {kVersionLine, 10, 440, 10, 200, 200, 200},
      {kCreditLines[0], 10, 450, 10, 200, 200, 200},
      {kCreditLines[1], 10, 460, 10, 200, 200, 200},
  };
  TextDC surface;
  TextDC::Create(&surface, kLayerWidth, kLayerHeight);
  for (const TextLine& line : lines) PutShadowed(&surface, line);
  textCopy.CopyFromDC(&surface);
  textCopy.Update(device, &textLayer);
  return true;
}

bool TitleMode::OnKey(uint8_t pressed) {
  // Sound and music fade start only on the change from unconfirmed to confirmed, so a held key
  // does not repeat them. A later call with 0 clears the flag, and the fade then stays at its
  // current value.
  if (!confirmed && pressed) {
    SoundPlay(kSoundConfirm);
    MusicFadeOut(kMusicFadeOutMs);
  }
  confirmed = pressed;
  return true;
}
