// The Direct3D device behind the game's RenderDevice, for the renderer's
// own classes (meshes, materials, lights, textures).
#pragma once
#include <d3d9.h>

#include "RenderDevice.h"

inline IDirect3DDevice9* D3DDeviceOf(RenderDevice* device) { return device ? device->device : nullptr; }
