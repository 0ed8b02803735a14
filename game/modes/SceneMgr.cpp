/*
 * Drives the game round a loop of title, play and result, after one boot tick. Update turns
 * elapsed clock time into fixed ticks, and each tick updates only the current screen and then
 * checks whether that screen has finished. Drawing, text and most input go to the screen named by
 * mode, so a change of mode redirects them all at once. Load must run before the first Update,
 * because it fills the textures the screens use and starts the tick clock.
 */
#include "SceneMgr.h"

#include <mmsystem.h>

#include "FilePAK.h"
#include "SceneTextures.h"
#include "Sound.h"

namespace {

constexpr DWORD kTickMs = 16;
constexpr float kTickStep = 0.02f;  // game time per tick, 1.25 times the wall clock
constexpr DWORD kPressMergeMs = 100;
constexpr float kScreenVolume = 0.7f;
constexpr uint16_t kImageKind = 2;
constexpr const char* kArchive = "DAT.PAK";
constexpr const char* kArchiveList = "FILES.txt";
constexpr const char* kDataDir = "./DAT/";

}  // namespace

bool SceneMgr::Init() {
  light.Initialize();
  title.Init();
  play.Init();
  rank.Init();
  textures.Initialize();
  material.Initialize();
  // The first tick leaves this mode for the title without updating a screen.
  mode = kBoot;
  leftPressTime = rightPressTime = timeGetTime();
  SoundInit();
  serverOnline = 0;
  inputLock = 0;
  return true;
}

bool SceneMgr::Release() {
  light.Clear();
  title.Release();
  play.Release();
  rank.Release();
  textures.Terminate();
  material.Clear();
  SoundRelease();
  return true;
}

bool SceneMgr::Load(RenderDevice* device) {
  FilePAK archive;
  archive.Initialize();
  // Runs before the archive is opened for the loads below.
  FilePAK::Build(kArchive, kArchiveList, kDataDir);
  archive.Close();
  archive.Initialize();
  archive.Open(kArchive, kDataDir);

  // Has to come before the screens' Load calls, which are handed this texture manager.
  for (const SceneTexture& t : kSceneTextures)
    textures.Add(device, t.name, kDataDir, kImageKind, t.width, t.height, &archive);
  // Only the fixed-function path draws from here on.
  device->shaderPath = 0;

  light.SetType(1);
  for (uint16_t which = 0; which < 3; ++which) light.SetColor(which, 0, 0, 0, 255);
  light.SetDirection(100.0f, 100.0f, -100.0f, -1.0f, -1.0f, 1.0f);

  title.Load(device, &textures);
  play.Load(device, &textures, &archive);
  rank.Load(device, &textures);

  // Read once, here; the screens each start from 0.7 of it, so 0.5 becomes 0.35.
  float volume = MusicGetVolume() * kScreenVolume;
  title.volume = volume;
  play.volume = volume;
  rank.volume = volume;

  // Set after the slow loading, or the first Update would run all of that time as ticks.
  lastTickTime = timeGetTime();
  leftPressTime = rightPressTime = timeGetTime();
  // Kept open until now because the textures and the play screen load from it.
  archive.Close();
  return true;
}

// A screen change takes effect at the end of a tick, so the new screen gets its first Update on
// the next one.
void SceneMgr::Tick(RenderDevice* device) {
  switch (mode) {
    case kBoot:
      mode = kTitle;
      break;
    case kTitle:
      // Copied on every tick, so the title follows changes to either flag.
      title.serverOnline = serverOnline;
      title.inputLock = inputLock;
      title.Update(device, kTickStep);
      if (title.IsDone()) {
        mode = kPlay;
        play.Reset();
        // Set after Reset so that Reset cannot overwrite the starting state.
        play.state = PlayMode::kFadeIn;
      }
      break;
    case kPlay:
      play.Update(device, kTickStep);
      if (play.state == PlayMode::kFinished) {
        rank.Reset();
        // The result screen gets its own copy of the run, so it does not depend on the play screen
        // afterwards.
        rank.milliseconds = play.milliseconds;
        rank.seconds = play.seconds;
        rank.minutes = play.minutes;
        rank.hours = play.hours;
        rank.spellsCast = play.GetSpellCount();
        rank.bombsUsed = play.GetBombCount();
        mode = kResult;
      }
      break;
    case kResult:
      rank.Update(device, kTickStep);
      if (rank.state == RankMode::kDone) {
        mode = kTitle;
        title.ReEnter();
      }
      break;
    default:
      break;
  }
}

DWORD SceneMgr::TakeDueTicks(DWORD now, DWORD* lastTickTime) {
  DWORD elapsed = now - *lastTickTime;  // unsigned: wraps with the clock
  // Exactly 16 ms is not yet due, but 17 ms gives one tick and carries 1 ms. From 1000 to 1050 the
  // elapsed 50 ms give 3 ticks, and the last tick time becomes 1048.
  if (elapsed <= kTickMs) return 0;
  *lastTickTime = now - elapsed % kTickMs;
  return elapsed / kTickMs;
}

// The 32-bit clock wraps: the signed difference says which press is later,
// as the game's other timings subtract their times.
void SceneMgr::MergeHeldPair(DWORD leftPress, DWORD rightPress, uint8_t* left, uint8_t* right) {
  // Right for presses less than 2^31 ms apart. With right at 0xFFFFFFF0 and left at 0x10 the
  // difference is 32, so left is later although its number is smaller.
  const bool leftLater = static_cast<int32_t>(leftPress - rightPress) > 0;
  // Subtracts the earlier from the later, so it cannot wrap to a huge gap. Presses at 5000 and
  // 5060 are 60 apart and count as both; at 5000 and 5200 only the later counts.
  const DWORD apart = leftLater ? leftPress - rightPress : rightPress - leftPress;
  if (apart < kPressMergeMs) {
    *left = *right = 1;
  } else if (leftLater) {
    *left = 1;
    *right = 0;
  } else {
    *left = 0;
    *right = 1;
  }
}

// No cap on the ticks: after a pause every due tick runs at once.
bool SceneMgr::Update(RenderDevice* device) {
  DWORD ticks = TakeDueTicks(timeGetTime(), &lastTickTime);
  // Mode is read afresh in each tick, so one call can finish a screen and go on with the next.
  for (DWORD i = 0; i < ticks; ++i) Tick(device);
  return true;
}

bool SceneMgr::Draw(RenderDevice* device) {
  device->SetBlendMode(kBlendAlphaTested);
  light.Apply(device, &effect, 0, 1);
  switch (mode) {
    case kTitle:
      title.Draw(device, &effect, &material);
      break;
    case kPlay:
      play.Draw(device, &effect, &material);
      break;
    case kResult:
      rank.Draw(device, &effect, &material);
      break;
    default:
      break;
  }
  // Undoes the blend mode set at the start, whatever the screen left behind.
  device->SetBlendMode(kBlendOpaque);
  return true;
}

bool SceneMgr::RenderText(RenderDevice* device) {
  switch (mode) {
    case kTitle:
      title.RenderText(device, &effect);
      break;
    case kPlay:
      play.RenderText(device, &effect);
      break;
    case kResult:
      rank.RenderText(device, &effect);
      break;
    default:
      break;
  }
  return true;
}

bool SceneMgr::SetMousePos(uint16_t x, uint16_t y) {
  mouseX = x;
  mouseY = y;
  // Passed on in every mode and even under the input lock, so play already knows the position when
  // it begins.
  play.SetMousePos(x, y);
  return true;
}

bool SceneMgr::SetMouseButton(uint8_t left, uint8_t right) {
  if (inputLock) return true;
  switch (mode) {
    case kTitle:
      // Remembered outside play too, so a button still held when play begins is not taken for a
      // new press.
      previousLeft = left;
      previousRight = right;
      if (left && title.state != TitleMode::kLogo) title.OnKey(left);
      break;
    case kPlay: {
      DWORD now = timeGetTime();
      // Only the change from up to down sets the time. Repeated calls for a held button keep it,
      // and MergeHeldPair depends on that.
      if (left == 1 && previousLeft == 0) leftPressTime = now;
      if (right == 1 && previousRight == 0) rightPressTime = now;
      if (left == 1 && right == 1) {
        uint8_t l, r;
        MergeHeldPair(leftPressTime, rightPressTime, &l, &r);
        play.SetMouseButton(l, r);
      } else {
        play.SetMouseButton(left, right);
      }
      previousLeft = left;
      previousRight = right;
      break;
    }
    case kResult:
      previousLeft = left;
      previousRight = right;
      // Either button counts as the same key, and releases are not passed on.
      if (left || right) rank.OnKey(1);
      break;
    default:
      break;
  }
  return true;
}

// Play receives no keys from here. The result screen is also sent 0, while the title gets only
// non-zero values and none during the logo.
bool SceneMgr::SetKeyState(uint8_t held) {
  if (inputLock) return true;
  if (mode == kTitle) {
    if (held && title.state != TitleMode::kLogo) title.OnKey(held);
  } else if (mode == kResult) {
    rank.OnKey(held);
  }
  return true;
}

// The result screen drops characters itself unless a name is being typed.
bool SceneMgr::InputChar(char code) {
  if (mode == kResult) rank.InputChar(code);
  return true;
}

bool SceneMgr::InputBackspace() {
  if (mode == kResult) rank.InputBackspace();
  return true;
}

bool SceneMgr::InputEnter() {
  if (mode == kResult) rank.InputEnter();
  return true;
}
