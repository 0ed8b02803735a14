// The knives in flight: volleys thrown by Mireva, moved along eased paths,
// tested against Oruna's lane, cleared by a bomb or her death, drawn with a
// short glowing trail.
#pragma once
#include <windows.h>

#include "Material.h"
#include "Mesh.h"
#include "RenderDevice.h"
#include "TexMember.h"
#include "TexMgr.h"

struct KnifeRecord {
  float position[3];
  float start[3];
  float target[3];
  BYTE active;  // the slot holds a knife (drawn, leaves a trail)
  BYTE live;    // it moves, can be removed and can hit
  WORD lane;
  WORD colour;
  float angle;  // radians about z, fixed at the throw
  float speed;
  float scale;
  float progress;
};

struct KnifeParticle {
  BYTE alive;
  float position[3];
  float angle;
  float scale;
  float life;  // doubles as the particle's alpha
};

class KnifeMgr {
 public:
  static const DWORD kKnifeSlots = 64;
  static const DWORD kParticleCount = 150;

  bool Init();
  bool Load(RenderDevice* device, TexMgr* textures);
  bool Reset();
  bool Release();
  bool Spawn(float x, float y, float z);
  bool Update(RenderDevice* device, WORD lane, float dt);
  // The second argument is an output place the play mode hands over; it is
  // neither read nor written.
  bool HitTest(WORD lane, void* place);
  bool Remove(DWORD index);
  bool Clear();
  bool Draw(RenderDevice* device, EffectSlot* effect, Material* shared);

  DWORD GetCount() const { return m_count; }
  const KnifeRecord& GetKnife(DWORD index) const { return m_knives[index]; }
  const KnifeParticle& GetParticle(DWORD index) const { return m_particles[index]; }
  WORD GetSpeedMode() const { return m_speedMode; }
  float GetKnifeSpeed() const { return m_knifeSpeed; }
  bool IsFrozen() const { return m_freeze != 0; }
  // Written by the play mode every tick: the spell's pace (0 normal, 1 slow),
  // the timeline's speed for new knives, and the freeze while Oruna is hit,
  // bombing or dead.
  void SetSpeedMode(WORD mode) { m_speedMode = mode; }
  void SetKnifeSpeed(float speed) { m_knifeSpeed = speed; }
  void SetFreeze(bool freeze) { m_freeze = freeze ? 1 : 0; }

 private:
  void DrawKnives(RenderDevice* device, EffectSlot* effect, bool lowerHalfOnly);

  KnifeParticle m_particles[kParticleCount] = {};
  KnifeRecord m_knives[kKnifeSlots] = {};
  DWORD m_count = 0;
  WORD m_speedMode = 0;
  TexMember* m_textures[4] = {};
  Material m_material;
  Mesh m_mesh;
  float m_knifeSpeed = 0.0f;
  BYTE m_freeze = 0;
};
