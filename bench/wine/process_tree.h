// The processes of one program run, kept together. The program is started by
// a keeper process that adopts every process the program leaves behind (Wine
// starts its server and its system processes detached from the program that
// started them), so the keeper's descendants are the whole run: they are
// measured together and ended together.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "process_figures.h"

namespace bench {

// How long the end of a run may take before the keeper itself is killed.
constexpr double kEndSeconds = 10.0;

// The parent of every process, read from /proc.
inline std::map<pid_t, pid_t> ParentsOfAll() {
  std::map<pid_t, pid_t> parents;
  DIR* proc = opendir("/proc");
  if (!proc) return parents;
  while (dirent* entry = readdir(proc)) {
    const pid_t pid = pid_t(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    const std::vector<std::string> fields = StatFields(pid);
    if (fields.size() > 1) parents[pid] = pid_t(std::atoi(fields[1].c_str()));
  }
  closedir(proc);
  return parents;
}

// Every process below `root`, not `root` itself.
inline std::vector<pid_t> Descendants(pid_t root) {
  const std::map<pid_t, pid_t> parents = ParentsOfAll();
  std::vector<pid_t> found{root};
  for (size_t at = 0; at < found.size(); ++at)
    for (const auto& [pid, parent] : parents)
      if (parent == found[at]) found.push_back(pid);
  found.erase(found.begin());
  return found;
}

// Whether the process exists and has not ended (a zombie has ended).
inline bool Alive(pid_t pid) {
  const std::vector<std::string> fields = StatFields(pid);
  return !fields.empty() && fields[0] != "Z";
}

class ProcessTree {
 public:
  using Environment = std::vector<std::pair<std::string, std::string>>;

  ProcessTree() = default;
  ProcessTree(const ProcessTree&) = delete;
  ProcessTree& operator=(const ProcessTree&) = delete;
  ~ProcessTree() { End(); }

  // Starts `argv` in `folder`, with `environment` set over this process's
  // own and its output going to the file `log`.
  bool Start(const std::string& folder, const std::vector<std::string>& argv, const Environment& environment,
             const std::string& log) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t benchmark = getpid();
    m_keeper = fork();
    if (m_keeper < 0) {
      close(fds[0]);
      close(fds[1]);
      return false;
    }
    if (m_keeper == 0) {
      close(fds[0]);
      signal(SIGINT, SIG_DFL);
      signal(SIGTERM, SIG_DFL);
      signal(SIGHUP, SIG_DFL);
      prctl(PR_SET_CHILD_SUBREAPER, 1);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != benchmark) _exit(1);
      const pid_t program = fork();
      if (program == 0) {
        close(fds[1]);
        if (chdir(folder.c_str()) != 0) _exit(126);
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
          dup2(out, STDOUT_FILENO);
          dup2(out, STDERR_FILENO);
          close(out);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
      }
      (void)!write(fds[1], &program, sizeof program);
      close(fds[1]);
      // Reaps the program and everything it left behind, then ends.
      for (;;)
        if (waitpid(-1, nullptr, 0) < 0 && errno == ECHILD) _exit(0);
    }
    close(fds[1]);
    pid_t program = -1;
    const bool told = read(fds[0], &program, sizeof program) == ssize_t(sizeof program);
    close(fds[0]);
    m_program = told ? program : -1;
    return m_program > 0;
  }

  bool ProgramRunning() const { return m_program > 0 && Alive(m_program); }

  // The anonymous memory of every process of the run, and how many there are.
  double AnonymousKb(int& processes) const {
    double sum = 0;
    processes = 0;
    for (pid_t pid : Descendants(m_keeper)) {
      const double kb = StatusKilobytes(pid, "RssAnon");
      if (kb < 0) continue;  // ended meanwhile, or a zombie
      sum += kb;
      ++processes;
    }
    return sum;
  }

  // Kills every process of the run until the keeper, having reaped them all,
  // ends; the keeper is killed itself if that takes too long.
  void End() {
    if (m_keeper <= 0) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kEndSeconds);
    while (waitpid(m_keeper, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        kill(m_keeper, SIGKILL);
        waitpid(m_keeper, nullptr, 0);
        break;
      }
      for (pid_t pid : Descendants(m_keeper)) kill(pid, SIGKILL);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_keeper = m_program = -1;
  }

 private:
  pid_t m_keeper = -1, m_program = -1;
};

}  // namespace bench
