// The result screen, as far as the scene manager drives it: entering with
// the ending music, the fade-in, hold and panel timing, the confirm and the
// fade-out to "done". Not here yet: the drawing, the GDI text layer, the
// texture lookups, the grade, and reading and saving the best-time file; the
// name entry of the online path (never entered, the offline flag is set).
#pragma once
#include <windows.h>

#include <cstdint>

#include "RenderDevice.h"

class TexMgr;
class Material;

class RankMode {
 public:
  enum State : uint16_t { kEnter = 0, kFadeIn = 1, kHold = 2, kPanel = 3, kNameEntry = 4, kLeave = 5, kDone = 9 };

  bool Init();
  bool Release();
  bool Load(RenderDevice* device, TexMgr* textures);
  bool Reset();
  bool Update(RenderDevice* device, float dt);
  bool Draw(RenderDevice* device, EffectSlot* effect, Material* material);
  bool RenderText(RenderDevice* device, EffectSlot* effect);
  bool OnKey(uint8_t pressed);
  bool InputChar(char code);
  bool InputBackspace();
  bool InputEnter();

  uint16_t state = kEnter;
  // The run, filled by the scene manager after Reset.
  uint32_t milliseconds = 0, seconds = 0, minutes = 0, hours = 0;
  uint32_t spellsCast = 0, bombsUsed = 0;
  float fade = 0.0f, hold = 0.0f, pulse = 0.0f, pulseStep = 0.01f, panel = 0.0f;
  bool keyLatch = false;
  float volume = 0.0f;
  bool offline = true;

 private:
  void ClearValues();
};
