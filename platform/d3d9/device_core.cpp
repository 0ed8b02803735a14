// Device life, the back buffer framebuffer, and the frame calls: Clear,
// BeginScene, EndScene, Present.
#include "device.h"
#include "stderr_line.h"

#include <cstdio>
#include <cstring>

namespace d3d9 {

// Brings an OpenGL context up behind a Direct3D 9 device, runs the frame calls on it and takes it
// down again. create stores each thing it makes in m_state as it goes, so after a failure halfway
// the destructor can still release what exists. The scene is drawn either into the window's own
// framebuffer or into a framebuffer object from makeBackBuffer, and a non-zero s.framebuffer tells
// Present and the destructor which. An SDL event watch keeps the drawable size current between
// frames, and Present compares or stretches to it. BeginScene and EndScene only guard the order of
// calls: Present refuses to run between them.
void fillDeviceCaps(D3DDEVTYPE type, D3DCAPS9* caps);

namespace {

constexpr int kGlMajor = 2, kGlMinor = 1;

// A name that is not found leaves the pointer null, which is how optional entry points are later
// tested for.
template <typename F>
bool load(F& function, const char* name) {
  function = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  return function != nullptr;
}

// Falls back to the EXT names of drivers that predate ARB_framebuffer_object.
bool loadFunctions(GlFunctions& gl) {
  // The && chain stops at the first missing name and leaves the rest null, so the pointers are
  // usable only when loadFunctions returns true.
  bool ok = load(gl.BlendEquation, "glBlendEquation") && load(gl.BlendFuncSeparate, "glBlendFuncSeparate") &&
            load(gl.BlendEquationSeparate, "glBlendEquationSeparate") && load(gl.BlendColor, "glBlendColor") &&
            load(gl.ActiveTexture, "glActiveTexture") && load(gl.ClientActiveTexture, "glClientActiveTexture");
  bool fbo =
      load(gl.GenFramebuffers, "glGenFramebuffers") && load(gl.DeleteFramebuffers, "glDeleteFramebuffers") &&
      load(gl.BindFramebuffer, "glBindFramebuffer") && load(gl.FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
      load(gl.CheckFramebufferStatus, "glCheckFramebufferStatus") && load(gl.GenRenderbuffers, "glGenRenderbuffers") &&
      load(gl.DeleteRenderbuffers, "glDeleteRenderbuffers") && load(gl.BindRenderbuffer, "glBindRenderbuffer") &&
      load(gl.RenderbufferStorage, "glRenderbufferStorage") && load(gl.BlitFramebuffer, "glBlitFramebuffer");
  if (!fbo) {
    // The EXT set is loaded as a whole over whatever the first pass found, so a successful
    // fallback never mixes the two families of entry points.
    fbo = load(gl.GenFramebuffers, "glGenFramebuffersEXT") && load(gl.DeleteFramebuffers, "glDeleteFramebuffersEXT") &&
          load(gl.BindFramebuffer, "glBindFramebufferEXT") &&
          load(gl.FramebufferRenderbuffer, "glFramebufferRenderbufferEXT") &&
          load(gl.CheckFramebufferStatus, "glCheckFramebufferStatusEXT") &&
          load(gl.GenRenderbuffers, "glGenRenderbuffersEXT") &&
          load(gl.DeleteRenderbuffers, "glDeleteRenderbuffersEXT") &&
          load(gl.BindRenderbuffer, "glBindRenderbufferEXT") &&
          load(gl.RenderbufferStorage, "glRenderbufferStorageEXT") && load(gl.BlitFramebuffer, "glBlitFramebufferEXT");
  }
  return ok && fbo;
}

// Keeps the device's drawable size when its window is resized, so that
// Present need not ask the window system every frame.
int SDLCALL keepDrawableSize(void* data, SDL_Event* event) {
  // The pointer is the m_state address that create registered, so the watch must be removed before
  // the Device is freed.
  auto* s = static_cast<DeviceState*>(data);
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
      event->window.windowID == SDL_GetWindowID(s->sdlWindow))
    SDL_GL_GetDrawableSize(s->sdlWindow, &s->drawableW, &s->drawableH);
  // SDL ignores the result of an event watch; only event filters drop events by it.
  return 1;
}

// The window's own framebuffer can be the back buffer: RGBA8 and D24S8.
bool defaultFramebufferFits() {
  // These queries describe the framebuffer bound at the moment, so this must run while framebuffer
  // 0 is bound, before makeBackBuffer. A window without alpha reports 0 alpha bits and fails the
  // test, although its colours are 8 bits each.
  GLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0;
  glGetIntegerv(GL_RED_BITS, &red);
  glGetIntegerv(GL_GREEN_BITS, &green);
  glGetIntegerv(GL_BLUE_BITS, &blue);
  glGetIntegerv(GL_ALPHA_BITS, &alpha);
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  glGetIntegerv(GL_STENCIL_BITS, &stencil);
  return red == 8 && green == 8 && blue == 8 && alpha == 8 && depth == 24 && stencil == 8;
}

// Reads the leading "major.minor" of the version string: "2.0" fails, "2.1" passes, and "3.0"
// passes on its major number alone. A null string, or one that does not start with two numbers,
// counts as too old.
bool versionAtLeast21() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  return version && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
         (major > kGlMajor || (major == kGlMajor && minor >= kGlMinor));
}

}  // namespace

bool Device::create(HWND window, D3DDEVTYPE type, DWORD behaviorFlags, const D3DPRESENT_PARAMETERS& parameters,
                    bool reportFailure) {
  // Returns false whatever reportFailure says; the flag only decides whether the reason is
  // printed.
  auto fail = [&](const char* why, const char* detail) {
    if (reportFailure)
      platform::say("d3d9: no usable OpenGL 2.1 device: %s%s%s", why, detail && *detail ? ": " : "",
                    detail ? detail : "");
    return false;
  };
  DeviceState& s = m_state;
  s.window = window;
  s.type = type;
  s.behaviorFlags = behaviorFlags;
  s.parameters = parameters;
  s.sdlWindow = sdlWindowOf(window);
  if (!s.sdlWindow) return fail("no window to draw into", SDL_GetError());

  // SDL reads these attributes when the context is created, so they must be set first. They are
  // global to SDL and outlast a device, which is why the other branch sets all three again instead
  // of leaving what an earlier HAL device asked for. That branch asks for no particular version,
  // yet its context must still pass versionAtLeast21.
  if (type == D3DDEVTYPE_HAL) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  }
  // SDL also makes the new context current, which the version query, the function loading and the
  // GL calls below depend on.
  s.context = SDL_GL_CreateContext(s.sdlWindow);
  if (!s.context) return fail("cannot create an OpenGL context", SDL_GetError());
  if (!versionAtLeast21()) return fail("the driver offers less than OpenGL 2.1", nullptr);
  if (!loadFunctions(s.gl)) return fail("the driver lacks framebuffer objects", nullptr);
  s.textureSwizzle =
      SDL_GL_ExtensionSupported("GL_ARB_texture_swizzle") || SDL_GL_ExtensionSupported("GL_EXT_texture_swizzle");
  // The extension is checked before the pointer is loaded because some platforms return a non-null
  // address even for functions the driver does not support. If neither name loads, the pointer
  // stays null and flat shading keeps the driver's own choice of vertex.
  if (SDL_GL_ExtensionSupported("GL_ARB_provoking_vertex") || SDL_GL_ExtensionSupported("GL_EXT_provoking_vertex"))
    load(s.gl.ProvokingVertex, "glProvokingVertex") || load(s.gl.ProvokingVertex, "glProvokingVertexEXT");
  // When this loads, clipSpaceFix and setDefaultStates both switch to the upper-left clip origin;
  // the two must agree or the picture is upside down.
  if (SDL_GL_ExtensionSupported("GL_ARB_clip_control")) load(s.gl.ClipControl, "glClipControl");
  // Presentation is immediate: no wait for the vertical retrace.
  SDL_GL_SetSwapInterval(parameters.PresentationInterval == D3DPRESENT_INTERVAL_ONE ? 1 : 0);

  // The back buffer takes the client area when no size is given.
  SDL_GL_GetDrawableSize(s.sdlWindow, &s.drawableW, &s.drawableH);
  SDL_AddEventWatch(keepDrawableSize, &s);
  // A zero width or height is filled in on its own, so a caller may fix one and leave the other to
  // the window.
  s.width = parameters.BackBufferWidth ? parameters.BackBufferWidth : UINT(s.drawableW);
  s.height = parameters.BackBufferHeight ? parameters.BackBufferHeight : UINT(s.drawableH);
  // The resolved size and format go into the device's copy; the caller's structure is const and
  // stays as it was.
  s.parameters.BackBufferWidth = s.width;
  s.parameters.BackBufferHeight = s.height;
  if (s.parameters.BackBufferFormat == D3DFMT_UNKNOWN) s.parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  // Both the pixel format and the size must match. A back buffer of 800x600 in a 1024x768 window
  // gets its own framebuffer object, and Present stretches it.
  const bool windowIsBackBuffer =
      defaultFramebufferFits() && UINT(s.drawableW) == s.width && UINT(s.drawableH) == s.height;
  if (!windowIsBackBuffer && !makeBackBuffer(reportFailure)) return false;
  // Comes last because it needs the final size for the viewport, the depth-stencil choice in the
  // parameters and the loaded GL functions.
  setDefaultStates();
  return true;
}

// Needs s.width, s.height and the loaded functions, and leaves the new framebuffer bound so that
// drawing goes there at once. create calls it at the start, and Present calls it when the window
// stops matching the back buffer.
bool Device::makeBackBuffer(bool reportFailure) {
  DeviceState& s = m_state;
  GlFunctions& gl = s.gl;
  gl.GenFramebuffers(1, &s.framebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
  gl.GenRenderbuffers(1, &s.colorBuffer);
  gl.BindRenderbuffer(GL_RENDERBUFFER, s.colorBuffer);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(s.width), GLsizei(s.height));
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.colorBuffer);
  gl.GenRenderbuffers(1, &s.depthBuffer);
  gl.BindRenderbuffer(GL_RENDERBUFFER, s.depthBuffer);
  gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(s.width), GLsizei(s.height));
  // One packed renderbuffer serves as both depth and stencil, hence the two attachments of the
  // same name.
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depthBuffer);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.depthBuffer);
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (reportFailure) platform::say("d3d9: no usable OpenGL 2.1 device: no RGBA8 + D24S8 framebuffer object");
    return false;
  }
  return true;
}

// Also runs after a create that failed early, so each step copes with parts that were never made.
Device::~Device() {
  DeviceState& s = m_state;
  // Goes first so that no resize event can write into the state while it is being torn down.
  SDL_DelEventWatch(keepDrawableSize, &s);
  if (s.context) {
    SDL_GL_MakeCurrent(s.sdlWindow, s.context);
    // A non-zero framebuffer also proves that the GL functions were loaded, since makeBackBuffer
    // runs only after loadFunctions succeeded.
    if (s.framebuffer) {
      s.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
      s.gl.DeleteFramebuffers(1, &s.framebuffer);
      GLuint buffers[] = {s.colorBuffer, s.depthBuffer};
      s.gl.DeleteRenderbuffers(2, buffers);
    }
    SDL_GL_DeleteContext(s.context);
  }
}

HRESULT Device::QueryInterface(REFIID, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

ULONG Device::AddRef() { return ++m_references; }

ULONG Device::Release() {
  // The count is kept in a local because the member is gone once the object deletes itself.
  ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

HRESULT Device::TestCooperativeLevel() { return D3D_OK; }

// A fixed figure, 256 MiB (268435456 bytes), not a measurement: it does not shrink as textures are
// created.
UINT Device::GetAvailableTextureMem() { return 256u << 20; }

// The device keeps no IDirect3D9 pointer; the object comes from Direct3DCreate9, and the caller
// must release it.
HRESULT Device::GetDirect3D(IDirect3D9** direct3d) {
  if (!direct3d) return D3DERR_INVALIDCALL;
  *direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  return *direct3d ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  fillDeviceCaps(m_state.type, caps);
  return D3D_OK;
}

// Reports the desktop mode of SDL's first display, not the back buffer's size. The format is fixed
// at X8R8G8B8 whatever the desktop uses.
HRESULT Device::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) {
  if (swapChain != 0 || !mode) return D3DERR_INVALIDCALL;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return D3DERR_NOTAVAILABLE;
  *mode = D3DDISPLAYMODE{UINT(desktop.w), UINT(desktop.h), UINT(desktop.refresh_rate), D3DFMT_X8R8G8B8};
  return D3D_OK;
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) {
  if (!parameters) return D3DERR_INVALIDCALL;
  *parameters = D3DDEVICE_CREATION_PARAMETERS{0, m_state.type, m_state.window, m_state.behaviorFlags};
  return D3D_OK;
}

// The device is never lost here, so a reset has nothing to restore.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS*) { return D3DERR_INVALIDCALL; }

// Scenes do not nest: a second BeginScene without an EndScene fails and leaves the first one open.
HRESULT Device::BeginScene() {
  if (m_state.inScene) return D3DERR_INVALIDCALL;
  m_state.inScene = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  if (!m_state.inScene) return D3DERR_INVALIDCALL;
  m_state.inScene = false;
  return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
  DeviceState& s = m_state;
  if (!(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) return D3DERR_INVALIDCALL;
  // A null rectangle pointer clears the whole viewport whatever the count;
  // a count of 0 with rectangles clears nothing.
  if (!rects)
    count = 0;
  else if (count == 0)
    return D3D_OK;
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    mask |= GL_COLOR_BUFFER_BIT;
    // D3DCOLOR is packed as ARGB. 0x80FF4000 gives red 1.0, green 64/255 = 0.251, blue 0 and alpha
    // 128/255 = 0.502.
    glClearColor(((color >> 16) & 0xff) / 255.0f, ((color >> 8) & 0xff) / 255.0f, (color & 0xff) / 255.0f,
                 ((color >> 24) & 0xff) / 255.0f);
    // glClear obeys the write masks, so a mask left by a render state would keep part of the
    // buffer from being cleared. The depth and stencil masks below are opened for the same reason.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    mask |= GL_DEPTH_BUFFER_BIT;
    glClearDepth(z);
    glDepthMask(GL_TRUE);
  }
  if (flags & D3DCLEAR_STENCIL) {
    mask |= GL_STENCIL_BUFFER_BIT;
    glClearStencil(GLint(stencil & 0xff));
    glStencilMask(0xff);
  }
  // Clears cover the viewport (and the given rectangles within it).
  const D3DVIEWPORT9& v = s.viewport;
  // glClear ignores the GL viewport but obeys the scissor box, so the scissor test is what
  // confines the clear.
  glEnable(GL_SCISSOR_TEST);
  auto clearRect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
    // Intersects the rectangle with the viewport, both in Direct3D's coordinates with y running
    // down.
    LONG left = x1 > LONG(v.X) ? x1 : LONG(v.X), top = y1 > LONG(v.Y) ? y1 : LONG(v.Y);
    LONG right = x2 < LONG(v.X + v.Width) ? x2 : LONG(v.X + v.Width);
    LONG bottom = y2 < LONG(v.Y + v.Height) ? y2 : LONG(v.Y + v.Height);
    // An empty intersection must stop here: glScissor rejects a negative size and would keep the
    // previous box, which glClear would then clear.
    if (right <= left || bottom <= top) return;
    // OpenGL counts y from the bottom. In a back buffer 480 high, a rectangle from y 10 to 110
    // becomes a box starting at 480 - 110 = 370, 100 high.
    glScissor(left, GLint(s.height) - bottom, right - left, bottom - top);
    glClear(mask);
  };
  if (count == 0) clearRect(LONG(v.X), LONG(v.Y), LONG(v.X + v.Width), LONG(v.Y + v.Height));
  for (DWORD i = 0; i < count; ++i) clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);

  // Give back the states the clear borrowed.
  if (!s.renderStates[D3DRS_SCISSORTESTENABLE]) glDisable(GL_SCISSOR_TEST);
  // The masks are rebuilt from the recorded render states, which SetRenderState keeps up to date,
  // so nothing has to be read back from OpenGL.
  DWORD write = s.renderStates[D3DRS_COLORWRITEENABLE];
  glColorMask(
      write & D3DCOLORWRITEENABLE_RED ? GL_TRUE : GL_FALSE, write & D3DCOLORWRITEENABLE_GREEN ? GL_TRUE : GL_FALSE,
      write & D3DCOLORWRITEENABLE_BLUE ? GL_TRUE : GL_FALSE, write & D3DCOLORWRITEENABLE_ALPHA ? GL_TRUE : GL_FALSE);
  glDepthMask(s.renderStates[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  glStencilMask(s.renderStates[D3DRS_STENCILWRITEMASK]);
  return D3D_OK;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND, const _RGNDATA*) {
  DeviceState& s = m_state;
  if (s.inScene) return D3DERR_INVALIDCALL;
  if (!sdlWindowOf(s.window)) return D3DERR_DEVICELOST;  // the window is gone
  if (s.framebuffer) {
    // The scissor test also applies to a blit and would cut the picture down to the last scissor
    // box.
    glDisable(GL_SCISSOR_TEST);
    s.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.framebuffer);
    s.gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Scales the whole back buffer to the window's current drawable size; only colour is copied.
    s.gl.BlitFramebuffer(0, 0, GLint(s.width), GLint(s.height), 0, 0, s.drawableW, s.drawableH, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    SDL_GL_SwapWindow(s.sdlWindow);
    // Binds the object for reading and drawing again, so that the next frame does not go straight
    // to the window.
    s.gl.BindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    if (s.renderStates[D3DRS_SCISSORTESTENABLE]) glEnable(GL_SCISSOR_TEST);
  } else {
    SDL_GL_SwapWindow(s.sdlWindow);
    // A window resized away from the back buffer's size gets a back buffer
    // of its own from the next frame on, stretched to the window.
    if (UINT(s.drawableW) != s.width || UINT(s.drawableH) != s.height) makeBackBuffer(true);
  }
  // OpenGL can hold several error flags, so they are read until none is left; otherwise an old one
  // would be blamed on a later frame. Only the two that mean the frame cannot be trusted are
  // reported as a lost device, and other errors are dropped.
  bool lost = false;
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    lost = lost || error == GL_OUT_OF_MEMORY || error == GL_INVALID_FRAMEBUFFER_OPERATION;
  return lost ? D3DERR_DEVICELOST : D3D_OK;
}

// The cast gives null for a null pointer and for a device of another class, so callers must check
// the result.
DeviceState* stateOf(IDirect3DDevice9* device) {
  auto* d = dynamic_cast<Device*>(device);
  return d ? &d->state() : nullptr;
}

}  // namespace d3d9
