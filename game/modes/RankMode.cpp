/*
 * Runs the result screen after a game: it loads the best time, plays the ending music and steps
 * through fade-in, hold and panel until a key is accepted. That key formats and packs the run
 * time, stores the better of it and the best time, and leads on to name entry or to the way out.
 * Update moves the timed states and OnKey the ones that wait for the player, and both share the
 * state, fade and panel values. The fades advance by a fixed step per Update, while the hold
 * counts dt.
 */
#include "RankMode.h"

#include <cstdio>
#include <cstring>

#include "BestTimeFile.h"
#include "Log.h"
#include "SceneTextures.h"
#include "DrawSteps.h"
#include "ScreenLayer.h"
#include "Sound.h"
#include "TexMgr.h"

namespace {

constexpr const char* kEndingMusic = "./SND/ENDING.ogg";
constexpr float kFadeStep = 0.01f;
constexpr float kPanelStep = 0.02f;
constexpr float kPulseStep = 0.01f;

constexpr const char* kPlaceholderName = "------------";
constexpr const char* kPlaceholderTime = "00:00:00'000";

}  // namespace

void RankMode::FormatTime(char (&text)[13], uint32_t h, uint32_t m, uint32_t s, uint32_t ms) {
  // The text is exactly 12 characters while hours, minutes and seconds have two digits and
  // milliseconds three: 1, 2, 3, 45 gives 01:02:03'045. Anything longer is cut at the end.
  std::snprintf(text, sizeof text, "%02u:%02u:%02u'%03u", unsigned(h), unsigned(m), unsigned(s), unsigned(ms));
}

uint32_t RankMode::PackTime(uint32_t h, uint32_t m, uint32_t s, uint32_t ms) {
  // Gives each unit its own decimal digits, so a longer time is a larger number: 1 h 2 min 3 s 45
  // ms becomes 10203045. This holds only while minutes and seconds stay below 100 and milliseconds
  // below 1000; up to 428 hours fit in 32 bits.
  return ((h * 100u + m) * 100u + s) * 1000u + ms;
}

int RankMode::GradeOf(uint32_t h, uint32_t m, uint32_t s) {
  if (h > 0) return 1;  // the minutes start again at 0 every hour
  // Grade 1 is the longest time and 7 the shortest. Below one minute 11 s gives 6 and 10 s gives
  // 7; from there 1-2 minutes give 5, 3-5 give 4, 6-10 give 3 and 11-19 give 2.
  if (m == 0) return s > 10 ? 6 : 7;
  if (m >= 20) return 1;
  if (m >= 11) return 2;
  if (m >= 6) return 3;
  if (m >= 3) return 4;
  return 5;
}

void RankMode::CopyName(char (&to)[13], const char* from) {
  // Reads at most 12 characters, so the source needs no terminator within that length, and a
  // longer name is cut.
  size_t n = strnlen(from, sizeof to - 1);
  std::memcpy(to, from, n);
  to[n] = '\0';
}

void RankMode::ClearName() {
  nameLength = 0;
  std::memset(name, 0, sizeof name);
  // The buffer starts with an underscore although nameLength is 0, so the text is not empty before
  // anything is typed.
  name[0] = '_';
}

void RankMode::ClearValues() {
  // The fade and the best time are not touched here; Load and Reset set the fade themselves.
  state = kEnter;
  hold = pulse = panel = 0.0f;
  pulseStep = kPulseStep;
  keyLatch = false;
  nameConfirmed = false;
  ClearName();
  for (RankEntry& row : table) {
    row.name[0] = '\0';
    row.time[0] = '\0';
  }
}

bool RankMode::Init() {
  quad.Initialize();
  resultCopy.Initialize();
  resultLayer.Initialize();
  onlineCopy.Initialize();
  onlineLayer.Initialize();
  ClearValues();
  offline = true;
  skipNameEntry = false;
  PrepareScore();
  return true;
}

bool RankMode::Release() {
  quad.Terminate();
  resultCopy.Terminate();
  resultLayer.Terminate();
  onlineCopy.Terminate();
  onlineLayer.Terminate();
  return true;
}

bool RankMode::Load(RenderDevice* device, TexMgr* textures) {
  drawsteps::MakeQuad(&quad, device);
  const char* fixed[kSeal1] = {"endBG.jpg",        "endBG2.tga",   "white.jpg",      "rankTitle.tga",
                               "rankRanking.tga",  "rankKey.tga",  kRankTimeTexture, kRankOrunaTexture,
                               kRankMirevaTexture, "rankFace.tga", "rankTag.tga",    "rankTop10.tga",
                               "rankYours.tga"};
  // The list must follow the order of the image indices, since position i is stored as image i.
  for (int i = 0; i < kSeal1; ++i) images[i] = textures->Find(fixed[i]);
  // Seven of each, matching the seven grades that GradeOf can return.
  for (int g = 0; g < 7; ++g) {
    images[kSeal1 + g] = textures->Find(kRankSealTextures[g]);
    images[kGradeText1 + g] = textures->Find(kRankTextTextures[g]);
  }
  resultCopy.Create(device, "rank_dc", "", kLayerWidth, kLayerHeight, kSystemCopyKind, kArgbFormat, 0, nullptr, 0, 0);
  resultLayer.Create(device, "rank_draw", "", kLayerWidth, kLayerHeight, kDrawKind, kArgbFormat, 0, nullptr, 0, 0);
  onlineCopy.Create(device, "rank_dc_fs", "", kLayerWidth, kLayerHeight, kSystemCopyKind, kArgbFormat, 0, nullptr, 0,
                    0);
  onlineLayer.Create(device, "rank_draw_fs", "", kLayerWidth, kLayerHeight, kDrawKind, kArgbFormat, 0, nullptr, 0, 0);
  ClearValues();
  fade = 0.0f;
  return true;
}

bool RankMode::Reset() {
  // The stored best has to be in memory before OnKey compares the new time with it.
  besttime::Read(bestTime, &bestPacked);
  ClearValues();
  fade = 0.0f;
  if (MusicLoad(kEndingMusic))
    Log(2, "  PlayMode::load music file complete. [%s]", kEndingMusic);
  else
    Log(0, "  PlayMode::can not load music file. [%s]", kEndingMusic);
  MusicSetVolume(volume);
  // The loop setting stays as the title left it (off): the ending plays once.
  MusicPlay();
  for (int i = 0; i < kTableRows; ++i) {
    std::memcpy(table[i].name, kPlaceholderName, sizeof table[i].name);
    std::memcpy(table[i].time, kPlaceholderTime, sizeof table[i].time);
    table[i].packed = 0;
    // Places count from 1, so row 0 is place 1.
    table[i].place = uint32_t(i + 1);
  }
  skipNameEntry = false;
  return true;
}

void RankMode::StepPulse() {
  pulse += pulseStep;
  // Clamping to exactly 1 or 0 is what makes the equality test below work. The value runs up and
  // down in about 100 calls each way, and if it is put back to 0 while falling, the next call
  // turns it upward.
  if (1.0f < pulse) pulse = 1.0f;
  if (pulse < 0.0f) pulse = 0.0f;
  if (pulse == 1.0f || pulse == 0.0f) pulseStep = -pulseStep;
}

bool RankMode::Update(RenderDevice*, float dt) {
  switch (state) {
    case kEnter:
      state = kFadeIn;
      break;
    case kFadeIn:
      fade += kFadeStep;
      if (fade > 1.0f) {
        fade = 1.0f;
        hold = 0.0f;
        state = kHold;
      }
      break;
    case kHold:
      hold += dt;
      if (hold > 1.0f) state = kPanel;
      break;
    case kPanel:
      StepPulse();
      panel += kPanelStep;
      // Held at exactly 1, the value OnKey waits for; the panel gets there after about 50 updates.
      if (panel > 1.0f) panel = 1.0f;
      break;
    case kLeave:
      fade += kFadeStep;
      if (fade > 1.0f) {
        pulse = 0.0f;
        // The table state fades in with the same counter, so it has to start from 0.
        fade = 0.0f;
        if (offline) {
          state = kDone;
        } else {
          state = kWait;
          PrepareScore();
        }
      }
      break;
    case kWait:
      // The state stays here for as long as offline is false.
      if (offline) state = kTable;
      break;
    case kTable:
      fade += kFadeStep;
      if (fade > 1.0f) {
        // Both the pulse and the key that leaves the table wait for this full value.
        fade = 1.0f;
        StepPulse();
      }
      break;
    case kLeaveTable:
      fade += kFadeStep;
      if (fade > 1.0f) {
        fade = 1.0f;
        state = kDone;
      }
      break;
    default:
      break;
  }
  return true;
}

bool RankMode::OnKey(uint8_t pressed) {
  // Key releases are ignored, and after the latch is set nothing more is accepted until
  // ClearValues lowers it.
  if (!pressed || keyLatch) return true;
  if (state == kPanel && panel == 1.0f) {
    // The text is formatted here from the run time, so it always matches the
    // packed value even when no frame of this state was drawn yet.
    FormatTime(own.time, hours, minutes, seconds, milliseconds);
    own.packed = PackTime(hours, minutes, seconds, milliseconds);
    // Only a strictly longer time replaces the best; an equal one keeps the old text. The file is
    // written in either case.
    if (bestPacked < own.packed) {
      bestPacked = own.packed;
      std::memcpy(bestTime, own.time, sizeof bestTime);
    }
    besttime::Write(bestTime, bestPacked);
    if (!offline && !skipNameEntry) {
      nameLength = 0;
      state = kNameEntry;
    } else {
      state = kLeave;
    }
    // kLeave counts the fade up from 0; left at 1, it would end on the very next Update.
    fade = 0.0f;
  } else if (state == kTable && fade == 1.0f) {
    fade = 0.0f;
    // Blocks further presses while the table fades out.
    keyLatch = true;
    state = kLeaveTable;
    MusicFade(volume, 0.0f, 500.0);
  }
  return true;
}
