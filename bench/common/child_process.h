// A program a benchmark starts as its own process: in a folder, with extra
// environment, its standard input and output on pipes to the benchmark, and
// the moment of its exec known, so that start-up can be timed from outside.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bench {

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Kill(); }

  // Starts `arguments` (the program first) in `folder` (empty: this one) with
  // `environment` set on top of this process's. False when it could not start.
  bool Start(const std::vector<std::string>& arguments, const std::string& folder = "",
             const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return false;
    if (pipe(fromChild) != 0) {
      close(toChild[0]);
      close(toChild[1]);
      return false;
    }
    // Everything the child needs is made before the fork: between fork and
    // exec only async-signal-safe calls are made.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
      const std::string variable = *entry;
      bool replaced = false;
      for (const auto& setting : environment)
        replaced = replaced || variable.compare(0, setting.first.size() + 1, setting.first + "=") == 0;
      if (!replaced) variables.push_back(variable);
    }
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    std::vector<char*> envp, argv;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    for (std::string& argument : args) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    m_started = std::chrono::steady_clock::now();
    m_pid = fork();
    if (m_pid == 0) {
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
      if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    if (m_pid < 0) {
      close(toChild[1]);
      close(fromChild[0]);
      return false;
    }
    m_in = fdopen(toChild[1], "w");
    m_out = fdopen(fromChild[0], "r");
    return m_in && m_out;
  }

  pid_t Pid() const { return m_pid; }
  std::chrono::steady_clock::time_point Started() const { return m_started; }

  // One line to the program's standard input.
  bool Tell(const std::string& line) {
    if (!m_in) return false;
    std::fputs((line + "\n").c_str(), m_in);
    return std::fflush(m_in) == 0;
  }

  // The next line the program writes, without its newline; false at its end.
  bool Hear(std::string& line) {
    line.clear();
    if (!m_out) return false;
    char buffer[512];
    if (!std::fgets(buffer, sizeof buffer, m_out)) return false;
    line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return true;
  }

  // Closes its input and waits up to `seconds` for it to end; its exit
  // status, or -1 when it had to be killed.
  int Finish(double seconds) {
    CloseInput();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (m_pid > 0) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        CloseOutput();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (std::chrono::steady_clock::now() > end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Kill();
    return -1;
  }

  void Kill() {
    CloseInput();
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
      m_pid = -1;
    }
    CloseOutput();
  }

 private:
  void CloseInput() {
    if (m_in) std::fclose(m_in);
    m_in = nullptr;
  }
  void CloseOutput() {
    if (m_out) std::fclose(m_out);
    m_out = nullptr;
  }

  pid_t m_pid = -1;
  FILE* m_in = nullptr;
  FILE* m_out = nullptr;
  std::chrono::steady_clock::time_point m_started;
};

}  // namespace bench
