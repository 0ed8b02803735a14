// The result screen's online path: the name entry, the score record it
// prepares, and the top-ten table with the player's own row. The offline
// flag keeps the game off this path.
#include <cstdio>
#include <cstring>

#include "RankMode.h"
#include "DrawSteps.h"
#include "ScreenLayer.h"
#include "TextDC.h"

namespace {

// Takes a name one character at a time, with the cursor stored in the same buffer, and closes the
// entry into the fade to black. The name and run time go into the player's own record, which the
// table prints under the ten rows. Name text and table text share one surface copy and one layer
// texture, so each rendering replaces the other's picture.
constexpr const char* kFace = "MS Gothic";
constexpr int kFontHeight = 20;
constexpr int kNameX = 260, kNameY = 240;
constexpr int kPlaceX = 110, kRowNameX = 210, kRowTimeX = 400;
constexpr int kFirstRowY = 100, kRowStep = 25, kOwnRowY = 385;

constexpr float kTagScaleX = 0.5f, kTagScaleY = 0.29166f;

int AlphaOf(float v) { return int(v * 255.0f); }

void PutShadowed(TextDC* surface, int x, int y, const char* text, int count, int r, int g, int b) {
  TextDC::PutText(surface, x + 1, y + 1, kFace, text, count, kFontHeight, 0, 0, 0);
  TextDC::PutText(surface, x, y, kFace, text, count, kFontHeight, r, g, b);
}

// Stops at the terminator or at the given limit, so a field filled to its end is not read past.
int Bounded(const char* text, size_t most) { return int(strnlen(text, most)); }

// The place is padded to two digits and then cut to placeWidth: place 7 prints as 07, and place
// 1234 needs the own row's width of 5.
void PutRow(TextDC* surface, int y, const RankEntry& row, int placeWidth, int r, int g, int b) {
  char place[16];
  std::snprintf(place, sizeof place, "%02u", unsigned(row.place));
  PutShadowed(surface, kPlaceX, y, place, Bounded(place, size_t(placeWidth)), r, g, b);
  PutShadowed(surface, kRowNameX, y, row.name, Bounded(row.name, 12), r, g, b);
  PutShadowed(surface, kRowTimeX, y, row.time, Bounded(row.time, 12), r, g, b);
}

}  // namespace

// Keeps the buffer as the name, then '_', then the terminator. The twelfth character goes to index
// 11, the cursor to 12 and the terminator to 13, the last slot, so a thirteenth must be refused.
bool RankMode::InputChar(char code) {
  if (state != kNameEntry) return true;
  if (nameLength >= kMaxName) {
    nameLength = kMaxName;
    return true;
  }
  if (code == ' ' && nameLength == 0) {
    ClearName();  // a name cannot begin with a space
    return true;
  }
  name[nameLength++] = code;
  name[nameLength] = '_';
  name[nameLength + 1] = '\0';
  return true;
}

// Writes the cursor over the last character: "abc_" becomes "ab_". The empty name returns early,
// as the unsigned length would wrap below 0.
bool RankMode::InputBackspace() {
  if (state != kNameEntry || nameLength == 0) return true;
  --nameLength;
  name[nameLength] = '_';
  name[nameLength + 1] = '\0';
  return true;
}

bool RankMode::InputEnter() {
  if (state != kNameEntry || nameLength == 0 || nameConfirmed) return true;
  nameConfirmed = true;
  // Cuts off the cursor before the copy, so it does not become part of the recorded name.
  name[nameLength] = '\0';
  CopyName(own.name, name);
  state = kLeave;
  // The black cover of kLeave takes its alpha from fade, so it has to start at 0.
  fade = 0.0f;
  return true;
}

// Returns false offline and leaves the record as it was. Otherwise 3 minutes, 7 seconds and 45
// milliseconds pack to 307045, so packed times compare in time order.
bool RankMode::PrepareScore() {
  if (offline) return false;
  own.packed = PackTime(hours, minutes, seconds, milliseconds);
  CopyName(own.name, name);
  return true;
}

bool RankMode::DrawNameEntry(RenderDevice* device, EffectSlot* effect, Material* material) {
  using namespace drawsteps;
  DrawResult(device, effect, material);
  device->SetBlendMode(kBlendAlphaTested);
  Paint(material, device, 255, 255, 255, 255);
  Element(device, effect, &quad, images[kNameTag], kTagScaleX, kTagScaleY, 0.0f, 0.0f, 0.0f);
  Paint(material, device, 255, 255, 255, 255);
  FullScreen(device, effect, &quad, &onlineLayer);
  return true;
}

bool RankMode::DrawTopTen(RenderDevice* device, EffectSlot* effect, Material* material) {
  using namespace drawsteps;
  Paint(material, device, 255, 255, 255, 255);
  device->SetBlendMode(kBlendAlphaTested);
  FullScreen(device, effect, &quad, images[kVeil]);
  Element(device, effect, &quad, images[kRankingBar], 0.756f, 0.079f, 0.0f, 0.77f, 0.0f);
  Element(device, effect, &quad, images[kTopTen], 0.864f, 0.5687f, 0.0f, 0.08125f, 0.0f);
  Element(device, effect, &quad, images[kYours], 0.864f, 0.1125f, 0.0f, -0.625f, 0.0f);
  FullScreen(device, effect, &quad, &onlineLayer);
  // While leaving, Draw lays its own cover that darkens with fade. This one runs the other way and
  // would turn the table black at fade 0.
  if (state != kLeaveTable) {
    device->SetBlendMode(kBlendAlpha);
    Paint(material, device, 0, 0, 0, AlphaOf(1.0f - fade));
    FullScreen(device, effect, &quad, images[kWhite]);
  }
  return true;
}

void RankMode::RenderNameText(RenderDevice* device) {
  TextDC surface;
  TextDC::Create(&surface, kLayerWidth, kLayerHeight);
  // One more than the length, to include the cursor.
  PutShadowed(&surface, kNameX, kNameY, name, nameLength + 1, 255, 255, 255);
  onlineCopy.CopyFromDC(&surface);
  onlineCopy.Update(device, &onlineLayer);
}

void RankMode::RenderTableText(RenderDevice* device) {
  TextDC surface;
  TextDC::Create(&surface, kLayerWidth, kLayerHeight);
  // Rows run from y 100 to 100 + 25 x 9 = 325, which leaves a gap before the own row at 385.
  for (int i = 0; i < kTableRows; ++i) PutRow(&surface, kFirstRowY + kRowStep * i, table[i], 2, 255, 255, 255);
  PutRow(&surface, kOwnRowY, own, 5, 200, 200, 255);
  onlineCopy.CopyFromDC(&surface);
  onlineCopy.Update(device, &onlineLayer);
}
