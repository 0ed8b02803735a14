// LoadLibraryA and GetProcAddress over dlopen. "NAME.DLL" is looked up as
// libname.so next to the program, in the program's ../lib, then by dlopen's
// own search; a name with a folder in it is opened as given.
#include <windows.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr const char* kLibraryFolders[] = {"", "../lib/"};

std::string programPath() {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  return std::string(buffer, static_cast<size_t>(length));
}

std::string programFolder() {
  std::string path = programPath();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "DBGHELP.DLL" -> "libdbghelp.so"; other names are kept.
std::string sharedObjectName(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string dll = ".dll";
  if (name.size() > dll.size() && name.compare(name.size() - dll.size(), dll.size(), dll) == 0) {
    name = "lib" + name.substr(0, name.size() - dll.size()) + ".so";
  }
  return name;
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::string name = fileName;
  for (char& c : name)
    if (c == '\\') c = '/';
  void* module = nullptr;
  if (name.find('/') != std::string::npos) {
    module = dlopen(name.c_str(), RTLD_NOW);
  } else {
    std::string object = sharedObjectName(name);
    std::string folder = programFolder();
    for (const char* sub : kLibraryFolders) {
      if (folder.empty()) break;
      module = dlopen((folder + sub + object).c_str(), RTLD_NOW);
      if (module) break;
    }
    if (!module) module = dlopen(object.c_str(), RTLD_NOW);
  }
  if (!module) SetLastError(ERROR_MOD_NOT_FOUND);
  return static_cast<HMODULE>(module);
}

BOOL FreeLibrary(HMODULE module) { return module && dlclose(module) == 0 ? TRUE : FALSE; }

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (!module || !procName) return nullptr;
  void* symbol = dlsym(module, procName);
  if (!symbol) SetLastError(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<FARPROC>(symbol);
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (moduleName) {
    void* module = dlopen(sharedObjectName(moduleName).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module) dlclose(module);  // RTLD_NOLOAD took a reference
    return static_cast<HMODULE>(module);
  }
  static void* self = dlopen(nullptr, RTLD_NOW);
  return static_cast<HMODULE>(self);
}

// The path is cut to size - 1 characters when it does not fit; the result is
// then size, as on Windows XP.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  if (module || !fileName || size == 0) return 0;
  std::string path = programPath();
  DWORD count = static_cast<DWORD>(std::min<size_t>(path.size(), size - 1));
  std::memcpy(fileName, path.data(), count);
  fileName[count] = '\0';
  return path.size() > count ? size : count;
}
