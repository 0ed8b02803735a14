// The scene manager: owns the three screens, the texture manager, the scene
// light and material; loads the images at start-up, advances the game in
// 16 ms ticks of wall-clock time, switches screens and routes input.
#pragma once
#include <windows.h>

#include <cstdint>

#include "Light.h"
#include "Material.h"
#include "PlayMode.h"
#include "RankMode.h"
#include "RenderDevice.h"
#include "TexMgr.h"
#include "TitleMode.h"

class SceneMgr {
 public:
  enum Mode : uint16_t { kBoot = 0, kTitle = 1, kPlay = 2, kResult = 3 };

  bool Init();
  bool Release();
  bool Load(RenderDevice* device);
  bool Update(RenderDevice* device);
  bool Draw(RenderDevice* device);
  bool RenderText(RenderDevice* device);
  bool SetMousePos(uint16_t x, uint16_t y);
  bool SetMouseButton(uint8_t left, uint8_t right);
  bool SetKeyState(uint8_t held);
  bool InputChar(char code);
  bool InputBackspace();
  bool InputEnter();

  // The tick clock: how many 16 ms ticks are due at now. Moves the last tick
  // time on by whole ticks, so the remainder carries into the next update.
  static DWORD TakeDueTicks(DWORD now, DWORD* lastTickTime);
  // The pair play receives while both buttons are held: both when the two
  // presses came less than 100 ms apart, else only the later one.
  static void MergeHeldPair(DWORD leftPressTime, DWORD rightPressTime, uint8_t* left, uint8_t* right);

  uint16_t mouseX = 0, mouseY = 0;
  uint8_t previousLeft = 0, previousRight = 0;
  uint8_t serverOnline = 0;
  uint8_t inputLock = 0;
  EffectSlot effect{};
  Light light;
  TitleMode title;
  RankMode rank;
  PlayMode play;
  uint16_t mode = kBoot;
  DWORD lastTickTime = 0;
  DWORD leftPressTime = 0, rightPressTime = 0;
  TexMgr textures;
  Material material;

 private:
  void Tick(RenderDevice* device);
};
