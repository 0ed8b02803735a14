// Textures from image files in memory, on a real device: the format each
// file gives, the mip chain, row order, and hostile files.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image_bytes.h"
#include "image_decode.h"
#include "real_device.h"
#include "temp_dir.h"

namespace {

using testkit::Bmp;
using testkit::Put16;

// Bottom-up rows, TGA's default origin (the shared Tga writes top-down ones).
std::string Tga(int w, int h, const std::vector<uint32_t>& pixels, int bits) {
  // An ID length of 0, no colour map, and image type 2, which is uncompressed true colour.
  std::string s;
  s += char(0), s += char(0), s += char(2);
  // The colour map description takes five bytes even though there is no map.
  s.append(5, '\0');
  Put16(s, 0), Put16(s, 0), Put16(s, uint32_t(w)), Put16(s, uint32_t(h));
  // The last header byte holds the number of alpha bits, 8 or 0. Its origin bit stays clear, which
  // tells a reader that the first stored row is the bottom one.
  s += char(bits), s += char(bits == 32 ? 8 : 0);
  // The last row goes out first to match that origin; pixels itself is ordered top-down.
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = pixels[size_t(y) * w + x];
      // Colour bytes are stored blue, green, red, then alpha at 32 bits: 0x80FF0000 becomes 00 00
      // FF 80.
      s += char(p & 0xFF), s += char((p >> 8) & 0xFF), s += char((p >> 16) & 0xFF);
      if (bits == 32) s += char(p >> 24);
    }
  return s;
}

// Looks in the directory named by TEST_FIXTURES, or in the current directory when that is not set.
std::string Fixture(const char* name) {
  const char* dir = std::getenv("TEST_FIXTURES");
  return testkit::ReadFile(std::string(dir ? dir : ".") + "/" + name);
}

// Gives each test its own window and device. Load makes a texture from file bytes and Texel reads
// it back through a lock, so the tests compare texture contents without drawing anything.
class TextureLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::RegisterQuietClass("D3DXTEST");
    m_window = CreateWindowExA(0, "D3DXTEST", "d3dx", WS_CAPTION, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_window, nullptr);
    ASSERT_TRUE(SUCCEEDED(testkit::CreateWindowedDevice(m_window, &m_device)));
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when an assertion in SetUp failed, so the device may still be
    // null. It is released before its window goes away.
    if (m_device) m_device->Release();
    testkit::CloseWindowAndClass(m_window, "D3DXTEST");
  }

  // Kind 0 of the game: everything from the file, managed pool, no key.
  HRESULT Load(const std::string& bytes, IDirect3DTexture9** texture) {
    // The managed pool matters to the tests, since Texel has to lock the levels. The default sizes
    // must keep the file's own dimensions, even odd ones such as the 6 x 5 JPEG.
    return D3DXCreateTextureFromFileInMemoryEx(m_device, bytes.data(), UINT(bytes.size()), D3DX_DEFAULT, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 0, nullptr, nullptr, texture);
  }

  // Reads one 32-bit texel, so it suits only the A8R8G8B8 and X8R8G8B8 formats; x and y are not
  // checked against the level's size.
  DWORD Texel(IDirect3DTexture9* texture, UINT level, int x, int y) {
    D3DLOCKED_RECT locked;
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Pitch counts bytes, so the row step is taken on a char pointer before the cast to DWORD.
    DWORD v = reinterpret_cast<const DWORD*>(static_cast<const char*>(locked.pBits) + y * locked.Pitch)[x];
    texture->UnlockRect(level);
    return v;
  }

  HWND m_window = nullptr;
  IDirect3DDevice9* m_device = nullptr;
};

TEST_F(TextureLoad, FormatComesFromTheFile) {
  // Clear has zero alpha throughout. As a 32-bit BMP it must load as X8R8G8B8 with the top byte
  // read as 0xFF, while half keeps its 0x80 and its alpha format.
  std::vector<uint32_t> half(4 * 4, 0x80FF0000u), clear(4 * 4, 0x00336699u), solid(4 * 4, 0xFF336699u);
  struct Case {
    const char* what;
    std::string bytes;
    D3DFORMAT format;
    DWORD texel;
  } cases[] = {
      {"24-bit BMP", Bmp(4, 4, solid, 24), D3DFMT_X8R8G8B8, 0xFF336699u},
      {"32-bit BMP with alpha", Bmp(4, 4, half, 32), D3DFMT_A8R8G8B8, 0x80FF0000u},
      {"32-bit BMP with zero alpha", Bmp(4, 4, clear, 32), D3DFMT_X8R8G8B8, 0xFF336699u},
      {"24-bit TGA", Tga(4, 4, solid, 24), D3DFMT_X8R8G8B8, 0xFF336699u},
      {"32-bit TGA", Tga(4, 4, half, 32), D3DFMT_A8R8G8B8, 0x80FF0000u},
  };
  for (const Case& c : cases) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(c.bytes, &texture), D3D_OK) << c.what;
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, c.format) << c.what;
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    // Every image here is one flat colour, so any texel would do; row order is left to the next
    // test.
    EXPECT_EQ(Texel(texture, 0, 1, 1), c.texel) << c.what;
    texture->Release();
  }
  IDirect3DTexture9* jpeg = nullptr;
  std::string jpg = Fixture("small.jpg");
  ASSERT_FALSE(jpg.empty());
  ASSERT_EQ(Load(jpg, &jpeg), D3D_OK);
  D3DSURFACE_DESC desc;
  jpeg->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(desc.Width, 6u);
  EXPECT_EQ(desc.Height, 5u);
  // JPEG is lossy, so only the format, the size and the opaque top byte are checked, not exact
  // colours.
  EXPECT_EQ(Texel(jpeg, 0, 0, 0) >> 24, 0xFFu);
  jpeg->Release();
}

TEST_F(TextureLoad, RowsRunTopDownAndTheMipChainIsBoxFiltered) {
  // Top half white, bottom half black, stored bottom-up in the file.
  std::vector<uint32_t> pixels(8 * 4);
  // Rows 0 and 1 are white, rows 2 and 3 black. Loading a file upside down would swap the two
  // level 0 checks below.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) pixels[y * 8 + x] = y < 2 ? 0xFFFFFFFFu : 0xFF000000u;
  for (const std::string& bytes : {Bmp(8, 4, pixels, 24), Tga(8, 4, pixels, 24)}) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(bytes, &texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 4u);  // 8x4, 4x2, 2x1, 1x1
    EXPECT_EQ(Texel(texture, 0, 3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Texel(texture, 0, 3, 3), 0xFF000000u);
    // Row 0 of level 1 averages source rows 0 and 1, both white, so no grey may appear yet.
    EXPECT_EQ(Texel(texture, 1, 1, 0), 0xFFFFFFFFu);
    // Level 2 is the first to mix the halves: (255 + 0) / 2 is 127.5, which must round up to 0x80.
    // Level 3 averages two equal greys and stays at 0x80.
    EXPECT_EQ(Texel(texture, 2, 0, 0) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(Texel(texture, 3, 0, 0) & 0xFFFFFF, 0x808080u);
    texture->Release();
  }
}

// The expected levels come from the decoder and halveImage themselves, so this checks that the
// texture holds exactly what they produce; the test above pins the filter's actual values.
TEST_F(TextureLoad, EveryLevelIsTheLevelAboveHalved) {
  // Odd sides and a side that reaches 1 before the other; with and without alpha.
  std::vector<uint32_t> pixels(5 * 3);
  // Varies all four channels, alpha included, from texel to texel: the first is 0x10204080 ^
  // 0x80C0E0F0 = 0x90E0A070.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x10204080u * uint32_t(i + 1) ^ 0x80C0E0F0u;
  std::vector<uint32_t> opaque = pixels;
  for (uint32_t& p : opaque) p |= 0xFF000000u;
  for (const std::string& bytes : {Tga(5, 3, pixels, 32), Bmp(5, 3, opaque, 24), Fixture("small.jpg")}) {
    d3dx::DecodedImage expected;
    ASSERT_TRUE(d3dx::decodeImage(bytes.data(), bytes.size(), expected));
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(bytes, &texture), D3D_OK);
    for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
      // Each level is halved from the previous expected one, so the loop must visit the levels in
      // order, starting with the decoded image at level 0.
      if (level > 0) expected = d3dx::halveImage(expected);
      for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
          ASSERT_EQ(Texel(texture, level, x, y), expected.pixels[size_t(y) * expected.width + x])
              << "level " << level << " at " << x << "," << y;
    }
    // Reaching 1x1 shows that the chain is complete: 5x3 goes to 2x1 and then 1x1. A chain that
    // stopped early would leave expected larger.
    EXPECT_EQ(expected.width, 1);
    EXPECT_EQ(expected.height, 1);
    texture->Release();
  }
}

TEST_F(TextureLoad, MalformedAndHostileFilesFailWithoutATexture) {
  std::vector<uint32_t> pixels(4 * 4, 0xFF808080u);
  std::string bmp = Bmp(4, 4, pixels, 24);
  std::string huge = bmp;
  // Claim 100000 x 100000 pixels in an otherwise tiny file.
  huge[18] = char(0xA0), huge[19] = char(0x86), huge[20] = char(0x01), huge[21] = 0;
  huge[22] = char(0xA0), huge[23] = char(0x86), huge[24] = char(0x01), huge[25] = 0;
  std::string jpg = Fixture("small.jpg");
  // A JPEG cut in its entropy data, or missing only its end marker, fails
  // like one cut in its tables.
  std::string cases[] = {bmp.substr(0, 40),
                         huge,
                         "not an image at all",
                         std::string(64, '\0'),
                         jpg.substr(0, jpg.size() / 2),
                         jpg.substr(0, jpg.size() - 10),
                         jpg.substr(0, jpg.size() - 2),
                         std::string("\xFF\xD8\xFF\xC4\x00\x03\x00", 7)};
  // The last case is a JPEG start marker followed by a Huffman table segment of declared length 3,
  // too short to hold a table. Its size of 7 is given explicitly because the zero bytes would
  // otherwise end the string early.
  for (const std::string& bytes : cases) {
    // Starting from a non-null value proves that the loader itself writes null on failure.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_TRUE(FAILED(Load(bytes, &texture)));
    EXPECT_EQ(texture, nullptr);
  }
  IDirect3DTexture9* texture = nullptr;
  // No data at all, a null pointer with size 0, must fail in the same way.
  EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileInMemoryEx(m_device, nullptr, 0, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                                         0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                                         0, nullptr, nullptr, &texture)));
}

TEST_F(TextureLoad, DefaultPoolImagesAreFilledThroughSystemMemory) {
  std::vector<uint32_t> pixels(2 * 2, 0xFF123456u);
  std::string bmp = Bmp(2, 2, pixels, 24);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_device, bmp.data(), UINT(bmp.size()), D3DX_DEFAULT, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
            D3D_OK);
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  D3DLOCKED_RECT locked;
  // A plain default-pool texture refuses locks, so Texel cannot be used here and the checks stop
  // at creation, pool and this refusal.
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  texture->Release();
}

}  // namespace
