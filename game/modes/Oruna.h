// Oruna, the character the player moves between three lanes: her lane, state,
// bomb stocks, hit and death timing, the bomb, and her drawing.
#pragma once
#include <windows.h>

#include "Material.h"
#include "Mesh.h"
#include "RenderDevice.h"
#include "TexMember.h"
#include "TexMgr.h"

// One expanding copy of her frame shown while a bomb goes off.
struct BombRing {
  float scale;
  float fade;
  int delay;  // drawn frames still to wait while negative
};

class Oruna {
 public:
  enum State : WORD { kNormal = 0, kAfterBomb = 1, kHit = 2, kBombing = 3, kDead = 4 };
  static const int kFrameCount = 13;
  static const int kRingCount = 6;

  bool Init();
  bool Load(RenderDevice* device, TexMgr* textures);
  bool Reset();
  bool Release();
  bool SetMousePos(WORD x, WORD y);
  bool SetMouseButton(BYTE left, BYTE right);
  bool Update(RenderDevice* device, float dt);
  bool Draw(RenderDevice* device, EffectSlot* effect, Material* shared);
  bool Hit();
  bool SetMode(WORD mode);
  bool SetLives(float lives);

  WORD GetState() const { return m_state; }
  WORD GetLane() const { return m_lane; }
  WORD GetPose() const { return m_pose; }
  WORD GetMode() const { return m_mode; }
  WORD IsMoving() const { return m_moving; }
  bool IsHit() const { return m_hitFlag != 0; }
  bool IsDead() const { return m_deadFlag != 0; }
  float GetLives() const { return m_lives; }
  DWORD GetBombCount() const { return m_bombCount; }
  float GetThreshold() const { return m_changeThreshold; }
  // Where her body is drawn in the play scene.
  float DrawnX() const { return m_xOffset - 20.0f; }
  float DrawnY() const { return m_y; }
  float BodyScale() const;
  // The play mode records the lane a knife hit her in; she is held there.
  void SetHitLane(WORD lane) { m_hitLane = lane; }

 private:
  void StartValues();
  void SetPoseFor(WORD target);
  void FireBomb();
  bool DrawBombEffect(RenderDevice* device, EffectSlot* effect, Material* shared);

  WORD m_mouseX = 0, m_mouseY = 0;
  BYTE m_left = 0, m_right = 0;
  BYTE m_prevLeft = 0, m_prevRight = 0;
  BYTE m_hitFlag = 0;
  BYTE m_deadFlag = 0;
  BYTE m_hitSoundPlayed = 0;
  TexMember* m_frames[kFrameCount] = {};
  TexMember* m_white = nullptr;
  TexMember* m_effect1 = nullptr;
  TexMember* m_effect2 = nullptr;
  Material m_material;
  Mesh m_mesh;
  float m_xOffset = 0.0f;
  float m_y = -38.0f;
  float m_z = 150.0f;
  WORD m_state = kNormal;
  WORD m_mode = 0;
  WORD m_moving = 0;
  WORD m_lane = 1;
  WORD m_hitLane = 1;
  WORD m_pose = 0;
  float m_changeThreshold = 0.0f;
  float m_changeProgress = 0.0f;
  float m_bombTimer = 0.0f;
  float m_auraPhase = 0.0f;
  float m_trembleSign = 1.0f;
  DWORD m_hitTime = 0;
  float m_lives = 3.0f;
  DWORD m_bombCount = 0;
  BombRing m_rings[kRingCount] = {};
};
