// The game program started from a fresh copy of its folder (the program, DAT/
// without a best-time file, SND/, RES/), its sound going to a wave file, and a
// player's input sent through xdotool.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

// The game programs this build made, by file name ("veltramos", "veltramos-j").
inline std::string GameProgram(const std::string& name) {
  std::stringstream list(GAME_PROGRAMS);
  std::string path;
  while (std::getline(list, path, ','))
    if (fs::path(path).filename() == name && fs::exists(path)) return path;
  return "";
}

class GameProcess {
 public:
  ~GameProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (!folder_.empty()) {
      std::error_code ignored;
      fs::remove_all(folder_, ignored);
    }
  }

  // Copies the program, the files it needs beside it (a Windows build's
  // DLLs) and its data into a new folder.
  bool Prepare(const std::string& program, const std::vector<std::string>& besideProgram = {}) {
    folder_ = fs::temp_directory_path() / ("veltramos_e2e_" + std::to_string(getpid()) + "_" +
                                           fs::path(program).filename().string());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const fs::path game(GAME_DIR);
    std::error_code error;
    for (const std::string& file : besideProgram) {
      fs::copy(file, folder_ / fs::path(file).filename(), error);
      if (error) return false;
    }
    fs::copy(program, folder_ / fs::path(program).filename(), error);
    if (error) return false;
    for (const char* data : {"DAT", "SND", "RES"}) {
      fs::copy(game / data, folder_ / data, fs::copy_options::recursive, error);
      if (error) return false;
    }
    fs::remove(folder_ / "DAT" / "ADV.PAK");
    fs::remove(folder_ / "DAT" / "DAT.PAK");  // the game rebuilds it from FILES.txt
    program_ = folder_ / fs::path(program).filename();
    std::ofstream(folder_ / "alsoft.conf") << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\n"
                                              "frequency=44100\n[wave]\nfile="
                                           << (folder_ / "capture.wav").string() << "\n";
    return true;
  }

  const fs::path& Folder() const { return folder_; }
  pid_t Pid() const { return pid_; }
  fs::path Capture() const { return folder_ / "capture.wav"; }

  // `launcher` names a program that runs the game (wine), or is empty.
  bool Start(const std::string& display, const std::string& launcher = "") {
    display_ = display;
    started_ = std::chrono::steady_clock::now();
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(folder_.c_str()) != 0) _exit(126);
      setenv("DISPLAY", display.c_str(), 1);
      setenv("ALSOFT_CONF", (folder_ / "alsoft.conf").c_str(), 1);
      setenv("ALSOFT_DRIVERS", "wave", 1);
      unsetenv("SDL_VIDEODRIVER");
      // In a sanitizer build: the system's D-Bus library, which the video
      // layer loads, keeps a buffer to the end; nothing of ours is excused.
      if (!getenv("LSAN_OPTIONS")) {
        std::ofstream(folder_ / "lsan.supp") << "leak:libdbus-1.so\n";
        setenv("LSAN_OPTIONS", ("print_suppressions=0:suppressions=" + (folder_ / "lsan.supp").string()).c_str(), 1);
      }
      const std::string name = "./" + program_.filename().string();
      if (!launcher.empty())
        execlp(launcher.c_str(), launcher.c_str(), name.c_str(), static_cast<char*>(nullptr));
      else
        execl(name.c_str(), name.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid_ > 0;
  }

  // Seconds since the program was started.
  double Elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  }

  bool Running() {
    if (pid_ <= 0) return false;
    int status;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      status_ = status;
      return false;
    }
    return true;
  }

  // The exit status, or -1 when the program did not end in time (it is then killed).
  int WaitForExit(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Running()) {
      if (std::chrono::steady_clock::now() > end) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }

  // One xdotool command line on the game's display, e.g. "key Return".
  bool Input(const std::string& arguments) const {
    const std::string command = "DISPLAY=" + display_ + " xdotool " + arguments;
    return std::system(command.c_str()) == 0;
  }

 private:
  fs::path folder_, program_;
  std::string display_;
  pid_t pid_ = -1;
  int status_ = 0;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace e2e
