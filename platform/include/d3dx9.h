// D3DX 9: the maths helpers, textures from image files in memory, and the
// effect interface the game names (but never creates).
#pragma once
#include "d3d9.h"
#include "d3dx9math.h"
#include "d3dx9tex.h"
#include "d3dx9effect.h"
