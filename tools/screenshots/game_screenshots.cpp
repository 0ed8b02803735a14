// The README's screenshots, taken from the game's own window: the title, a run
// with knives in flight, a spell and the result screen, written as PNG files
// into the folder given (scripts/screenshots passes docs/). The run is played
// by a small bot that reads the knives' lanes and keeps Oruna out of their
// way (bombing when one reaches her), so that she lives to see a spell.
#include <cstdio>
#include <string>

#include "in_process_game.h"
#include "png_file.h"
#include "x_server.h"

namespace {

using namespace testkit;

testkit::XServer g_x;

bool Save(const std::string& folder, const char* name) {
  PumpMessages();
  GameFrame();
  const testkit::Image shot = g_x.Shot(g_x.FindTopLevel());
  const std::string path = folder + "/" + name;
  const bool ok = shot.width == 640 && testkit::SavePng(shot, path);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
  return ok;
}

// The lane the bot wants: its own, unless a knife is on the way there.
void Dodge() {
  const PlayMode& play = Scene().play;
  bool taken[3] = {false, false, false};
  for (DWORD i = 0; i < KnifeMgr::kKnifeSlots; ++i) {
    const KnifeRecord& knife = play.GetKnives().GetKnife(i);
    if (knife.active && knife.live && knife.lane < 3) taken[knife.lane] = true;
  }
  static int wanted = 1;
  if (play.GetOruna().GetState() == Oruna::kHit) {
    g_gameMgr.SetMouseButton(0, 0);
    g_gameMgr.SetMouseButton(1, 1);
    g_gameMgr.SetMouseButton(0, 0);
    wanted = 1;
    return;
  }
  if (taken[wanted])
    for (int lane : {1, 0, 2})
      if (!taken[lane]) wanted = lane;
  g_gameMgr.SetMouseButton(wanted == 0, wanted == 2);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  const fs::path copy = EnterGameCopy("game_screenshots");
  if (!g_x.Attach() || !OpenGame()) {
    std::fprintf(stderr, "game_screenshots: no window or device (is DISPLAY set?)\n");
    return 1;
  }
  bool ok = FramesUntil([] { return Scene().mode == SceneMgr::kTitle && Scene().title.state == TitleMode::kIdle; }, 30);
  ok = ok && FramesUntil([] { return Scene().title.blink >= 0.99f; }, 10) && Save(folder, "title.png");
  PressKey();
  ok = ok && FramesUntil([] { return Scene().play.state == PlayMode::kPlaying; }, 30);
  ok = ok &&
       FramesUntil(
           [] {
             Dodge();
             for (DWORD i = 0; i < KnifeMgr::kKnifeSlots; ++i) {
               const KnifeRecord& knife = Scene().play.GetKnives().GetKnife(i);
               if (knife.active && knife.live && knife.progress > 0.4f && knife.progress < 0.7f) return true;
             }
             return false;
           },
           60) &&
       Save(folder, "run.png");
  // A spell comes at a full minute of game time, seven times in ten.
  ok = ok && FramesUntil(
                 [] {
                   Dodge();
                   return Scene().play.GetMireva().GetSpellState() == 4 || Scene().play.state != PlayMode::kPlaying;
                 },
                 400);
  ok = ok && Scene().play.state == PlayMode::kPlaying &&
       FramesUntil(
           [start = Clock::now()] {
             Dodge();
             return Seconds(start) > 1.5;
           },
           10) &&
       Save(folder, "spell.png");
  g_gameMgr.SetMouseButton(0, 0);
  ok = ok && FramesUntil([] { return Scene().mode == SceneMgr::kResult && Scene().rank.panel == 1.0f; }, 300) &&
       Save(folder, "result.png");
  CloseGame();
  LeaveGameCopy(copy);
  return ok ? 0 : 1;
}
