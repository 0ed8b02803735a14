// A fresh temporary folder, removed with everything in it when the object
// goes; and a guard that makes a folder the working directory for a while.
// Plain C++ (no test framework), so fuzz targets use it too.
#pragma once
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace testkit {

// The whole file at `path`; empty when it is not there.
inline std::string ReadFile(const std::string& path) {
  std::string bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

class TempDir {
 public:
  explicit TempDir(const std::string& label = "veltramos-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (label + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool made() const { return !m_path.empty(); }
  // The folder without, and with, a trailing slash (the game passes folders with one).
  const std::string& path() const { return m_path; }
  std::string dir() const { return m_path + "/"; }
  std::string file(const std::string& name) const { return dir() + name; }

  // Writes `bytes` to the file `name` in the folder; false when it cannot.
  bool write(const std::string& name, std::string_view bytes) const {
    FILE* f = std::fopen(file(name).c_str(), "wb");
    if (!f) return false;
    const bool whole = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && whole;
  }
  bool write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // The whole file `name`; empty when it is not there.
  std::string read(const std::string& name) const { return ReadFile(file(name)); }

 private:
  std::string m_path;
};

// The working directory is `folder` until the guard goes, then what it was.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& folder) : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder, m_error);
  }
  ~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  bool entered() const { return !m_error; }

 private:
  std::filesystem::path m_previous;
  std::error_code m_error;
};

// A fresh temporary folder that is the working directory while it lasts.
class TempWorkingDir : public TempDir {
 public:
  explicit TempWorkingDir(const std::string& label = "veltramos-test") : TempDir(label), m_inside(path()) {}
  bool entered() const { return made() && m_inside.entered(); }

 private:
  WorkingDirectory m_inside;
};

}  // namespace testkit
