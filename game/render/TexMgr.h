// The game's image textures by name: TexMember objects on the heap, listed
// newest first in a MemLinker whose nodes live in the MemCommon pool inside
// this object.
#pragma once
#include <cstdint>

#include "FilePAK.h"
#include "MemCommon.h"
#include "MemLinker.h"
#include "RenderDevice.h"
#include "TexMember.h"

class TexMgr : public MemCommon, public MemLinker {
 public:
  static constexpr uint32_t kPoolSize = 40960;
  static constexpr uint32_t kLoggedMaximum = 2048;

  bool Initialize();
  // The image texture of that name, made unless it exists already. kind,
  // width and height are accepted and not used: every member is an image
  // of kind 0. With an archive the image comes out of it, otherwise from
  // directory + name. Null when the pool is full, and when the archive
  // lacks the name or the image does not decode (then nothing is kept, and
  // a later Find of the name fails).
  TexMember* Add(RenderDevice* device, const char* name, const char* directory, uint16_t kind, uint32_t width,
                 uint32_t height, FilePAK* archive);
  TexMember* Find(const char* name);
  bool Terminate();

 private:
  uint8_t m_storage[kPoolSize];
};
