// Textures on the card hand their pixels to OpenGL once written: locking
// them again, or drawing after a partial rewrite, still sees every byte.
#include "draw_fixture.h"

namespace {

using drawtest::DrawTest;
using testkit::ColourNear;

// Each channel follows a different input, so a texel that comes back from the wrong column, row or
// level shows. At x 3, y 2, level 1 the red is 21 + 40 = 0x3D, the green 0x0A and the blue 1,
// giving 0x803D0A01. Along a 16x8 chain the red stays below 256 and never spills into the alpha
// byte.
DWORD Pattern(UINT x, UINT y, UINT level) { return 0x80000000u | (x * 7 + level * 40) << 16 | (y * 5) << 8 | (x ^ y); }

TEST_F(DrawTest, ManagedLevelsLockedAgainGiveBackTheirBytes) {
  struct Case {
    D3DFORMAT format;
    DWORD alphaBits;  // what the X byte is written as
  };
  // X8R8G8B8 runs with both 0xFF and 0 in its unused byte, because a lock must return that byte as
  // written rather than a fixed value.
  for (const Case& c : {Case{D3DFMT_A8R8G8B8, 0}, Case{D3DFMT_X8R8G8B8, 0xFF000000u}, Case{D3DFMT_X8R8G8B8, 0}}) {
    SCOPED_TRACE(c.alphaBits);
    // One function both fills the texture and judges the read-back. In the X8 cases it swaps the
    // pattern's 0x80 top byte for alphaBits, so 0x803D0A01 becomes 0xFF3D0A01 or 0x003D0A01.
    const auto value = [&](UINT x, UINT y, UINT l) {
      DWORD p = Pattern(x, y, l);
      return c.format == D3DFMT_A8R8G8B8 ? p : (p & 0x00FFFFFFu) | c.alphaBits;
    };
    IDirect3DTexture9* texture = MakeLevelTexture(16, 8, 0, value, c.format);
    ASSERT_NE(texture, nullptr);
    MakeQuad(-1, -1, 1, 1);
    m_device->SetTexture(0, texture);
    m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    m_device->BeginScene();
    // The draw has to come between writing and locking; without it the locks below would not cover
    // a texture already used for drawing.
    EXPECT_EQ(DrawQuad(), D3D_OK);
    m_device->EndScene();
    for (UINT l = 0; l < texture->GetLevelCount(); ++l) {
      D3DSURFACE_DESC desc;
      texture->GetLevelDesc(l, &desc);
      D3DLOCKED_RECT locked;
      ASSERT_EQ(texture->LockRect(l, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
      // Counting mismatches gives one failure per level instead of one per texel.
      int wrong = 0;
      for (UINT y = 0; y < desc.Height; ++y)
        for (UINT x = 0; x < desc.Width; ++x)
          wrong += reinterpret_cast<DWORD*>(static_cast<char*>(locked.pBits) + y * locked.Pitch)[x] != value(x, y, l);
      texture->UnlockRect(l);
      EXPECT_EQ(wrong, 0) << "level " << l;
    }
    m_device->SetTexture(0, nullptr);
    texture->Release();
  }
}

TEST_F(DrawTest, PartRewrittenAfterADrawKeepsTheRestOfTheLevel) {
  IDirect3DTexture9* texture = MakeTexture(4, 4, [](UINT, UINT) { return 0xFF0000FFu; });
  ASSERT_NE(texture, nullptr);
  MakeQuad(-1, -1, 1, 1);
  m_device->SetTexture(0, texture);
  m_device->BeginScene();
  // This first draw uses the all-blue level, so the lock below is a rewrite of a texture already
  // drawn.
  DrawQuad();
  m_device->EndScene();
  // The right half turns red; the left half must stay blue.
  D3DLOCKED_RECT locked;
  // The right and bottom bounds are exclusive: columns 2 and 3, all four rows. pBits then points
  // at column 2, which is why x runs from 0 to 1 below.
  RECT right = {2, 0, 4, 4};
  ASSERT_EQ(texture->LockRect(0, &locked, &right, 0), D3D_OK);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x)
      reinterpret_cast<DWORD*>(static_cast<char*>(locked.pBits) + y * locked.Pitch)[x] = 0xFFFF0000u;
  texture->UnlockRect(0);
  DrawFrame(0, [&] { EXPECT_EQ(DrawQuad(), D3D_OK); });
  // A quarter and three quarters of the way across the frame, so one sample falls in each half of
  // the texture.
  ExpectPixel(160, 240, 0xFF0000FFu);
  ExpectPixel(480, 240, 0xFFFF0000u);
  m_device->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(DrawTest, X8R8G8B8TexelsDrawOpaqueWhateverTheirXByte) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      reinterpret_cast<DWORD*>(static_cast<char*>(locked.pBits) + y * locked.Pitch)[x] = 0x00FF0000u;
  texture->UnlockRect(0);
  // Blending by source alpha makes the X byte visible if it leaks: an alpha of 0 would leave the
  // blue clear colour, an alpha of 1 gives pure red.
  m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  MakeQuad(-1, -1, 1, 1);
  m_device->SetTexture(0, texture);
  DrawFrame(0xFF0000FFu, [&] { EXPECT_EQ(DrawQuad(), D3D_OK); });
  // The frame's own alpha is not what this is about.
  EXPECT_TRUE(ColourNear(Pixel(320, 240) | 0xFF000000u, 0xFFFF0000u)) << std::hex << Pixel(320, 240);
  m_device->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(DrawTest, NeverWrittenLevelsAreZeroBeforeAndAfterADraw) {
  for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(m_device->CreateTexture(8, 8, 2, 0, format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    MakeQuad(-1, -1, 1, 1);
    m_device->SetTexture(0, texture);
    // Clearing to white means a black centre must come from the quad.
    DrawFrame(0xFFFFFFFFu, [&] { EXPECT_EQ(DrawQuad(), D3D_OK); });
    // The top byte is masked off since the two formats differ in the alpha they sample.
    EXPECT_TRUE(ColourNear(Pixel(320, 240) & 0x00FFFFFFu, 0)) << std::hex << Pixel(320, 240);
    for (UINT l = 0; l < 2; ++l) {
      D3DLOCKED_RECT locked;
      ASSERT_EQ(texture->LockRect(l, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
      int nonZero = 0;
      // Level 0 is 8x8 and level 1 is 4x4.
      for (UINT y = 0; y < 8u >> l; ++y)
        for (UINT x = 0; x < 8u >> l; ++x)
          nonZero += reinterpret_cast<DWORD*>(static_cast<char*>(locked.pBits) + y * locked.Pitch)[x] != 0;
      texture->UnlockRect(l);
      EXPECT_EQ(nonZero, 0) << "format " << format << " level " << l;
    }
    m_device->SetTexture(0, nullptr);
    texture->Release();
  }
}

}  // namespace
