// The bare reference: what any SDL2 + OpenGL program with the game's window
// does without the game. It opens a 640x480 window with the pixel format,
// context version and swap interval the game's device asks for, and then,
// by the task named on its command line:
//
//   frames X Y      the window at X, Y; prints "ready", then for every line
//                   "N" on its input runs N frames (events taken, glClear,
//                   swap) and prints "frames N: MEDIAN us", the median time
//                   from the start of one frame to the start of the next;
//                   ends at "quit" or the end of its input.
//   memory SECONDS  also opens the default OpenAL device and a context on
//                   it as the game does, then runs frames for SECONDS and
//                   ends; its memory is read from outside.
//   startup         run in the game's folder: also decodes every image the
//                   game loads (DAT/FILES.txt), uploads each with its mip
//                   levels, opens OpenAL and reads every sound in SND/ into
//                   a buffer, then draws its first frame (the first image
//                   over the window), swaps and waits for it to finish; prints
//                   the time since its exec and waits for the end of its input.
#include <AL/al.h>
#include <AL/alc.h>
#include <GL/gl.h>
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "image_decode.h"
#include "process_figures.h"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640, kHeight = 480;

struct Bare {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ALCdevice* device = nullptr;
  ALCcontext* sound = nullptr;
};

bool Fail(const char* what) {
  std::fprintf(stderr, "bench_bare_window: %s: %s\n", what, SDL_GetError());
  return false;
}

// The window and context as the game's window and device make them: RGBA8
// with D24S8, double-buffered, OpenGL 2.1 compatibility, no wait for the
// vertical retrace.
bool OpenWindow(Bare& bare, int x, int y) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no video");
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  bare.window = SDL_CreateWindow("bare", x, y, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!bare.window) return Fail("no window");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  bare.context = SDL_GL_CreateContext(bare.window);
  if (!bare.context) return Fail("no OpenGL context");
  SDL_GL_SetSwapInterval(0);
  SDL_ShowWindow(bare.window);
  return true;
}

// The default device by the name OpenAL gives for it, and a context with
// the default attributes made current: what the game's sound start does.
bool OpenSound(Bare& bare) {
  const char* name = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
  bare.device = alcOpenDevice(name);
  bare.sound = bare.device ? alcCreateContext(bare.device, nullptr) : nullptr;
  if (!bare.sound) {
    std::fprintf(stderr, "bench_bare_window: no OpenAL device or context\n");
    return false;
  }
  alcMakeContextCurrent(bare.sound);
  return true;
}

void Close(Bare& bare) {
  if (bare.sound) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(bare.sound);
  }
  if (bare.device) alcCloseDevice(bare.device);
  if (bare.context) SDL_GL_DeleteContext(bare.context);
  if (bare.window) SDL_DestroyWindow(bare.window);
  SDL_Quit();
}

// One frame as a loop without work runs it: the waiting events taken, the
// buffers cleared, the swap.
void Frame(Bare& bare) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  SDL_GL_SwapWindow(bare.window);
}

int RunFrames(int x, int y) {
  Bare bare;
  if (!OpenWindow(bare, x, y)) return 1;
  Frame(bare);
  glFinish();
  std::printf("ready\n");
  std::fflush(stdout);
  std::string command;
  while (std::getline(std::cin, command) && command != "quit") {
    const int frames = std::atoi(command.c_str());
    if (frames <= 0) continue;
    std::vector<double> times;
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
      Frame(bare);
      const auto end = Clock::now();
      times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      start = end;
    }
    std::nth_element(times.begin(), times.begin() + frames / 2, times.end());
    std::printf("frames %d: %.1f us\n", frames, times[size_t(frames / 2)]);
    std::fflush(stdout);
  }
  Close(bare);
  return 0;
}

int RunMemory(double seconds) {
  Bare bare;
  if (!OpenWindow(bare, 0, 0) || !OpenSound(bare)) return 1;
  const auto start = Clock::now();
  do Frame(bare);
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds);
  std::printf("bare window anonymous memory: %.0f kB\n", bench::StatusKilobytes(getpid(), "RssAnon"));
  Close(bare);
  return 0;
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The standard edition's images, as the game's list names them.
std::vector<std::string> ImageNames() {
  std::vector<std::string> names;
  std::ifstream list("DAT/FILES.txt");
  std::string name;
  while (list >> name) {
    const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
    if (ext != ".jpg" && ext != ".bmp" && ext != ".tga") continue;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, "J.tga") == 0) continue;  // the J edition's
    names.push_back(name);
  }
  return names;
}

// A texture of the image with every level down to 1 x 1, each halved from
// the one above by the decoder's own filter.
GLuint Upload(const d3dx::DecodedImage& image) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  std::vector<uint32_t> level = image.pixels, next;
  int width = image.width, height = image.height;
  for (GLint l = 0;; ++l) {
    glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, level.data());
    if (width == 1 && height == 1) break;
    const int halfW = width > 1 ? width / 2 : 1, halfH = height > 1 ? height / 2 : 1;
    next.resize(size_t(halfW) * size_t(halfH));
    d3dx::halvePixels(level.data(), width, height, size_t(width) * 4, next.data(), size_t(halfW) * 4);
    level.swap(next);
    width = halfW;
    height = halfH;
  }
  return texture;
}

// A wave file's samples in a buffer; false for a file without PCM data.
bool LoadSound(const std::string& bytes, ALuint buffer) {
  auto word = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
  };
  int channels = 0, bits = 0;
  uint32_t rate = 0;
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + ((word(at + 4) + 1) & ~1u)) {
    const uint32_t size = word(at + 4);
    if (bytes.compare(at, 4, "fmt ") == 0 && at + 24 <= bytes.size()) {
      channels = uint8_t(bytes[at + 10]) | uint8_t(bytes[at + 11]) << 8;
      rate = word(at + 12);
      bits = uint8_t(bytes[at + 22]) | uint8_t(bytes[at + 23]) << 8;
    } else if (bytes.compare(at, 4, "data") == 0 && at + 8 + size <= bytes.size() && rate > 0) {
      const ALenum format = channels == 2 ? (bits == 16 ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8)
                                          : (bits == 16 ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8);
      alBufferData(buffer, format, bytes.data() + at + 8, ALsizei(size), ALsizei(rate));
      return alGetError() == AL_NO_ERROR;
    }
  }
  return false;
}

int RunStartup() {
  Bare bare;
  if (!OpenWindow(bare, 0, 0)) return 1;
  std::vector<GLuint> textures;
  for (const std::string& name : ImageNames()) {
    const std::string file = FileBytes(fs::path("DAT") / name);
    d3dx::DecodedImage image;
    if (d3dx::decodeImage(file.data(), file.size(), image)) textures.push_back(Upload(image));
  }
  if (!OpenSound(bare)) return 1;
  int sounds = 0;
  for (const auto& entry : fs::directory_iterator("SND")) {
    if (entry.path().extension() != ".wav") continue;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    sounds += LoadSound(FileBytes(entry.path()), buffer);
  }
  if (textures.empty()) {
    std::fprintf(stderr, "bench_bare_window: no image decoded\n");
    return 1;
  }
  // The first frame: the first image over the whole window.
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, textures[0]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 1);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, 1);
  glTexCoord2f(0, 0);
  glVertex2f(-1, 1);
  glEnd();
  SDL_GL_SwapWindow(bare.window);
  glFinish();
  const double startup = bench::SinceProcessStart();
  std::printf("bare start-up: %.1f ms (%zu images, %d sounds)\n", startup * 1000, textures.size(), sounds);
  std::fflush(stdout);
  std::string rest;
  while (std::getline(std::cin, rest)) {
  }
  Close(bare);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string task = argc > 1 ? argv[1] : "";
  if (task == "frames" && argc == 4) return RunFrames(std::atoi(argv[2]), std::atoi(argv[3]));
  if (task == "memory" && argc == 3) return RunMemory(std::atof(argv[2]));
  if (task == "startup" && argc == 2) return RunStartup();
  std::fprintf(stderr, "usage: bench_bare_window frames X Y | memory SECONDS | startup\n");
  return 2;
}
