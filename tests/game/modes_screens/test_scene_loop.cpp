// Title -> run -> result -> title through the real scene manager inside a
// GameMgr, fed by the window procedure's message table, on the real device
// with a controlled wall clock: the logo takes no keys, the left button
// confirms, the result screen saves the run and the title shows it at once;
// with the offline flag cleared, typed characters reach the name entry.
#include <memory>

#include "GameMgr.h"
#include "WndProc.h"
#include "picture_fixture.h"
#include "test_clock.h"

namespace {

using screenstest::PictureFixture;
using testkit::TestClock;

class SceneLoop : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    if (HasFatalFailure()) return;
    AddTimeline();
    m_clock.Set(50000);
    m_game = std::make_unique<GameMgr>();
    m_game->device = &m_device;
    m_game->Initialize();
    m_game->Update(&m_device);  // the first frame initialises and loads the scenes
    ASSERT_EQ(m_game->runState, GameMgr::kRunning);
    // Ticks fall due 1 ms into each 16 ms step: an update exactly 16 ms
    // after the last tick runs none.
    m_clock.Advance(1);
  }
  void TearDown() override {
    if (m_game) m_game->Terminate();
    m_game.reset();
    PictureFixture::TearDown();
  }

  // A timeline whose knives never fly, so the run lasts until the test ends it.
  void AddTimeline() {
    std::vector<unsigned char> script;
    screenstest::PutLe(script, 1, 4);
    screenstest::PutLe(script, 0, 4);
    screenstest::PutLe(script, 0x40000000, 4);  // 2.0f
    screenstest::PutLe(script, 0, 4);
    screenstest::WriteBytes("DAT/script.lsf", script);
    std::vector<unsigned char> list = screenstest::ReadBytes("DAT/FILES.txt");
    for (char c : std::string("script.lsf\n")) list.push_back(static_cast<unsigned char>(c));
    screenstest::WriteBytes("DAT/FILES.txt", list);
  }

  void Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    HandleGameMessage(*m_game, m_device, nullptr, message, wParam, lParam);
  }
  void Key(WPARAM key) {
    Send(WM_KEYDOWN, key);
    Send(WM_KEYUP, key);
  }
  void Click() {
    Send(WM_LBUTTONDOWN, 1, MAKELPARAM(100, 100));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
  }
  // n ticks of wall clock, one update per tick as a steady frame rate gives.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      m_clock.Advance(16);
      m_game->Update(&m_device);
    }
  }
  // From the title's entry to the start of a run.
  void ConfirmTitle() {
    Click();
    ASSERT_EQ(m_game->scene.title.confirmed, 1);
    Ticks(51);
    ASSERT_EQ(m_game->scene.mode, SceneMgr::kPlay);
  }
  // Ends the run with that time, as the play mode does when its hold is over.
  void FinishRun(DWORD h, DWORD m, DWORD s, DWORD ms) {
    PlayMode& play = m_game->scene.play;
    play.hours = h;
    play.minutes = m;
    play.seconds = s;
    play.milliseconds = ms;
    play.state = PlayMode::kFinished;
    Ticks(1);
    ASSERT_EQ(m_game->scene.mode, SceneMgr::kResult);
  }

  TestClock m_clock{10000};
  std::unique_ptr<GameMgr> m_game;
};

TEST_F(SceneLoop, TitleRunResultAndBackShowsTheNewBest) {
  Ticks(1);
  ASSERT_EQ(m_game->scene.mode, SceneMgr::kTitle);
  // The logo takes neither keys nor clicks.
  Ticks(100);
  Key('A');
  Click();
  EXPECT_EQ(m_game->scene.title.confirmed, 0);
  Ticks(103);
  ASSERT_EQ(m_game->scene.title.state, TitleMode::kMusicStart);
  // A right press alone does nothing on the title.
  Send(WM_RBUTTONDOWN, 2, MAKELPARAM(100, 100));
  Send(WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
  EXPECT_EQ(m_game->scene.title.confirmed, 0);
  ConfirmTitle();

  Ticks(10);
  FinishRun(0, 3, 7, 45);
  EXPECT_EQ(m_game->scene.rank.minutes, 3u);
  Ticks(1 + 101 + 51 + 51);
  ASSERT_EQ(m_game->scene.rank.panel, 1.0f);
  Key(VK_SPACE);
  EXPECT_EQ(m_game->scene.rank.state, RankMode::kLeave);
  Ticks(101);
  ASSERT_EQ(m_game->scene.mode, SceneMgr::kTitle);
  // Back on the title: no logo, the music starts, the saved best is shown.
  EXPECT_EQ(m_game->scene.title.state, TitleMode::kMusicStart);
  EXPECT_STREQ(m_game->scene.title.bestTime, "00:03:07'045");
  char text[13] = {};
  uint32_t packed = 0;
  ASSERT_TRUE(besttime::Read(text, &packed));
  EXPECT_EQ(packed, 307045u);

  // A key confirms at once on a later visit, and the next run starts.
  Key('B');
  EXPECT_EQ(m_game->scene.title.confirmed, 1);
  Ticks(51);
  EXPECT_EQ(m_game->scene.mode, SceneMgr::kPlay);
}

TEST_F(SceneLoop, NameEntryTakesTheCharactersTheWindowPassesOn) {
  Ticks(1 + 203);
  ConfirmTitle();
  FinishRun(0, 1, 2, 3);
  m_game->scene.rank.offline = false;
  Ticks(1 + 101 + 51 + 51);
  Click();
  ASSERT_EQ(m_game->scene.rank.state, RankMode::kNameEntry);

  Key(VK_SPACE);  // refused at the start of a name
  for (char c : std::string("A\"B'/?\\|")) Send(WM_CHAR, static_cast<unsigned char>(c));
  EXPECT_STREQ(m_game->scene.rank.name, "AB_");
  Key(VK_BACK);
  Send(WM_CHAR, 'C');
  Key(VK_SPACE);
  Send(WM_CHAR, 'd');
  Send(WM_CHAR, 0x7F);  // not printable
  EXPECT_STREQ(m_game->scene.rank.name, "AC d_");
  Key(VK_RETURN);
  EXPECT_EQ(m_game->scene.rank.state, RankMode::kLeave);
  EXPECT_STREQ(m_game->scene.rank.own.name, "AC d");

  // The wait ends when the flag is set again; the table then shows and a
  // confirm leaves it for the title.
  Ticks(101);
  ASSERT_EQ(m_game->scene.rank.state, RankMode::kWait);
  m_game->scene.rank.offline = true;
  Ticks(1 + 101);
  ASSERT_EQ(m_game->scene.rank.state, RankMode::kTable);
  ASSERT_EQ(m_game->scene.rank.fade, 1.0f);
  m_game->scene.RenderText(&m_device);
  const std::vector<uint32_t> layer = LayerPixels(m_game->scene.rank.onlineCopy);
  for (int row = 0; row < 10; ++row)
    EXPECT_GT(Opaque(layer, {110, 100 + 25 * row, 520, 100 + 25 * row + 22}), 50) << "row " << row;
  EXPECT_GT(Opaque(layer, {110, 385, 520, 407}), 50);
  Click();
  EXPECT_EQ(m_game->scene.rank.state, RankMode::kLeaveTable);
  Ticks(101);
  EXPECT_EQ(m_game->scene.mode, SceneMgr::kTitle);
}

}  // namespace
