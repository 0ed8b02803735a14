// Icons and cursors: the program's numbered resources, read from the icon and
// cursor files in the RES folder beside the program (RES/119.ico, RES/102.cur),
// or the stock arrow; made into SDL cursors and window icons.
#include "user_state.h"
#include "user_icon_file.h"
#include "stderr_line.h"

#include <map>
#include <string>

namespace {

constexpr WORD kStockArrow = 32512;  // IDC_ARROW, and IDI_APPLICATION for icons
constexpr const char* kResourceFolder = "RES/";
constexpr DWORD kPathSize = 4096;

struct ImageObject {
  user32::IconImage image;
  bool stock = false;  // the system's arrow (or application icon), no image of its own
  SDL_Cursor* cursor = nullptr;
  SDL_Surface* surface = nullptr;
};

// Loaded icons and cursors are shared and live as long as the process, as
// LoadIcon's and LoadCursor's do; the table is never destroyed, so they stay reachable.
std::map<std::pair<bool, WORD>, ImageObject*>& loaded() {
  static auto* images = new std::map<std::pair<bool, WORD>, ImageObject*>;
  return *images;
}

std::string resourcePath(WORD id, bool cursor) {
  char program[kPathSize];
  DWORD length = GetModuleFileNameA(nullptr, program, kPathSize);
  std::string folder(program, length < kPathSize ? length : 0);
  folder.erase(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/') + 1);
  return folder + kResourceFolder + std::to_string(id) + (cursor ? ".cur" : ".ico");
}

SDL_Surface* surfaceOf(const user32::IconImage& image) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < image.height; ++y)
    SDL_memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch,
               &image.pixels[size_t(y) * size_t(image.width)], size_t(image.width) * 4);
  return surface;
}

ImageObject* load(LPCSTR name, bool cursor) {
  if (!IS_INTRESOURCE(name)) return nullptr;  // named resources are not kept
  WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  auto key = std::make_pair(cursor, id);
  auto& images = loaded();
  auto found = images.find(key);
  if (found != images.end()) return found->second;
  auto* object = new ImageObject;
  if (id == kStockArrow) {
    object->stock = true;
  } else {
    const std::string path = resourcePath(id, cursor);
    if (!user32::readIconFile(path, cursor, object->image)) {
      platform::say("user32: %s %u: %s is missing or unreadable; the window goes without it",
                    cursor ? "cursor" : "icon", unsigned(id), path.c_str());
      delete object;
      return nullptr;
    }
  }
  images[key] = object;
  return object;
}

}  // namespace

namespace user32 {

void applyCursor(HCURSOR cursor) {
  if (!state().videoReady) return;
  auto* object = reinterpret_cast<ImageObject*>(cursor);
  if (!object) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  if (!object->cursor) {
    if (!object->stock) {
      if (!object->surface) object->surface = surfaceOf(object->image);
      if (object->surface)
        object->cursor = SDL_CreateColorCursor(object->surface, object->image.hotX, object->image.hotY);
    } else {
      object->cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
  }
  if (object->cursor) SDL_SetCursor(object->cursor);
  SDL_ShowCursor(SDL_ENABLE);
}

void applyIcon(Window* window, HICON icon) {
  auto* object = reinterpret_cast<ImageObject*>(icon);
  if (!object || object->stock || !window->sdl) return;
  if (!object->surface) object->surface = surfaceOf(object->image);
  if (object->surface) SDL_SetWindowIcon(window->sdl, object->surface);
}

}  // namespace user32

HICON LoadIconA(HINSTANCE, LPCSTR name) { return reinterpret_cast<HICON>(load(name, false)); }

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) { return reinterpret_cast<HCURSOR>(load(name, true)); }

HCURSOR SetCursor(HCURSOR cursor) {
  auto& s = user32::state();
  HCURSOR previous = s.currentCursor;
  if (cursor != previous || !cursor) user32::applyCursor(cursor);
  s.currentCursor = cursor;
  return previous;
}

int ShowCursor(BOOL show) {
  static int counter = 0;
  counter += show ? 1 : -1;
  if (user32::state().videoReady) SDL_ShowCursor(counter >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return counter;
}
