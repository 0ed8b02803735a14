/*
 * Draws the play screen's right-hand panel, stock icons, clock and fade, all with one 2 x 2 quad.
 * The clock passes through three stages: RenderText writes it to a GDI surface, copies that into
 * m_textSurface and hands it on to m_textTexture, which DrawText shows. DrawText therefore repeats
 * the last rendered time until RenderText runs again. Load must come before any drawing, since it
 * builds the quad and finds the textures.
 */
#include "Interface.h"

#include <d3dx9.h>

#include <cstdio>
#include <cstring>

#include "MathUtil.h"
#include "DrawSteps.h"
#include "TextDC.h"

namespace {

enum Image { kWhite = 0, kPanel, kStock1, kStock2, kStock3 };
const char* const kTextureNames[5] = {"white.jpg", "interface.jpg", "stock1.bmp", "stock2.bmp", "stock3.bmp"};
const int kTextSize = 512;
const char kFace[] = "Arial";
const int kFontHeight = 15;
const int kTextCount = 12;  // the eleven characters and the terminating zero

// One PutText call: a position and a colour. The array order matters, because the white copies
// must land on top of the grey ones; the three white positions differ by one pixel and so thicken
// the strokes.
struct TextPass {
  int x, y, r, g, b;
};
// Grey copies right of and below the white text give it a thin shadow.
const TextPass kTextPasses[5] = {{438, 33, 100, 100, 100},
                                 {437, 34, 100, 100, 100},
                                 {436, 33, 255, 255, 255},
                                 {437, 32, 255, 255, 255},
                                 {437, 33, 255, 255, 255}};

const float kPanelCentreX = 0.785f;  // the panel spans the right 21.5 % of the screen
// Used as a scale on a quad that runs from -1 to 1, so it is half the panel's width in projected
// units: 0.785 - 0.215 = 0.57 to 0.785 + 0.215 = 1.0.
const float kPanelWidth = 0.215f;
const float kStockX[3] = {0.67f, 0.79f, 0.905f};  // stock1, stock2, stock3
const float kStockY = -0.88f;

// Writes a two-digit (or wider) number at pos, then the separator after two
// characters: a wider number loses its digits past the second.
void PutField(char (&text)[32], size_t pos, DWORD value, char separator) {
  snprintf(text + pos, sizeof text - pos, value < 10 ? "0%u" : "%u", static_cast<unsigned>(value));
  // The terminator lands at pos + 3, where the next field begins, so fields must be written from
  // left to right. A value of 7 with ':' gives "07:", and 123 gives "12:". The last field passes
  // no separator and keeps all its digits.
  if (separator) {
    text[pos + 2] = separator;
    text[pos + 3] = '\0';
  }
}

}  // namespace

Interface::Interface() { m_mesh.Initialize(); }

bool Interface::Init() {
  m_material.Initialize();
  m_mesh.Initialize();
  m_textSurface.Initialize();
  m_textTexture.Initialize();
  m_stockCount = 3.0f;
  return true;
}

bool Interface::Reset() {
  m_stockCount = 3.0f;
  return true;
}

bool Interface::Load(RenderDevice* device, TexMgr* textures) {
  m_material.SetColor(0, 255, 255, 255, 255, 0.0f);
  m_material.SetColor(1, 0, 0, 0, 255, 0.0f);
  m_material.SetColor(2, 0, 0, 0, 255, 0.0f);
  m_mesh.Create(1);
  m_mesh.SetupQuad(device, 2, 2, 0.0f, 0.0f, 0, 0, 0, 0);
  // The results are stored unchecked because drawsteps::Quad skips a null texture.
  for (int i = 0; i < 5; ++i) m_textures[i] = textures->Find(kTextureNames[i]);
  m_textSurface.Create(device, "play_dc", "", kTextSize, kTextSize, 7, 3, 0, nullptr, 0, 0);
  m_textTexture.Create(device, "play_draw", "", kTextSize, kTextSize, 5, 3, 0, nullptr, 0, 0);
  return true;
}

bool Interface::Release() {
  m_material.Clear();
  m_mesh.Terminate();
  m_textSurface.Terminate();
  m_textTexture.Terminate();
  m_stockCount = 3.0f;
  return true;
}

bool Interface::Update(RenderDevice*) { return true; }

// The arguments run from the smallest unit to the largest, the reverse of the text: (25, 7, 1, 0)
// gives "00:01:07'25". Fields start at 0, 3, 6 and 9, two digits and a separator apart.
void Interface::FormatClock(char (&text)[32], DWORD hundredths, DWORD seconds, DWORD minutes, DWORD hours) {
  memset(text, 0, sizeof text);
  PutField(text, 0, hours, ':');
  PutField(text, 3, minutes, ':');
  PutField(text, 6, seconds, '\'');
  PutField(text, 9, hundredths, '\0');
}

bool Interface::RenderText(RenderDevice* device, DWORD hundredths, DWORD seconds, DWORD minutes, DWORD hours) {
  TextDC surface;
  TextDC::Create(&surface, kTextSize, kTextSize);
  char text[32];
  FormatClock(text, hundredths, seconds, minutes, hours);
  for (const TextPass& pass : kTextPasses)
    TextDC::PutText(&surface, pass.x, pass.y, kFace, text, kTextCount, kFontHeight, pass.r, pass.g, pass.b);
  m_textSurface.CopyFromDC(&surface);
  m_textSurface.Update(device, &m_textTexture);
  return true;
}

bool Interface::Draw(RenderDevice* device, EffectSlot* effect, Material*) { return DrawPanel(device, effect); }

int Interface::StockIcons(float stockCount) {
  const int count = static_cast<int>(stockCount);
  // The fraction is cut off, so 2.9 shows two icons and 0.5 none. A count of 4 or more also gives
  // 0; it is not capped at 3.
  return count >= 1 && count <= 3 ? count : 0;
}

bool Interface::DrawPanel(RenderDevice* device, EffectSlot* effect) {
  // A separate material keeps m_material at the colours from Load, which DrawText applies without
  // setting them again.
  Material local;
  local.Initialize();
  drawsteps::Paint(&local, device, 255, 255, 255, 255);
  drawsteps::ScreenCamera(device, effect);
  device->SetSamplerMode(0, kFilterPointNoMip, kAddressWrap);
  D3DXMATRIX panel = drawsteps::World(kPanelWidth, 1.0f, 0.5f, 0.0f, kPanelCentreX, 0.0f, 0.0f);
  device->SetWorldMatrix(effect, &panel);
  drawsteps::Quad(device, effect, &m_mesh, m_textures[kPanel]);

  const int icons = StockIcons(m_stockCount);
  if (icons > 0) drawsteps::Paint(&local, device, 255, 255, 255, 255);
  // With two icons, i runs 1, 0 and draws stock2, then stock1. The sum kStock1 + i needs the three
  // stock entries to stay consecutive in Image and in the order of kStockX.
  for (int i = icons - 1; i >= 0; --i) {
    D3DXMATRIX icon = drawsteps::World(0.08f, 0.12f, 1.0f, 0.0f, kStockX[i], kStockY, 0.0f);
    device->SetWorldMatrix(effect, &icon);
    drawsteps::Quad(device, effect, &m_mesh, m_textures[kStock1 + i]);
  }
  local.Clear();
  return true;
}

bool Interface::DrawText(RenderDevice* device, EffectSlot* effect, Material*) {
  D3DXMATRIX identity;
  MatrixIdentity(&identity);
  // With identity matrices the quad's corners at -1 and 1 fill the screen, so the text texture is
  // stretched over all of it. Text at x = 437 of 512 starts about 85 % across, inside the panel.
  device->SetViewProjMatrix(effect, &identity, &identity);
  device->SetWorldMatrix(effect, &identity);
  device->SetSamplerMode(0, kFilterLinear, kAddressWrap);
  device->SetBlendMode(kBlendAlphaTested);
  m_material.Apply(device, 0);
  m_material.Apply(device, 1);
  m_material.Apply(device, 2);
  drawsteps::Quad(device, effect, &m_mesh, &m_textTexture);
  // Leaves opaque blending behind, whereas DrawFade ends in alpha-tested mode; a later draw that
  // needs another mode has to set it.
  device->SetBlendMode(kBlendOpaque);
  device->SetSamplerMode(0, kFilterPointNoMip, kAddressWrap);
  return true;
}

bool Interface::DrawFade(RenderDevice* device, EffectSlot* effect, Material*, float amount) {
  drawsteps::ScreenCamera(device, effect);
  device->SetSamplerMode(0, kFilterPointNoMip, kAddressWrap);
  D3DXMATRIX identity;
  MatrixIdentity(&identity);
  device->SetWorldMatrix(effect, &identity);
  device->SetBlendMode(kBlendAlpha);
  Material local;
  local.Initialize();
  // The amount becomes the alpha, cut to a whole number: 0.5 gives 127. It is not clamped here, so
  // the caller must keep it between 0 and 1.
  drawsteps::Paint(&local, device, 255, 255, 255, static_cast<int>(amount * 255.0f));
  device->SetSamplerMode(0, kFilterLinear, kAddressWrap);
  drawsteps::Quad(device, effect, &m_mesh, m_textures[kWhite]);
  device->SetBlendMode(kBlendAlphaTested);
  local.Clear();
  return true;
}
