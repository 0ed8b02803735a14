// What a game sees of the support library in libOrunaRankNet.so: the
// exported maths, colour, clock, boid, area and serialization names resolve,
// the internals do not, and a program outside the tree built against the
// installed headers and library saves and loads an XML file with them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "build_folder.h"
#include "loaded_library.h"
#include "temp_dir.h"

namespace {

using testkit::BuildFolder;
using testkit::LoadedLibrary;
using testkit::RankLibraryPath;

}  // namespace

// Each name is looked up by its exact mangled form, so a changed parameter type or const qualifier
// fails here even when the C++ name stays the same.
TEST(SupportExports, InterfaceNamesResolve) {
  LoadedLibrary library(RankLibraryPath());
  // Stops the test at once, because glibc treats a null handle as RTLD_DEFAULT and dlsym would
  // then search the whole process instead of this library.
  ASSERT_NE(library.handle, nullptr) << dlerror();
  // _ZTV marks a vtable and _ZTI type information; C1 is the complete-object constructor, C2 the
  // base-object one that a derived class calls.
  const char* exported[] = {
      "_ZTVN3qor8Vector2fE",
      "_ZN3qor8Vector2f8RotateXYEfRKS0_",
      "_ZNK3qor8Matrix4f7InverseEv",
      "_ZNK3qor12Projection4f12GetTransformEv",
      "_ZNK3qor6AABB3f21ClassifyPlaneRelationERKNS_7Plane3fE",
      "_ZN3qor13lengthEpsilonE",
      "_ZN3qor7Color4iC1Ei",
      "_ZN3qor5Curve6AddTCBERKNS_3TCBE",
      "_ZTVN3qor6CClockE",
      "_ZN3qor6CClockC1ERKS0_",
      "_ZNK3qor8CCounter9IsOverRunEv",
      "_ZTVN3qor7CBoid2fE",
      "_ZN3qor7CBoid2fC1Ev",
      "_ZN3qor7CRandomaSERKS0_",
      "_ZN3qor7CRandomD1Ev",
      "_ZN3qor6PerlinaSERKS0_",
      "_ZTVN3qor7CArea2fE",
      "_ZN3qor7CArea2fC2Ev",
      "_ZTVN3qor10ISerializeE",
      "_ZTIN3qor10ISerializeE",
      "_ZTVN3qor10CSerializeE",
      "_ZTVN3qor14CSerializeFileE",
      "_ZNK3qor10ISerialize8SaveFileERKNSt7__cxx1112basic_stringIwSt11char_traitsIwESaIwEEE",
      "_ZN3qor10CSerializeC2ERKS0_",
      "_ZN3qor14CSerializeFileaSERKS0_",
  };
  for (const char* name : exported) EXPECT_NE(dlsym(library.handle, name), nullptr) << name;
}

// A class can be on both lists: CClock exports its copy constructor (C1ERKS0_) but hides its
// default one (C1Ev).
TEST(SupportExports, InternalsStayHidden) {
  LoadedLibrary library(RankLibraryPath());
  ASSERT_NE(library.handle, nullptr) << dlerror();
  // A name that matches nothing also gives null, so an entry has to follow its function's
  // signature or it stops checking anything.
  const char* hidden[] = {
      "_ZN3qor6CClockC1Ev",
      "_ZN3qor6CClock8GetClockEv",
      "_ZN3qor6CClock5StartEv",
      "_ZN3qor8CCounter8GetCountEv",
      "_ZN3qor7CRandomC1Ev",
      "_ZN3qor7CRandom4NextEv",
      "_ZN3qor7CRandom11GetInstanceEv",
      "_ZN3qor6PerlinC1Ev",
      "_ZN3qor5CBoidC2Ev",
      "_ZTVN3qor13CSerializeXMLE",
      "_ZTVN3qor17CSerializeXMLFileE",
      "_ZTVN3qor16CSerializeBinaryE",
      "_ZTVN3qor20CSerializeBinaryFileE",
      "_ZN3qor15NumberToWStringB5cxx11Efii",
      "_ZN3qor16XmlNestingWithinEPKcmi",
      "_ZN3qor18RotateByQuaternionERKNS_8Vector3fERKNS_12Quaternion4fE",
  };
  for (const char* name : hidden) EXPECT_EQ(dlsym(library.handle, name), nullptr) << name;
}

TEST(SupportExports, ProgramBuiltAgainstTheInstalledLibraryRuns) {
  testkit::TempDir folder("qor-outside");
  ASSERT_TRUE(folder.made());
  const std::string work = folder.path();
  const char* fixtures = std::getenv("TEST_FIXTURES");
  // Must come before the command is built, since a std::string cannot be made from a null pointer.
  ASSERT_NE(fixtures, nullptr);
  std::string log = work + "/log.txt";
  // A sanitizer build of the library needs the sanitizer runtime in the program too.
  std::ifstream cache(BuildFolder() + "/CMakeCache.txt");
  std::stringstream cacheText;
  cacheText << cache.rdbuf();
  // A cache that cannot be read leaves the text empty, so the find gives npos and no flags are
  // added.
  std::string flags = cacheText.str().find("VELTRAMOS_SANITIZE:BOOL=ON") != std::string::npos
                          ? " -DCMAKE_CXX_FLAGS=-fsanitize=address,undefined"
                          : "";
  // Install, configure, build and run are joined by &&, so the first failing step ends the chain
  // and gives its status. The quotes keep paths with spaces whole.
  std::string steps = "cmake --install '" + BuildFolder() + "' --prefix '" + work +
                      "/prefix' && "
                      "cmake -S '" +
                      std::string(fixtures) + "/outside_program' -B '" + work +
                      "/build' "
                      "-DCMAKE_PREFIX_PATH='" +
                      work + "/prefix'" + flags +
                      " && "
                      "cmake --build '" +
                      work +
                      "/build' && "
                      "'" +
                      work + "/build/outside' '" + work + "/sprite.xml'";
  // The parentheses send the output of all four steps to the log; without them only the last step
  // would be redirected.
  int status = std::system(("( " + steps + " ) > '" + log + "' 2>&1").c_str());

  std::ifstream logFile(log);
  std::stringstream output;
  output << logFile.rdbuf();
  // Non-fatal, so the output and the saved file are still compared after a failed step.
  EXPECT_EQ(status, 0) << output.str();
  EXPECT_NE(output.str().find("sprite at 2.00 2.50 5.00 tint 255 127 0"), std::string::npos) << output.str();

  std::ifstream saved(work + "/sprite.xml");
  std::stringstream text;
  text << saved.rdbuf();
  // The colour is one unsigned decimal: 4294934272 is 0xFFFF7F00, alpha 255 and then the 255 127 0
  // printed above.
  EXPECT_EQ(text.str(), "<Sprite x=\"2.00\" y=\"2.50\" z=\"5.00\">\n    <Tint argb=\"4294934272\" />\n</Sprite>\n");
}
