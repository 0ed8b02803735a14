// Key translation of the USER32 stand-in.
#pragma once
#include <windows.h>

#include <SDL.h>

namespace user32 {

// 0 for keys that have no virtual-key code here.
UINT virtualKeyOf(SDL_Keycode key);
// Alt, F10 and keys pressed with Alt held arrive as system keys.
bool isSystemKey(SDL_Keycode key, Uint16 modifiers);

}  // namespace user32
