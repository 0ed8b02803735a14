// Figures of a running process out of /proc: its memory by kind and the
// time since it started.
#pragma once
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bench {

// A line of /proc/<pid>/status in kB ("VmHWM", "RssAnon"); -1 when absent.
inline double StatusKilobytes(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0) return std::stod(line.substr(key.size() + 1));
  return -1.0;
}

// The fields of /proc/<pid>/stat after the program's name (which may hold
// spaces and parentheses): the state first, then the parent, and so on;
// empty when the process is not there.
inline std::vector<std::string> StatFields(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::vector<std::string> fields;
  const size_t afterName = text.rfind(')');
  if (afterName == std::string::npos) return fields;
  std::string field;
  for (size_t i = afterName + 2; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ' || text[i] == '\n') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += text[i];
    }
  }
  return fields;
}

// Seconds since this process was started, from its start time in /proc.
inline double SinceProcessStart() {
  const std::vector<std::string> fields = StatFields(getpid());
  if (fields.size() < 20) return -1.0;
  // Field 22 of the record (the 20th after the name) is the start time in clock ticks since boot.
  const double started = std::stod(fields[19]) / double(sysconf(_SC_CLK_TCK));
  timespec now;
  clock_gettime(CLOCK_BOOTTIME, &now);
  return double(now.tv_sec) + now.tv_nsec / 1e9 - started;
}

}  // namespace bench
