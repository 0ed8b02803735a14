// The title screen: the opening logo on the first visit, the title music,
// the slide-in of the title text, the blinking key prompt, and a GDI text
// layer with the best time, the server status, the version and the credits.
// A key or the left button confirms; the screen then fades to white.
#pragma once
#include <windows.h>
#include <d3dx9.h>

#include <cstdint>

#include "Material.h"
#include "Mesh.h"
#include "RenderDevice.h"
#include "TexMember.h"

class TexMgr;

class TitleMode {
 public:
  enum State : uint16_t { kLogo = 0, kMusicStart = 1, kSlideIn = 2, kIdle = 3 };
  enum Image { kBackground = 0, kLogoImage, kTitleText, kKeyPrompt, kWhite, kVersion, kImageCount };

  bool Init();
  bool Release();
  bool Load(RenderDevice* device, TexMgr* textures);
  bool ReEnter();
  bool Update(RenderDevice* device, float dt);
  bool IsDone() const { return fade == 0.0f; }
  bool Draw(RenderDevice* device, EffectSlot* effect, Material* material);
  bool RenderText(RenderDevice* device, EffectSlot* effect);
  bool OnKey(uint8_t pressed);

  // The two text lines of the layer that change: "YOUR BEST TIME - ..." and
  // "SERVER - OFF" (or " ON").
  static void BestTimeLine(char (&line)[32], const char* bestTime);
  static void StatusLine(char (&line)[16], uint8_t serverOnline);

  TexMember* images[kImageCount] = {};
  TexMember textCopy;   // "title_dc": receives the GDI text
  TexMember textLayer;  // "title_draw": drawn
  Mesh quad;
  uint8_t logoSeen = 0;
  uint8_t confirmed = 0;
  uint16_t state = kLogo;
  float fade = 1.0f;
  float slideProgress = 0.0f;
  float blink = 0.0f;
  float blinkStep = 0.01f;
  float logoPhase = 0.0f;
  float logoStep = 0.025f;
  D3DXVECTOR3 titleTextPosition = {1.5f, 0.0f, 0.0f};
  float volume = 0.0f;
  char bestTime[13] = {};
  // Written by the scene manager before every title tick.
  uint8_t serverOnline = 0;
  uint8_t inputLock = 0;

 private:
  void Restart();
};
