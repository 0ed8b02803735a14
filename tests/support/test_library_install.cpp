// Installs the library into a temporary prefix and builds a program outside
// the tree against it, once through pkg-config and once through CMake.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string buildDir() {
  char exe[4096] = {};
  ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string path(exe, length > 0 ? size_t(length) : 0);
  return path.substr(0, path.rfind('/')) + "/..";  // build/tests/..
}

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

// A sanitized library needs a sanitized program.
#if defined(__SANITIZE_ADDRESS__)
const std::string kSanitizeFlags = " -fsanitize=address,undefined";
#else
const std::string kSanitizeFlags;
#endif

class LibraryInstall : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qor_install_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    prefix = dir + "/prefix";
    std::string output;
    ASSERT_EQ(run("cmake --install '" + buildDir() + "' --component OrunaRankNet --prefix '" + prefix + "'", &output),
              0)
        << output;
    ASSERT_EQ(run("dirname \"$(find '" + prefix + "' -name OrunaRankNet.pc)\"", &pkgConfigDir), 0);
    while (!pkgConfigDir.empty() && pkgConfigDir.back() == '\n') pkgConfigDir.pop_back();
    libDir = pkgConfigDir.substr(0, pkgConfigDir.rfind('/'));
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  std::string dir, prefix, pkgConfigDir, libDir;
};

}  // namespace

TEST_F(LibraryInstall, ProgramBuildsThroughPkgConfig) {
  std::string output;
  std::string env = "PKG_CONFIG_PATH='" + pkgConfigDir + "' ";
  ASSERT_EQ(run(env + "c++ -std=c++17 '" + fixture("consumer/main.cpp") + "' $(" + env +
                    "pkg-config --cflags --libs OrunaRankNet)" + kSanitizeFlags + " -o '" + dir + "/consumer'",
                &output),
            0)
      << output;
  ASSERT_EQ(run("LD_LIBRARY_PATH='" + libDir + "' '" + dir + "/consumer'", &output), 0) << output;
  EXPECT_EQ(output, "linked\n");
}

TEST_F(LibraryInstall, ProgramBuildsThroughTheCMakePackage) {
  std::string output;
  ASSERT_EQ(run("cmake -S '" + fixture("consumer") + "' -B '" + dir + "/consumer-build' -DCMAKE_PREFIX_PATH='" +
                    prefix + "' -DCMAKE_CXX_FLAGS='" + kSanitizeFlags + "' && cmake --build '" + dir + "/consumer-build'",
                &output),
            0)
      << output;
  ASSERT_EQ(run("'" + dir + "/consumer-build/consumer'", &output), 0) << output;
  EXPECT_EQ(output, "linked\n");
}
