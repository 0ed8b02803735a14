// Icons and cursors: the program's resource images (ProgramResourceImages) or
// the stock arrow, made into SDL cursors and window icons.
#include "user_state.h"

#include <map>

extern const RESOURCEIMAGE ProgramResourceImages[] __attribute__((weak));

namespace {

constexpr WORD kStockArrow = 32512;

struct ImageObject {
  const RESOURCEIMAGE* image = nullptr;  // null for the stock arrow
  SDL_Cursor* cursor = nullptr;
  SDL_Surface* surface = nullptr;
};

// Loaded icons and cursors are shared and live as long as the process, as
// LoadIcon's and LoadCursor's do; the table is never destroyed, so they stay reachable.
std::map<std::pair<bool, WORD>, ImageObject*>& loaded() {
  static auto* images = new std::map<std::pair<bool, WORD>, ImageObject*>;
  return *images;
}

const RESOURCEIMAGE* findImage(WORD id, bool cursor) {
  if (!ProgramResourceImages) return nullptr;
  for (const RESOURCEIMAGE* r = ProgramResourceImages; r->id != 0; ++r) {
    if (r->id == id && (r->isCursor != FALSE) == cursor) return r;
  }
  return nullptr;
}

SDL_Surface* surfaceOf(const RESOURCEIMAGE* image) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < image->height; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < image->width; ++x) {
      char c = image->rows[y][x];
      row[x] = c == '#' ? 0xFF000000u : c == 'o' ? 0xFFFFFFFFu : 0x00000000u;
    }
  }
  return surface;
}

ImageObject* load(LPCSTR name, bool cursor) {
  if (!IS_INTRESOURCE(name)) return nullptr;  // named resources are not kept
  WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  auto key = std::make_pair(cursor, id);
  auto& images = loaded();
  auto found = images.find(key);
  if (found != images.end()) return found->second;
  const RESOURCEIMAGE* image = findImage(id, cursor);
  if (!image && id != kStockArrow) return nullptr;
  auto* object = new ImageObject;
  object->image = image;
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
    if (object->image) {
      if (!object->surface) object->surface = surfaceOf(object->image);
      if (object->surface)
        object->cursor = SDL_CreateColorCursor(object->surface, object->image->hotX, object->image->hotY);
    } else {
      object->cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
  }
  if (object->cursor) SDL_SetCursor(object->cursor);
  SDL_ShowCursor(SDL_ENABLE);
}

void applyIcon(Window* window, HICON icon) {
  auto* object = reinterpret_cast<ImageObject*>(icon);
  if (!object || !object->image || !window->sdl) return;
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
