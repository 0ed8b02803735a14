// The result screen's pictures: the per-state Direct3D pass, the result
// panel and the GDI text layer of the run's values.
#include <cstdio>
#include <cstring>

#include "RankMode.h"
#include "DrawSteps.h"
#include "ScreenLayer.h"
#include "TextDC.h"

namespace {

// Shows the end of a run in two parts. The run's values are written with GDI on a memory surface
// and copied to a layer texture, and the Direct3D pass lays that texture over the picture the
// current state calls for. The result panel is also the base that the name entry and the fade to
// black draw upon. Blend mode and material colour stay set from one draw to the next, so the order
// of calls inside a state matters.
struct Placement {
  float sx, sy, tx, ty;
};
constexpr Placement kTitleBarAt = {0.756f, 0.079f, 0.0f, 0.77f};
constexpr Placement kTimeLabelAt = {0.618f, 0.0729f, 0.02f, 0.45f};
constexpr Placement kSpellsLabelAt = {0.6359f, 0.0729f, 0.0f, 0.25f};
constexpr Placement kBombsLabelAt = {0.6359f, 0.0729f, 0.0f, 0.05f};
// Scales are fractions of the screen. On 640 by 480, 0.2203 by 0.3187 is about 141 by 153 pixels,
// the size listed for rankFace.tga, so changing one number alone stretches the picture.
constexpr Placement kFaceAt = {0.2203f, 0.3187f, -0.55f, -0.6f};
constexpr Placement kSealAt = {0.2359f, 0.3208f, 0.55f, -0.5f};
constexpr Placement kGradeTextAt = {0.2734f, 0.2312f, -0.15f, -0.5f};
constexpr Placement kPromptAt = {0.278f, 0.052f, 0.7f, -0.9f};

constexpr const char* kFace = "Arial";
constexpr int kFontHeight = 24;
constexpr int kValueX = 332;
// Row tops in layer pixels, matched by hand to the labels above. The spells text is centred near
// 167 + 24 / 2 = 179, and its label at ty 0.25 is centred at (1 - 0.25) / 2 x 480 = 180. Move a
// label and its row together.
constexpr int kTimeY = 122, kSpellsY = 167, kBombsY = 215;

// Expects 0 to 1 and does not clamp. The fraction is cut off, so 0.5 gives 127.
int AlphaOf(float v) { return int(v * 255.0f); }

void Place(RenderDevice* device, EffectSlot* effect, Mesh* quad, TexMember* texture, const Placement& p) {
  drawsteps::Element(device, effect, quad, texture, p.sx, p.sy, p.tx, p.ty, 0.0f);
}

// White, then one pixel up and left of a black copy, as every value is drawn.
void PutShadowed(TextDC* surface, int x, int y, const char* text) {
  int count = int(std::strlen(text));
  // Black goes first, so the white copy covers it where the two overlap.
  TextDC::PutText(surface, x + 1, y + 1, kFace, text, count, kFontHeight, 0, 0, 0);
  TextDC::PutText(surface, x, y, kFace, text, count, kFontHeight, 255, 255, 255);
}

}  // namespace

// Leaves the inverse-destination blend set; Draw puts the opaque mode back afterwards.
void RankMode::DrawPrompt(RenderDevice* device, EffectSlot* effect, Material* material) {
  device->SetBlendMode(kBlendInvDestColor);
  drawsteps::Paint(material, device, 255, 255, 255, AlphaOf(pulse));
  Place(device, effect, &quad, images[kPrompt], kPromptAt);
}

bool RankMode::Draw(RenderDevice* device, EffectSlot* effect, Material* material) {
  using namespace drawsteps;
  ScreenCamera(device, effect);
  device->SetSamplerMode(0, kFilterPointNoMip, kAddressWrap);
  // Bound once here, since every state draws with this one quad.
  BindQuad(&quad, device);
  switch (state) {
    case kEnter:
      Paint(material, device, 255, 255, 255, 255);
      FullScreen(device, effect, &quad, images[kWhite]);
      break;
    case kFadeIn:
      Paint(material, device, 255, 255, 255, 255);
      FullScreen(device, effect, &quad, images[kEndBackground]);
      device->SetBlendMode(kBlendAlpha);
      // White thins out as fade rises: at 0.25 its alpha is int(0.75 x 255) = 191.
      Paint(material, device, 255, 255, 255, AlphaOf(1.0f - fade));
      FullScreen(device, effect, &quad, images[kWhite]);
      break;
    case kHold:
      Paint(material, device, 255, 255, 255, 255);
      FullScreen(device, effect, &quad, images[kEndBackground]);
      break;
    case kPanel:
      DrawResult(device, effect, material);
      DrawPrompt(device, effect, material);
      break;
    case kNameEntry:
      DrawNameEntry(device, effect, material);
      break;
    case kLeave:
      DrawResult(device, effect, material);
      device->SetBlendMode(kBlendAlpha);
      // The material colour turns the white image black, so no separate black texture is needed.
      Paint(material, device, 0, 0, 0, AlphaOf(fade));
      FullScreen(device, effect, &quad, images[kWhite]);
      break;
    case kTable:
      DrawTopTen(device, effect, material);
      // The prompt waits for exactly 1.0, when the black cover of DrawTopTen has reached alpha 0.
      if (fade == 1.0f) {
        DrawPrompt(device, effect, material);
        device->SetBlendMode(kBlendOpaque);
      }
      break;
    case kLeaveTable:
      DrawTopTen(device, effect, material);
      device->SetBlendMode(kBlendAlpha);
      Paint(material, device, 0, 0, 0, AlphaOf(fade));
      FullScreen(device, effect, &quad, images[kWhite]);
      device->SetBlendMode(kBlendOpaque);
      break;
    default:
      break;
  }
  // The two table states restore the opaque mode in their own cases.
  if (state == kFadeIn || state == kHold || state == kPanel || state == kLeave) device->SetBlendMode(kBlendOpaque);
  return true;
}

bool RankMode::DrawResult(RenderDevice* device, EffectSlot* effect, Material* material) {
  using namespace drawsteps;
  Paint(material, device, 255, 255, 255, 255);
  FullScreen(device, effect, &quad, images[kEndBackground]);
  device->SetBlendMode(kBlendInvDestColor);
  // Alpha 128 lets about half of the background show through the veil.
  Paint(material, device, 255, 255, 255, 128);
  device->SetBlendMode(kBlendAlpha);
  FullScreen(device, effect, &quad, images[kVeil]);

  device->SetBlendMode(kBlendAlphaTested);
  Paint(material, device, 255, 255, 255, 255);
  Place(device, effect, &quad, images[kTitleBar], kTitleBarAt);
  Place(device, effect, &quad, images[kTimeLabel], kTimeLabelAt);
  Place(device, effect, &quad, images[kSpellsLabel], kSpellsLabelAt);
  Place(device, effect, &quad, images[kBombsLabel], kBombsLabelAt);
  Place(device, effect, &quad, images[kFace], kFaceAt);

  // Must stay within 1 to 7, because it indexes images directly: grade 3 picks kSeal1 + 2. A value
  // of 8 would already reach the grade texts.
  const int grade = GradeOf(hours, minutes, seconds);
  device->SetBlendMode(kBlendAlpha);
  Paint(material, device, 255, 255, 255, AlphaOf(panel));
  Place(device, effect, &quad, images[kSeal1 + grade - 1], kSealAt);

  device->SetBlendMode(kBlendAlphaTested);
  // The seal fades in with panel first; the grade text appears at once when the fade is complete.
  if (panel == 1.0f) {
    Paint(material, device, 255, 255, 255, 255);
    Place(device, effect, &quad, images[kGradeText1 + grade - 1], kGradeTextAt);
  }
  // Full alpha again, because the seal may have left a translucent colour that would dim the text
  // layer.
  Paint(material, device, 255, 255, 255, 255);
  FullScreen(device, effect, &quad, &resultLayer);
  device->SetSamplerMode(0, kFilterPointNoMip, kAddressWrap);
  return true;
}

// Also fills own.time and own.name, which the table's own row prints later.
void RankMode::RenderResultText(RenderDevice* device) {
  TextDC surface;
  TextDC::Create(&surface, kLayerWidth, kLayerHeight);
  FormatTime(own.time, hours, minutes, seconds, milliseconds);
  // While the name is typed the own row follows the edit buffer, cursor too.
  CopyName(own.name, name);
  char spells[16], bombs[16];
  std::snprintf(spells, sizeof spells, "%u", unsigned(spellsCast));
  std::snprintf(bombs, sizeof bombs, "%u", unsigned(bombsUsed));
  PutShadowed(&surface, kValueX, kTimeY, own.time);
  PutShadowed(&surface, kValueX, kSpellsY, spells);
  PutShadowed(&surface, kValueX, kBombsY, bombs);
  resultCopy.CopyFromDC(&surface);
  resultCopy.Update(device, &resultLayer);
}

// The leaving states render no text: their pictures use the layers as they were last filled. The
// name entry needs both layers, since its picture is drawn over the result panel.
bool RankMode::RenderText(RenderDevice* device, EffectSlot*) {
  if (state == kPanel || state == kNameEntry) RenderResultText(device);
  if (state == kNameEntry) RenderNameText(device);
  if (state == kTable) RenderTableText(device);
  return true;
}
