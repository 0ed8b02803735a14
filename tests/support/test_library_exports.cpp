// The shared library's dynamic symbol table: the support library's exported
// names are there, its internals and the platform layer linked into it are
// not.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "loaded_library.h"

namespace {

using testkit::LoadedLibrary;
using testkit::RankLibraryPath;

// Names of the defined dynamic symbols, demangled as nm -DC lists them or
// mangled as the linker sees them.
std::vector<std::string> exportedNames(bool demangled = true) {
  std::vector<std::string> names;
  std::string command = std::string("nm -D") + (demangled ? "C" : "") + " --defined-only '" + RankLibraryPath() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return names;
  char line[4096];
  while (fgets(line, sizeof line, pipe.get())) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // "<address> <type> <name>"
    size_t first = text.find(' ');
    size_t second = first == std::string::npos ? first : text.find(' ', first + 1);
    if (second != std::string::npos) names.push_back(text.substr(second + 1));
  }
  return names;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  // compare clamps the length to the text, so a text shorter than the prefix is simply unequal.
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TEST(LibraryExports, ExportedClassesOfTheSupportLibraryResolve) {
  LoadedLibrary library(RankLibraryPath());
  ASSERT_NE(library.handle, nullptr) << dlerror();
  const char* exported[] = {
      "_ZN3qor9CDatagramC1ERKS0_",  // copy constructor
      "_ZN3qor9CDatagramaSERKS0_",  // assignment
      "_ZNK3qor9CDatagram13IsSuccessReadEv",
      "_ZNK3qor9CDatagram14IsSuccessWriteEv",
      "_ZTVN3qor9CDatagramE",  // virtual table
      "_ZN3qor6CMutexC1Ev",
      "_ZN3qor6CMutexD1Ev",
      "_ZN3qor6CMutex4LockEv",
      "_ZN3qor6CMutex6UnLockEv",
      "_ZN3qor6CMutexaSERKS0_",
      "_ZN3qor11CScopedLockC1EPNS_6CMutexE",
      "_ZN3qor11CScopedLockC1Ev",
      "_ZN3qor11CScopedLockD1Ev",
      "_ZN3qor11CScopedLockaSERKS0_",
  };
  for (const char* name : exported) EXPECT_NE(dlsym(library.handle, name), nullptr) << name;
}

TEST(LibraryExports, InternalsStayHidden) {
  LoadedLibrary library(RankLibraryPath());
  ASSERT_NE(library.handle, nullptr) << dlerror();
  const char* hidden[] = {
      "_ZN3qor9CDatagramC1Ev",
      "_ZN3qor9CDatagramC1Ei",
      "_ZN3qor9CDatagram7ReadIntEv",
      "_ZN3qor9CDatagram9WriteByteEh",
      "_ZN3qor9CDatagram11ReadWStringEv",
      "_ZN10CNetPacket3SetEPKvi",
      "_ZN3qor9CEventMgr11GetInstanceEv",
      "_ZN3qor11GetEventMgrEv",
      "_ZN3qor6CTimer11GetInstanceEv",
      "_ZN3qor8GetTimerEv",
      "_ZN3qor7CSystem11GetInstanceEv",
      "_ZN7CLogger11GetInstanceEv",
      "_Z9LogPrintfPKwz",
      "_Z14ToNarrowStringRKNSt7__cxx1112basic_stringIDsSt11char_traitsIDsESaIDsEEE",
      "_Z12ToWideStringRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
      "_Z19WideCharToMultiBytejjPKwiPciPKcPi",
      "_Z25InitializeCriticalSectionP17_CRITICAL_SECTION",
      "_Z13GetSystemInfoP12_SYSTEM_INFO",
  };
  for (const char* name : hidden) EXPECT_EQ(dlsym(library.handle, name), nullptr) << name;
}

TEST(LibraryExports, SymbolTableHoldsOnlyTheLibrarysInterface) {
  std::vector<std::string> names = exportedNames();
  ASSERT_FALSE(names.empty());
  const std::string internals[] = {"CEventMgr",  "CEventData", "CLogger",    "CTimer",         "CSystem",
                                   "CNetPacket", "CNodeList",  "FileObject", "ToNarrowString", "ToWideString",
                                   "LogPrintf",  "Singleton",  "Utf16ToWide"};
  std::vector<std::string> datagramMembers;
  for (const std::string& name : names) {
    std::string subject = name;
    for (const char* prefix : {"vtable for ", "typeinfo for ", "typeinfo name for "}) {
      // A virtual table or type record is judged by its class: "vtable for qor::CDatagram" becomes
      // "qor::CDatagram".
      if (startsWith(subject, prefix)) subject = subject.substr(std::string(prefix).size());
    }
    EXPECT_TRUE(startsWith(subject, "qor::") || startsWith(subject, "OrunaRankMgr") ||
                startsWith(subject, "GetOrunaRankMgr"))
        << "exported outside the interface: " << name;
    for (const std::string& internal : internals) {
      // Matches anywhere in the name, so an internal type used only as a parameter of an exported
      // function is reported too.
      EXPECT_EQ(subject.find(internal), std::string::npos) << "internal name exported: " << name;
    }
    // Tests the full name, not the shortened one, which keeps the class's virtual table out of the
    // member list.
    if (startsWith(name, "qor::CDatagram::")) datagramMembers.push_back(name);
  }
  std::sort(datagramMembers.begin(), datagramMembers.end());
  // The complete-object and base-object constructors have different mangled names but the same
  // demangled text. Sorting first matters because unique drops only adjacent repeats.
  datagramMembers.erase(std::unique(datagramMembers.begin(), datagramMembers.end()), datagramMembers.end());
  // An exact match: exporting one more member, or losing one, fails here. The expected names must
  // stay in sorted order.
  EXPECT_EQ(datagramMembers,
            (std::vector<std::string>{"qor::CDatagram::CDatagram(qor::CDatagram const&)",
                                      "qor::CDatagram::IsSuccessRead() const", "qor::CDatagram::IsSuccessWrite() const",
                                      "qor::CDatagram::operator=(qor::CDatagram const&)"}));
}

// Judged by the mangled name, whose outermost scope is the symbol's own: a
// demangled template instance of the standard library may begin with
// "qor::" through its return type.
TEST(LibraryExports, EverySymbolIsTheLibrarysOwn) {
  std::vector<std::string> names = exportedNames(false);
  ASSERT_FALSE(names.empty());
  // In these prefixes N opens a nested name, K marks a const member, and TV, TI and TS stand for
  // virtual table, type information and its name. The number is the length of the identifier that
  // follows: 3 for qor, 12 for OrunaRankMgr.
  const std::string own[] = {"_ZN3qor",   "_ZNK3qor",          "_ZTVN3qor",          "_ZTIN3qor",
                             "_ZTSN3qor", "_ZN12OrunaRankMgr", "_ZNK12OrunaRankMgr", "_Z15GetOrunaRankMgrv"};
  for (const std::string& name : names) {
    bool isOwn = false;
    for (const std::string& prefix : own) isOwn = isOwn || startsWith(name, prefix);
    EXPECT_TRUE(isOwn) << "exported outside the library's names: " << name;
  }
}
