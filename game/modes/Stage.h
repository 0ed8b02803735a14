// The play field's backdrop: "stage.jpg" in normal play, cross-fading to the
// spell backdrop with its turning clock face while Mireva casts a spell.
#pragma once
#include <windows.h>

#include "Material.h"
#include "Mesh.h"
#include "RenderDevice.h"
#include "TexMember.h"
#include "TexMgr.h"

class Stage {
 public:
  bool Init();
  bool Reset();
  bool Load(RenderDevice* device, TexMgr* textures);
  bool Release();
  bool Update(RenderDevice* device, float dt);
  bool SetMode(WORD mode);
  bool Draw(RenderDevice* device, EffectSlot* effect, Material* shared);

  WORD GetMode() const { return m_mode; }
  WORD GetPhase() const { return m_phase; }
  float GetLevel() const { return m_level; }
  float GetAngle() const { return m_angle; }
  bool IsFrozen() const { return m_frozen != 0; }
  // Written by the play mode: the spell phase (1 in phase 4, 0 in phase 3)
  // and the freeze while Oruna is hit or bombing.
  void SetPhase(WORD phase) { m_phase = phase; }
  void SetFrozen(bool frozen) { m_frozen = frozen ? 1 : 0; }

 private:
  void Layer(RenderDevice* device, EffectSlot* effect, Material* shared, TexMember* texture, float alpha,
             const D3DXMATRIX& world);

  TexMember* m_textures[5] = {};
  Mesh m_mesh;
  float m_angle = 10.0f;
  float m_level = 1.0f;
  WORD m_mode = 0;
  WORD m_phase = 0;
  BYTE m_frozen = 0;
};
