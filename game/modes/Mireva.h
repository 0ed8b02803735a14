// Mireva, the knife thrower at the top of the play field: her walk between
// lanes, the wind-up that raises the throw flag, the spell timer with its two
// alternating phases, and her drawing with afterimages and a magic circle.
#pragma once
#include <windows.h>

#include "Material.h"
#include "Mesh.h"
#include "RenderDevice.h"
#include "TexMember.h"
#include "TexMgr.h"

class Mireva {
 public:
  enum MoveState : WORD { kChoose = 0, kMoving, kWaiting, kWindUp, kRecover, kGameOver };
  enum SpellState : WORD { kIdle = 0, kStarting = 1, kPhaseA = 3, kPhaseB = 4 };
  static const int kTrailCount = 40;
  static const int kTextureCount = 14;

  bool Init();
  bool Reset();
  bool Load(RenderDevice* device, TexMgr* textures);
  bool Release();
  bool Update(RenderDevice* device, float dt);
  bool Draw(RenderDevice* device, EffectSlot* effect, Material* shared);
  bool DrawMagic(RenderDevice* device, EffectSlot* effect, Material* shared);

  float GetX() const { return m_position[0]; }
  float GetY() const { return m_position[1]; }
  float GetZ() const { return m_position[2]; }
  WORD GetMoveState() const { return m_moveState; }
  WORD GetSpellState() const { return m_spellState; }
  WORD GetLane() const { return m_lane; }
  WORD GetFrame() const { return m_frame; }
  bool IsThrowing() const { return m_throwFlag != 0; }
  bool IsFrozen() const { return m_frozen != 0; }
  bool AreSpellsBlocked() const { return m_spellsBlocked != 0; }
  float GetMoveSpeed() const { return m_moveSpeed; }
  float GetSpellCountdown() const { return m_spellCountdown; }
  DWORD GetSpellCount() const { return m_spellCount; }
  int ActiveTrail() const;
  // Written by the play mode: the throw flag is cleared when the volley is
  // spawned, the move speed comes from the timeline, the freeze holds her
  // while Oruna is hit or bombing.
  void ClearThrow() { m_throwFlag = 0; }
  void SetMoveSpeed(float speed) { m_moveSpeed = speed; }
  void SetFrozen(bool frozen) { m_frozen = frozen ? 1 : 0; }
  // Oruna died: the game-over frame from now on, and no more spells.
  void ShowGameOver();

 private:
  struct Afterimage {
    BYTE active;
    float x, y, z;
    float alpha;
  };

  void StartValues();
  void Animate();
  void Move(float dt);
  void SpellTimer(float dt);

  Afterimage m_trail[kTrailCount] = {};
  TexMember* m_textures[kTextureCount] = {};
  Material m_material;
  Mesh m_mesh;
  float m_position[3] = {0.0f, 0.0f, 150.0f};
  float m_moveStart[3] = {0.0f, 0.0f, 150.0f};
  float m_moveTarget[3] = {0.0f, 0.0f, 150.0f};
  float m_moveProgress = 0.0f;
  float m_moveSpeed = 0.0f;
  float m_spellLength = 15000.0f;
  float m_spellInterval = 60000.0f;
  float m_spellCountdown = 60000.0f;
  float m_phaseLength = 1000.0f;
  float m_phaseTimer = 0.0f;
  float m_circleGrowth = 0.0f;
  float m_glow = 0.0f;
  float m_circleAngle = 0.0f;
  BYTE m_throwFlag = 0;
  BYTE m_frozen = 0;
  BYTE m_spellsBlocked = 0;
  int m_waitTime = 100;
  int m_waitCountdown = 0;
  int m_frameCounter = 0;
  WORD m_moveState = kChoose;
  WORD m_spellState = kIdle;
  WORD m_lane = 1;
  WORD m_frame = 0;
  DWORD m_spellCount = 0;
};
