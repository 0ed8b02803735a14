// The result screen: the ending music, a fade in from white, the run's time,
// spells and bombs, a grade seal, and the confirm that keeps the better best
// time in the best-time file before the fade to black. It also carries an
// online path (name entry, a top-ten table) behind the offline flag, which
// Init sets and nothing in the game clears.
#pragma once
#include <windows.h>

#include <cstdint>

#include "Material.h"
#include "Mesh.h"
#include "RenderDevice.h"
#include "TexMember.h"

class TexMgr;

// One row of results.
struct RankEntry {
  char name[13];
  char time[13];    // HH:MM:SS'mmm
  uint32_t packed;  // ((hours x 100 + minutes) x 100 + seconds) x 1000 + milliseconds
  uint32_t place;
};

class RankMode {
 public:
  enum State : uint16_t {
    kEnter = 0,
    kFadeIn = 1,
    kHold = 2,
    kPanel = 3,
    kNameEntry = 4,
    kLeave = 5,
    kWait = 6,
    kTable = 7,
    kLeaveTable = 8,
    kDone = 9
  };
  enum Image {
    kEndBackground = 0,
    kVeil,
    kWhite,
    kTitleBar,
    kRankingBar,
    kPrompt,
    kTimeLabel,
    kBombsLabel,
    kSpellsLabel,
    kFace,
    kNameTag,
    kTopTen,
    kYours,
    kSeal1,
    kGradeText1 = kSeal1 + 7,
    kImageCount = kGradeText1 + 7
  };
  static constexpr int kTableRows = 10;
  static constexpr uint16_t kMaxName = 12;

  bool Init();
  bool Release();
  bool Load(RenderDevice* device, TexMgr* textures);
  bool Reset();
  bool Update(RenderDevice* device, float dt);
  bool Draw(RenderDevice* device, EffectSlot* effect, Material* material);
  bool RenderText(RenderDevice* device, EffectSlot* effect);
  bool OnKey(uint8_t pressed);
  bool InputChar(char code);
  bool InputBackspace();
  bool InputEnter();
  bool PrepareScore();
  bool DrawResult(RenderDevice* device, EffectSlot* effect, Material* material);
  bool DrawNameEntry(RenderDevice* device, EffectSlot* effect, Material* material);
  bool DrawTopTen(RenderDevice* device, EffectSlot* effect, Material* material);

  // HH:MM:SS'mmm with leading zeros, e.g. 00:03:07'045.
  static void FormatTime(char (&text)[13], uint32_t hours, uint32_t minutes, uint32_t seconds, uint32_t milliseconds);
  static uint32_t PackTime(uint32_t hours, uint32_t minutes, uint32_t seconds, uint32_t milliseconds);
  // 1 (best) to 7 from the run time; a run of an hour or more is grade 1.
  static int GradeOf(uint32_t hours, uint32_t minutes, uint32_t seconds);
  // At most 12 characters of the name and a terminator.
  static void CopyName(char (&to)[13], const char* from);

  TexMember* images[kImageCount] = {};
  TexMember resultCopy;   // "rank_dc"
  TexMember resultLayer;  // "rank_draw"
  TexMember onlineCopy;   // "rank_dc_fs"
  TexMember onlineLayer;  // "rank_draw_fs"
  Mesh quad;
  uint16_t state = kEnter;
  // The run, filled by the scene manager after Reset.
  uint32_t milliseconds = 0, seconds = 0, minutes = 0, hours = 0;
  uint32_t spellsCast = 0, bombsUsed = 0;
  float fade = 0.0f, hold = 0.0f, pulse = 0.0f, pulseStep = 0.01f, panel = 0.0f;
  bool keyLatch = false;
  bool nameConfirmed = false;
  float volume = 0.0f;
  char name[kMaxName + 2] = {};  // the name, the cursor '_', a terminator
  uint16_t nameLength = 0;
  RankEntry own = {};
  RankEntry table[kTableRows] = {};
  char bestTime[13] = {};
  uint32_t bestPacked = 0;
  bool offline = true;
  bool skipNameEntry = false;

 private:
  void ClearValues();
  void ClearName();
  void StepPulse();
  void DrawPrompt(RenderDevice* device, EffectSlot* effect, Material* material);
  void RenderResultText(RenderDevice* device);
  void RenderNameText(RenderDevice* device);
  void RenderTableText(RenderDevice* device);
};
