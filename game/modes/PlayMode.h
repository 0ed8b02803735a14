// One run of the game: from the fade-in after the title, through the dodging,
// to the game over that hands the run to the result screen. Owns the play
// objects, calls them in a fixed order each tick and keeps the survival clock.
#pragma once
#include <windows.h>

#include "Interface.h"
#include "KnifeMgr.h"
#include "Material.h"
#include "Mireva.h"
#include "Oruna.h"
#include "RenderDevice.h"
#include "ScriptTimeline.h"
#include "Stage.h"
#include "TexMgr.h"

class FilePAK;

class PlayMode {
 public:
  enum PlayState : WORD { kWaiting = 0, kFadeIn = 1, kPlaying = 2, kGameOver = 3, kFinished = 4 };

  bool Init();
  bool Release();
  bool Load(RenderDevice* device, TexMgr* textures, FilePAK* archive);
  bool Reset();
  bool Update(RenderDevice* device, float dt);
  bool UpdateClock();
  bool Draw(RenderDevice* device, EffectSlot* effect, Material* material);
  bool RenderText(RenderDevice* device, EffectSlot* effect);
  bool SetMousePos(WORD x, WORD y);
  bool SetMouseButton(BYTE left, BYTE right);

  // The play state, set to the fade-in by the scene manager when a run starts.
  WORD state = kWaiting;
  // The run clock, the score: milliseconds since the last whole-second mark.
  DWORD milliseconds = 0;
  DWORD seconds = 0;
  DWORD minutes = 0;
  DWORD hours = 0;
  // Volume of the two play music loops, set by the scene manager's load.
  float volume = 0.7f;

  DWORD GetSpellCount() const { return m_mireva.GetSpellCount(); }
  DWORD GetBombCount() const { return m_oruna.GetBombCount(); }
  float GetFade() const { return m_fade; }
  const Mireva& GetMireva() const { return m_mireva; }
  const Oruna& GetOruna() const { return m_oruna; }
  const KnifeMgr& GetKnives() const { return m_knives; }
  const Stage& GetStage() const { return m_stage; }
  const Interface& GetInterface() const { return m_interface; }
  const ScriptTimeline& GetTimeline() const { return m_timeline; }

 private:
  void UpdatePlaying(RenderDevice* device, float dt);
  void UpdateGameOver(RenderDevice* device, float dt);
  void SwitchSpellMusic();
  void ApplySpellEffects();
  void SetPaused(bool paused);
  void EndRun();

  WORD m_mouseX = 0, m_mouseY = 0;
  BYTE m_left = 0, m_right = 0;
  DWORD m_lastSecond = 0;
  float m_fade = 1.0f;
  Mireva m_mireva;
  Oruna m_oruna;
  KnifeMgr m_knives;
  Stage m_stage;
  Interface m_interface;
  ScriptTimeline m_timeline;
  WORD m_previousSpell = 0;
};
