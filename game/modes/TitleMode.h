// The title screen, as far as the scene manager drives it: the opening
// logo's timing, the music start, the slide-in and blink timing, and the
// confirm with its fade. Not here yet: the drawing, the GDI text layer, the
// texture lookups and the best-time text (Draw and RenderText draw nothing).
#pragma once
#include <windows.h>

#include <cstdint>

#include "RenderDevice.h"

class TexMgr;
class Material;

class TitleMode {
 public:
  enum State : uint16_t { kLogo = 0, kMusicStart = 1, kSlideIn = 2, kIdle = 3 };

  bool Init();
  bool Release();
  bool Load(RenderDevice* device, TexMgr* textures);
  bool ReEnter();
  bool Update(RenderDevice* device, float dt);
  bool IsDone() const { return fade == 0.0f; }
  bool Draw(RenderDevice* device, EffectSlot* effect, Material* material);
  bool RenderText(RenderDevice* device, EffectSlot* effect);
  bool OnKey(uint8_t pressed);

  uint8_t logoSeen = 0;
  uint8_t confirmed = 0;
  uint16_t state = kLogo;
  float fade = 1.0f;
  float slideProgress = 0.0f;
  float blink = 0.0f;
  float blinkStep = 0.01f;
  float logoPhase = 0.0f;
  float logoStep = 0.025f;
  float volume = 0.0f;
  // Written by the scene manager before every title tick.
  uint8_t serverOnline = 0;
  uint8_t inputLock = 0;

 private:
  void Restart();
};
