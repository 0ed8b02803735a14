// The Direct3D 9 device's private state, shared by the device's files: the GL
// context and the framebuffer it draws into, and every state the device was
// given. Render, texture-stage and sampler states are kept as Direct3D values;
// the states of the frame buffer (depth, stencil, blending, alpha test,
// culling, fill, colour mask) reach OpenGL as they are set, while lighting,
// materials, fog, texture stages, samplers, transforms and bound resources are
// only recorded here for the draw calls to apply (applyTransforms below).
#pragma once
#include <d3d9.h>

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <atomic>

#include "user_video.h"

namespace d3d9 {

constexpr DWORD kMaxTextureStages = 8;
constexpr DWORD kMaxSamplers = 16;
constexpr DWORD kMaxLights = 8;
constexpr DWORD kTransformSlots = 512;  // D3DTS_WORLDMATRIX(0..255) lies at 256..511

// OpenGL entry points past 1.1, loaded through SDL once the context exists.
struct GlFunctions {
  PFNGLBLENDEQUATIONPROC BlendEquation = nullptr;
  PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate = nullptr;
  PFNGLBLENDEQUATIONSEPARATEPROC BlendEquationSeparate = nullptr;
  PFNGLBLENDCOLORPROC BlendColor = nullptr;
  PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
  PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTexture = nullptr;
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
  PFNGLPROVOKINGVERTEXPROC ProvokingVertex = nullptr;  // null where the driver cannot choose
  PFNGLCLIPCONTROLPROC ClipControl = nullptr;          // null where the driver cannot choose
};

struct DeviceState {
  // Creation.
  HWND window = nullptr;
  SDL_Window* sdlWindow = nullptr;
  SDL_GLContext context = nullptr;
  D3DDEVTYPE type = D3DDEVTYPE_HAL;
  DWORD behaviorFlags = 0;
  D3DPRESENT_PARAMETERS parameters{};
  GlFunctions gl;
  bool textureSwizzle = false;  // ARB/EXT_texture_swizzle: a texture's alpha can be made to read 1

  // The back buffer: RGBA8 colour (the blend states read 8-bit destination
  // alpha) and D24S8 depth-stencil of the client area's size. That is the
  // window's own framebuffer (framebuffer 0) when its pixel format has
  // exactly that and its size matches; otherwise a framebuffer object that
  // Present blits to the window.
  UINT width = 0, height = 0;
  GLuint framebuffer = 0, colorBuffer = 0, depthBuffer = 0;
  // The window's drawable size, kept from its resize events.
  int drawableW = 0, drawableH = 0;
  bool inScene = false;

  // States, indexed by their Direct3D numbers.
  DWORD renderStates[D3D_RENDERSTATE_COUNT]{};
  DWORD stageStates[kMaxTextureStages][D3D_TEXTURESTAGESTATE_COUNT]{};
  DWORD samplerStates[kMaxSamplers][D3D_SAMPLERSTATE_COUNT]{};
  D3DMATRIX transforms[kTransformSlots]{};
  bool transformsDirty = true;
  D3DVIEWPORT9 viewport{};
  D3DMATERIAL9 material{};
  D3DLIGHT9 lights[kMaxLights]{};
  bool lightSet[kMaxLights]{};  // by SetLight, or as the default light by LightEnable
  BOOL lightEnabled[kMaxLights]{};

  // Bound resources. They hold no reference (each resource holds one on the
  // device); a resource that is destroyed calls unbindResource.
  IDirect3DBaseTexture9* textures[kMaxSamplers]{};
  DWORD fvf = 0;
  IDirect3DVertexBuffer9* streamSource = nullptr;
  UINT streamOffset = 0, streamStride = 0;
  IDirect3DIndexBuffer9* indices = nullptr;
  // A 1x1 texture for the units of stages that have none: OpenGL runs a
  // unit's combiner only while the unit has a texture.
  GLuint emptyTexture = 0;
};

// Loads GL_PROJECTION and GL_MODELVIEW from the Direct3D world, view and
// projection transforms, with Direct3D's clip depth (0..1) and its pixel
// centres (at integer window coordinates) reproduced. Call before drawing.
void applyTransforms(DeviceState& state);
// What follows a Direct3D projection to make it OpenGL's: clip depth 0..w to
// -w..w, the half-pixel shift onto OpenGL's pixel centres, and y turned over
// where the clip origin is the upper left.
D3DMATRIX clipSpaceFix(const DeviceState& state);
// a x b in Direct3D's row-vector convention (a is applied first).
D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b);
// Forgets every binding of a resource that is being destroyed.
void unbindResource(IDirect3DDevice9* device, IUnknown* resource);
// The device's state behind an IDirect3DDevice9 made by this stand-in.
DeviceState* stateOf(IDirect3DDevice9* device);

}  // namespace d3d9
