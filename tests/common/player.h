// The steps a player takes, shared by the runs of both editions: start the
// game, wait for a screen to show, press keys and buttons, read the saved best
// time back.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game_process.h"
#include "icon_file.h"
#include "png_file.h"
#include "screen_checks.h"
#include "wait_until.h"
#include "x_server.h"

namespace testkit {

constexpr int kClientWidth = 640, kClientHeight = 480;
constexpr const char* kCaption = " VELTRAMOS!!";
// The panel covers the screen from 78.5 % of its width to the right edge.
constexpr double kPanelLeft = 0.785 * kClientWidth;
// Rows of the panel between the run clock and the stock icons.
constexpr int kPanelTop = 60, kPanelBottom = 400;
// Where the run clock shows on the panel.
constexpr int kClockLeft = 540, kClockTop = 25, kClockBottom = 50;

constexpr const char* kNoBestTime = "00:00:00'000";
// The best-time file: the scrambled time text and its packed value.
constexpr uintmax_t kBestTimeFileSize = 16;

inline void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

class Player {
 public:
  // Starts the program from a fresh folder on a private server and waits for
  // its window; a Windows build comes with its DLLs and starts through wine.
  ::testing::AssertionResult Launch(const std::string& program, const std::vector<std::string>& besideProgram = {},
                                    const std::string& launcher = "") {
    if (!x.Start()) return ::testing::AssertionFailure() << "Xvfb did not start";
    if (!game.Prepare(program, besideProgram)) return ::testing::AssertionFailure() << "could not copy the game folder";
    if (changeFolder) changeFolder(game.Folder());
    if (!game.Start(x.Name(), launcher)) return ::testing::AssertionFailure() << "could not start " << program;
    // Wine maps small windows of its own before the game's: under a launcher
    // the game's window is the one with its caption.
    window = x.WaitForWindow(30.0, launcher.empty() ? "" : kCaption);
    if (!window) return ::testing::AssertionFailure() << "no window within 30 s";
    int left = 0, top = 0, width = 0, height = 0;
    x.Geometry(window, left, top, width, height);
    centreX = left + width / 2;
    centreY = top + height / 2;
    return ::testing::AssertionSuccess();
  }

  // Takes shots until `seen` holds for one of them (kept in `last`).
  bool WaitFor(double seconds, const std::function<bool(const Image&)>& seen) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end && game.Running()) {
      last = x.Shot(window);
      if (last.width == kClientWidth && last.height == kClientHeight && seen(last)) return true;
      Pause(0.03);
    }
    // E2E_SHOTS names a folder that keeps the last shot of a wait that failed.
    if (const char* keep = std::getenv("E2E_SHOTS"))
      SavePng(last, std::string(keep) + "/failed_wait_" + std::to_string(++failedWaits) + ".png");
    return false;
  }

  // The cursor the server shows over the client area; the class cursor comes
  // once the pointer has moved there, so it is nudged until the one shown has
  // the size and hot spot of the expected image (or the tries run out).
  CursorImage CursorOverWindow(const FileImage& expected) {
    PointAtWindow();
    CursorImage shown;
    for (int tries = 0; tries < 250; ++tries) {
      shown = x.Cursor();
      if (shown.image.width == expected.image.width && shown.hotX == expected.hotX && shown.hotY == expected.hotY)
        break;
      game.Input("mousemove_relative --sync 1 1");
      Pause(0.02);
    }
    return shown;
  }

  // Keys go to the window under the pointer (there is no window manager).
  void PointAtWindow() { game.Input("mousemove --sync " + std::to_string(centreX) + " " + std::to_string(centreY)); }

  bool TitleShows(const Image& shot, const std::string& best) const {
    return TextMatch(shot, kBestTimeLine, "YOUR BEST TIME - " + best) > 0.8;
  }

  bool PlayScreenShows(const Image& shot) const {
    return ImageMatch(shot, panel, kPanelLeft, kClientWidth, int(kPanelLeft) + 3, kClientWidth - 2, kPanelTop,
                      kPanelBottom) > 0.8;
  }

  bool ResultShows(const Image& shot) const {
    return TextMatch(shot, kResultSpells, "0") > 0.7 && !PlayScreenShows(shot);
  }

  // The best-time file as the result screen wrote it: the 12 characters of
  // the time (descrambled) and whether the packed value agrees with them.
  // The scramble key is the game's own; the text's fixed separators give it.
  ::testing::AssertionResult ReadBestTime(std::string& text) const {
    std::ifstream in(game.Folder() / "DAT" / "ADV.PAK", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != kBestTimeFileSize)
      return ::testing::AssertionFailure() << "ADV.PAK holds " << bytes.size() << " bytes";
    const unsigned char key = static_cast<unsigned char>(bytes[2]) ^ ':';
    text.clear();
    for (int i = 0; i < 12; ++i) text += char(static_cast<unsigned char>(bytes[size_t(i)]) ^ key);
    unsigned hours, minutes, seconds, millis;
    if (std::sscanf(text.c_str(), "%2u:%2u:%2u'%3u", &hours, &minutes, &seconds, &millis) != 4)
      return ::testing::AssertionFailure() << "ADV.PAK's time text is \"" << text << "\"";
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) packed |= uint32_t(static_cast<unsigned char>(bytes[size_t(12 + i)])) << (8 * i);
    packed ^= key;
    const uint32_t expected = ((hours * 100 + minutes) * 100 + seconds) * 1000 + millis;
    if (packed != expected)
      return ::testing::AssertionFailure() << "packed time " << packed << " does not match \"" << text << "\"";
    return ::testing::AssertionSuccess();
  }

  // Confirms the result until the best-time file is there whole.
  bool ConfirmResult() {
    const std::filesystem::path file = game.Folder() / "DAT" / "ADV.PAK";
    const auto whole = [&] {
      std::error_code error;
      return std::filesystem::file_size(file, error) == kBestTimeFileSize && !error;
    };
    for (int attempt = 0; attempt < 6; ++attempt) {
      game.Input("key Return");
      if (testkit::WaitUntil(whole, 1.0)) return true;
    }
    return false;
  }

  XServer x;
  GameProcess game;
  // Run on the fresh copy of the game's folder before the game starts.
  std::function<void(const std::filesystem::path&)> changeFolder;
  Window window = 0;
  int centreX = 0, centreY = 0;
  Image last;
  int failedWaits = 0;
  d3dx::DecodedImage panel = GameImage(std::string(GAME_DIR) + "/DAT/interface.jpg");
  d3dx::DecodedImage stage = GameImage(std::string(GAME_DIR) + "/DAT/stage.jpg");
};

}  // namespace testkit
