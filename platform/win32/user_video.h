// What the USER32 stand-in offers the Direct3D stand-in: the SDL window behind
// a window handle, and the display.
#pragma once
#include <windows.h>

struct SDL_Window;

// The SDL window behind a window handle, or null.
SDL_Window* sdlWindowOf(HWND window);
// Opens the display once (user32::startVideo); false without one, which it
// says on stderr.
bool openDisplay();
