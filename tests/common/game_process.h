// The game program started from a fresh copy of its folder (the program, DAT/
// without a best-time file, SND/, RES/), its sound going to a wave file, and a
// player's input sent through xdotool.
#pragma once
#include <fcntl.h>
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

namespace testkit {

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
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (!m_folder.empty()) {
      std::error_code ignored;
      fs::remove_all(m_folder, ignored);
    }
  }

  // Copies the program, the files it needs beside it (a Windows build's
  // DLLs) and its data into a new folder.
  bool Prepare(const std::string& program, const std::vector<std::string>& besideProgram = {}) {
    m_folder = fs::temp_directory_path() /
               ("veltramos_e2e_" + std::to_string(getpid()) + "_" + fs::path(program).filename().string());
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    const fs::path game(GAME_DIR);
    std::error_code error;
    for (const std::string& file : besideProgram) {
      fs::copy(file, m_folder / fs::path(file).filename(), error);
      if (error) return false;
    }
    fs::copy(program, m_folder / fs::path(program).filename(), error);
    if (error) return false;
    for (const char* data : {"DAT", "SND", "RES"}) {
      fs::copy(game / data, m_folder / data, fs::copy_options::recursive, error);
      if (error) return false;
    }
    fs::remove(m_folder / "DAT" / "ADV.PAK");
    fs::remove(m_folder / "DAT" / "DAT.PAK");  // the game rebuilds it from FILES.txt
    m_program = m_folder / fs::path(program).filename();
    std::ofstream(m_folder / "alsoft.conf") << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\n"
                                               "frequency=44100\n[wave]\nfile="
                                            << (m_folder / "capture.wav").string() << "\n";
    return true;
  }

  const fs::path& Folder() const { return m_folder; }
  // What the program wrote on stderr so far, when captureStderr was set
  // before Start.
  std::string Stderr() const {
    std::ifstream in(m_folder / "stderr.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  pid_t Pid() const { return m_pid; }
  fs::path Capture() const { return m_folder / "capture.wav"; }

  // `launcher` names a program that runs the game (wine), or is empty.
  bool Start(const std::string& display, const std::string& launcher = "") {
    m_display = display;
    m_started = std::chrono::steady_clock::now();
    m_pid = fork();
    if (m_pid == 0) {
      if (chdir(m_folder.c_str()) != 0) _exit(126);
      if (captureStderr) {
        const int file = open((m_folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || dup2(file, STDERR_FILENO) < 0) _exit(126);
        close(file);
      }
      setenv("DISPLAY", display.c_str(), 1);
      setenv("ALSOFT_CONF", (m_folder / "alsoft.conf").c_str(), 1);
      setenv("ALSOFT_DRIVERS", "wave", 1);
      unsetenv("SDL_VIDEODRIVER");
      // In a sanitizer build: the system's D-Bus library, which the video
      // layer loads, keeps a buffer to the end; nothing of ours is excused.
      if (!getenv("LSAN_OPTIONS")) {
        std::ofstream(m_folder / "lsan.supp") << "leak:libdbus-1.so\n";
        setenv("LSAN_OPTIONS", ("print_suppressions=0:suppressions=" + (m_folder / "lsan.supp").string()).c_str(), 1);
      }
      const std::string name = "./" + m_program.filename().string();
      if (!launcher.empty())
        execlp(launcher.c_str(), launcher.c_str(), name.c_str(), static_cast<char*>(nullptr));
      else
        execl(name.c_str(), name.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return m_pid > 0;
  }

  // Seconds since the program was started.
  double Elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count(); }

  bool Running() {
    if (m_pid <= 0) return false;
    int status;
    pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
      m_pid = -1;
      m_status = status;
      return false;
    }
    return true;
  }

  // The exit status, or -1 when the program did not end in time (it is then killed).
  int WaitForExit(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Running()) {
      if (std::chrono::steady_clock::now() > end) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : 128 + WTERMSIG(m_status);
  }

  // Keeps the program's stderr in the folder instead of passing it on.
  bool captureStderr = false;

  // One xdotool command line on the game's display, e.g. "key Return".
  bool Input(const std::string& arguments) const {
    const std::string command = "DISPLAY=" + m_display + " xdotool " + arguments;
    return std::system(command.c_str()) == 0;
  }

 private:
  fs::path m_folder, m_program;
  std::string m_display;
  pid_t m_pid = -1;
  int m_status = 0;
  std::chrono::steady_clock::time_point m_started;
};

}  // namespace testkit
