// Helpers of the ranking tests: the test ranking server as a child process on
// 127.0.0.1, pointing the library at it through its settings, and running
// frames of Update and GetEvent.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wininet.h>

#include "OrunaRankMgr.h"

extern char** environ;

namespace ranktest {

inline const char kPassword[] = "ranking-test-pw-18";  // 18 characters

// A program built next to the running test.
inline std::string BesideTest(const std::string& name) {
  char path[PATH_MAX] = {0};
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string self(path, n > 0 ? static_cast<size_t>(n) : 0);
  return self.substr(0, self.rfind('/') + 1) + name;
}

class ServerProcess {
 public:
  // Starts the server with these extra arguments and waits for its port.
  explicit ServerProcess(std::vector<std::string> args = {}, const std::string& password = kPassword) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = BesideTest("rank_test_server");
    std::vector<std::string> all = {program, "--password", password};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    m_stdin = in[1];
    m_stdout = out[0];
    fcntl(m_stdin, F_SETFD, FD_CLOEXEC);
    fcntl(m_stdout, F_SETFD, FD_CLOEXEC);
    m_port = ReadPort();
  }
  ~ServerProcess() {
    Kill();
    if (m_stdin >= 0) close(m_stdin);
    if (m_stdout >= 0) close(m_stdout);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  unsigned short port() const { return m_port; }
  bool running() const { return m_pid > 0 && m_port != 0; }

  // One command line: "raw <hex bytes>" or "shutdown".
  void Command(const std::string& line) {
    const std::string text = line + "\n";
    if (write(m_stdin, text.data(), text.size()) < 0) return;
  }
  // Waits for a line the server prints ("CONNECTED", "DISCONNECTED", "LOST").
  bool WaitLine(const std::string& wanted, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    while (std::chrono::steady_clock::now() < until) {
      if (!ReadLine(line, 50)) continue;
      if (line == wanted) return true;
    }
    return false;
  }
  // Waits for the server to exit on its own (after "shutdown").
  bool WaitExit(int timeoutMs) {
    for (int waited = 0; m_pid > 0 && waited < timeoutMs; waited += 10) {
      if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
        m_pid = -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_pid <= 0;
  }
  // Ends the server at once, without a word to its clients.
  void Kill() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

 private:
  unsigned short ReadPort() {
    std::string line;
    if (!ReadLine(line, 5000) || line.rfind("PORT ", 0) != 0) return 0;
    return static_cast<unsigned short>(std::atoi(line.c_str() + 5));
  }
  // One whole line of the server's output; false when none came in time.
  bool ReadLine(std::string& line, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs;) {
      const size_t end = m_pending.find('\n');
      if (end != std::string::npos) {
        line = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        return true;
      }
      pollfd fd = {m_stdout, POLLIN, 0};
      if (poll(&fd, 1, 10) <= 0) {
        waited += 10;
        continue;
      }
      char buffer[256];
      const ssize_t n = read(m_stdout, buffer, sizeof buffer);
      if (n <= 0) return false;
      m_pending.append(buffer, static_cast<size_t>(n));
    }
    return false;
  }

  pid_t m_pid = -1;
  int m_stdin = -1;
  int m_stdout = -1;
  unsigned short m_port = 0;
  std::string m_pending;
};

// Connections need a network interface other than loopback, as the library
// asks for one before it connects.
#define RANK_REQUIRE_NETWORK()                                                         \
  do {                                                                                 \
    DWORD flags = 0;                                                                   \
    if (!InternetGetConnectedState(&flags, 0)) GTEST_SKIP() << "no network interface"; \
  } while (0)

// Points the library's settings at 127.0.0.1:port with the password.
inline void UseServer(unsigned short port, const char* password = kPassword) {
  setenv("ORUNARANK_HOST", "127.0.0.1", 1);
  setenv("ORUNARANK_PORT", std::to_string(port).c_str(), 1);
  setenv("ORUNARANK_PASSWORD", password, 1);
}

// Runs frames every 10 ms (Update, then GetEvent until false), collecting
// the events, until done(events) holds or the time runs out.
inline std::vector<eGameEventType> RunFrames(OrunaRankMgr& manager,
                                             const std::function<bool(const std::vector<eGameEventType>&)>& done,
                                             int timeoutMs) {
  std::vector<eGameEventType> events;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    manager.Update();
    eGameEventType type;
    while (manager.GetEvent(&type)) events.push_back(type);
    if (done(events)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return events;
}

inline std::function<bool(const std::vector<eGameEventType>&)> Has(eGameEventType wanted) {
  return [wanted](const std::vector<eGameEventType>& events) {
    for (eGameEventType e : events)
      if (e == wanted) return true;
    return false;
  };
}

inline bool Contains(const std::vector<eGameEventType>& events, eGameEventType wanted) { return Has(wanted)(events); }

inline int CountOf(const std::vector<eGameEventType>& events, eGameEventType wanted) {
  int n = 0;
  for (eGameEventType e : events) n += e == wanted;
  return n;
}

// A fresh start: the peer restarted and no event left from an earlier test.
inline OrunaRankMgr& FreshManager() {
  OrunaRankMgr& manager = *GetOrunaRankMgr();
  manager.DisConnect();
  manager.Init();
  eGameEventType type;
  for (int i = 0; i < 3; ++i) {
    manager.Update();
    while (manager.GetEvent(&type)) {
    }
  }
  return manager;
}

inline PlayerScoreStruct Score(const char* name, uint32_t score) {
  PlayerScoreStruct s;
  std::snprintf(s.name, sizeof s.name, "%s", name);
  s.score = score;
  return s;
}

}  // namespace ranktest
