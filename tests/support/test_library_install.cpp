// Installs the library into a temporary prefix and builds a program outside
// the tree against it, once through pkg-config and once through CMake, as a
// game would: every installed header in one file, compiled with warnings as
// errors. Members the library does not export are not there to call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "build_folder.h"
#include "temp_dir.h"

namespace {

using testkit::BuildFolder;

std::string fixture(const std::string& name) {
  const char* dir = std::getenv("TEST_FIXTURES");
  return std::string(dir ? dir : ".") + "/" + name;
}

// Runs a shell command; its exit status and what it printed.
int run(const std::string& command, std::string* output) {
  output->clear();
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output->append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kWarningsAsErrors = " -Wall -Wextra -Wpedantic -Werror";

// A sanitized library needs a sanitized program.
#if defined(__SANITIZE_ADDRESS__)
const std::string kSanitizeFlags = " -fsanitize=address,undefined";
#else
const std::string kSanitizeFlags;
#endif

class LibraryInstall : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.made());
    m_prefix = m_dir + "/prefix";
    std::string output;
    ASSERT_EQ(
        run("cmake --install '" + BuildFolder() + "' --component OrunaRankNet --prefix '" + m_prefix + "'", &output), 0)
        << output;
    ASSERT_EQ(run("dirname \"$(find '" + m_prefix + "' -name OrunaRankNet.pc)\"", &m_pkgConfigDir), 0);
    while (!m_pkgConfigDir.empty() && m_pkgConfigDir.back() == '\n') m_pkgConfigDir.pop_back();
    m_libDir = m_pkgConfigDir.substr(0, m_pkgConfigDir.rfind('/'));
    m_everyHeader = m_dir + "/every_header.cpp";
    std::ofstream(m_everyHeader) << includeEveryHeader();
  }

  // An #include line for every installed header, and a check that none of
  // them brought the Win32 stand-in's names along.
  std::string includeEveryHeader() const {
    std::vector<std::string> headers;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_prefix))
      if (entry.path().extension() == ".h") headers.push_back(entry.path().filename().string());
    std::sort(headers.begin(), headers.end());
    std::string text;
    for (const std::string& header : headers) text += "#include <" + header + ">\n";
    text += "#if defined(TRUE) || defined(WINAPI) || defined(MAX_PATH) || defined(RGB)\n";
    text += "#error the installed headers carry Win32 names\n#endif\n";
    return text;
  }

  // Compiles the source (every installed header first) through pkg-config.
  int compileThroughPkgConfig(const std::string& source, const std::string& flags, std::string* output) const {
    const std::string env = "PKG_CONFIG_PATH='" + m_pkgConfigDir + "' ";
    const std::string file = m_dir + "/snippet.cpp";
    std::ofstream(file) << includeEveryHeader() << source << "\n";
    return run(
        env + "c++ -std=c++17 -fsyntax-only" + flags + " '" + file + "' $(" + env + "pkg-config --cflags OrunaRankNet)",
        output);
  }

  testkit::TempDir m_folder{"qor_install"};
  const std::string m_dir = m_folder.path();
  std::string m_prefix, m_pkgConfigDir, m_libDir, m_everyHeader;
};

}  // namespace

TEST_F(LibraryInstall, ProgramBuildsThroughPkgConfig) {
  std::string output;
  std::string env = "PKG_CONFIG_PATH='" + m_pkgConfigDir + "' ";
  ASSERT_EQ(run(env + "c++ -std=c++17" + kWarningsAsErrors + " '" + fixture("consumer/main.cpp") + "' '" +
                    m_everyHeader + "' $(" + env + "pkg-config --cflags --libs OrunaRankNet)" + kSanitizeFlags +
                    " -o '" + m_dir + "/consumer'",
                &output),
            0)
      << output;
  ASSERT_EQ(run("LD_LIBRARY_PATH='" + m_libDir + "' '" + m_dir + "/consumer'", &output), 0) << output;
  EXPECT_EQ(output, "linked\n");
}

TEST_F(LibraryInstall, ProgramBuildsThroughTheCMakePackage) {
  std::string output;
  ASSERT_EQ(run("cmake -S '" + fixture("consumer") + "' -B '" + m_dir + "/consumer-build' -DCMAKE_PREFIX_PATH='" +
                    m_prefix + "' -DEVERY_HEADER_SOURCE='" + m_everyHeader + "' -DCMAKE_CXX_FLAGS='" +
                    kWarningsAsErrors + kSanitizeFlags + "' && cmake --build '" + m_dir + "/consumer-build'",
                &output),
            0)
      << output;
  ASSERT_EQ(run("'" + m_dir + "/consumer-build/consumer'", &output), 0) << output;
  EXPECT_EQ(output, "linked\n");
}

// Boost has no pkg-config file of its own: the library's file names its
// include folder, as the CMake package's target carries Boost::headers.
TEST_F(LibraryInstall, PkgConfigNamesBoost) {
  std::string output;
  ASSERT_EQ(
      run("PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 PKG_CONFIG_PATH='" + m_pkgConfigDir + "' pkg-config --cflags OrunaRankNet",
          &output),
      0)
      << output;
  EXPECT_NE((" " + output).find(std::string(" -I") + BOOST_HEADERS_DIR), std::string::npos) << output;
}

// What the library keeps to itself is not declared for a game: using it fails
// to compile instead of failing to link. The first case is the control.
TEST_F(LibraryInstall, UnexportedMembersAreNotDeclared) {
  struct Case {
    const char* name;
    const char* source;
    bool compiles;
  };
  const Case cases[] = {
      {"a boid and its exported calls",
       "void Use() { qor::CBoid2f boid; boid.Update(0.02f); qor::CBoid2f copy(boid); }", true},
      {"a clock of its own", "void Use() { qor::CClock clock; }", false},
      {"running a clock", "void Use(qor::CClock& clock) { clock.Start(); }", false},
      {"a counter", "void Use() { qor::CCounter counter(1.0f); }", false},
      {"a random generator", "void Use() { qor::CRandom random; }", false},
      {"drawing a random number", "unsigned Use(qor::CRandom& random) { return random.Next(); }", false},
      {"a datagram", "void Use() { qor::CDatagram datagram; }", false},
      {"a sized datagram", "void Use() { qor::CDatagram datagram(16); }", false},
      {"reading a datagram", "unsigned Use(qor::CDatagram& datagram) { return datagram.ReadInt(); }", false},
      {"writing a datagram", "void Use(qor::CDatagram& datagram) { datagram.WriteByte(1); }", false},
      {"a noise table", "void Use() { qor::Perlin noise; }", false},
      {"copying a noise table", "void Use(const qor::Perlin& noise) { qor::Perlin copy(noise); }", false},
      {"a bare boid", "struct Boid : qor::CBoid {}; void Use() { Boid boid; }", false},
  };
  for (const Case& c : cases) {
    std::string output;
    EXPECT_EQ(compileThroughPkgConfig(c.source, "", &output) == 0, c.compiles) << c.name << "\n" << output;
  }
}
