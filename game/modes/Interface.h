// The play mode's side panel and overlays: "interface.jpg" on the right, the
// stock icons, the run clock drawn as GDI text, and the fade overlay.
#pragma once
#include <windows.h>

#include "Material.h"
#include "Mesh.h"
#include "RenderDevice.h"
#include "TexMember.h"
#include "TexMgr.h"

class Interface {
 public:
  Interface();
  bool Init();
  bool Reset();
  bool Load(RenderDevice* device, TexMgr* textures);
  bool Release();
  bool Update(RenderDevice* device);
  bool RenderText(RenderDevice* device, DWORD hundredths, DWORD seconds, DWORD minutes, DWORD hours);
  bool Draw(RenderDevice* device, EffectSlot* effect, Material* shared);
  bool DrawText(RenderDevice* device, EffectSlot* effect, Material* shared);
  bool DrawFade(RenderDevice* device, EffectSlot* effect, Material* shared, float amount);

  // The run clock as the panel writes it, e.g. "00:01:07'25".
  static void FormatClock(char (&text)[32], DWORD hundredths, DWORD seconds, DWORD minutes, DWORD hours);
  // The stock icons drawn for a stock count, highest first (at most three).
  static int StockIcons(float stockCount);

  float GetStockCount() const { return m_stockCount; }
  void SetStockCount(float count) { m_stockCount = count; }

 private:
  bool DrawPanel(RenderDevice* device, EffectSlot* effect);

  TexMember* m_textures[5] = {};
  TexMember m_textSurface;
  TexMember m_textTexture;
  Material m_material;
  Mesh m_mesh;
  float m_stockCount = 3.0f;
};
