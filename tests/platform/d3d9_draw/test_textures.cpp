// Texture pools, locks, UpdateTexture and cube textures, and how stages and
// samplers meet the textures bound at draw time.
#include "draw_fixture.h"

#include <ostream>

namespace {

using drawtest::DrawTest;

TEST_F(DrawTest, LocksFollowThePoolRules) {
  IDirect3DTexture9* system = nullptr;
  IDirect3DTexture9* onCard = nullptr;
  ASSERT_EQ(m_device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &system, nullptr), D3D_OK);
  ASSERT_EQ(m_device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &onCard, nullptr), D3D_OK);
  D3DLOCKED_RECT locked;
  RECT part = {2, 3, 6, 8};
  ASSERT_EQ(system->LockRect(0, &locked, &part, 0), D3D_OK);
  EXPECT_EQ(locked.Pitch, 32);
  // Locked twice, or a rectangle outside the level: refused.
  D3DLOCKED_RECT again;
  EXPECT_EQ(system->LockRect(0, &again, nullptr, 0), D3DERR_INVALIDCALL);
  system->UnlockRect(0);
  RECT outside = {0, 0, 9, 8};
  EXPECT_EQ(system->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(onCard->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  // Dynamic textures and render targets are refused in the managed pool.
  IDirect3DTexture9* refused = nullptr;
  EXPECT_EQ(m_device->CreateTexture(8, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &refused, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(m_device->CreateTexture(0, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &refused, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(refused, nullptr);
  system->Release();
  onCard->Release();
}

TEST_F(DrawTest, UpdateTextureCopiesSystemMemoryIntoTheDefaultPoolOnly) {
  IDirect3DTexture9* source = nullptr;
  IDirect3DTexture9* target = nullptr;
  IDirect3DTexture9* wrongFormat = nullptr;
  ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &source, nullptr), D3D_OK);
  ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr), D3D_OK);
  ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &wrongFormat, nullptr), D3D_OK);
  D3DLOCKED_RECT locked;
  source->LockRect(0, &locked, nullptr, 0);
  for (int i = 0; i < 16; ++i) static_cast<DWORD*>(locked.pBits)[i] = 0xFF20A040u;
  source->UnlockRect(0);
  EXPECT_EQ(m_device->UpdateTexture(target, source), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_device->UpdateTexture(source, wrongFormat), D3DERR_INVALIDCALL);
  ASSERT_EQ(m_device->UpdateTexture(source, target), D3D_OK);

  MakeQuad(-1, -1, 1, 1);
  DrawFrame(0, [&] {
    m_device->SetTexture(0, target);
    DrawQuad();
  });
  ExpectPixel(320, 240, 0xFF20A040u, 0);
  source->Release();
  target->Release();
  wrongFormat->Release();
}

TEST_F(DrawTest, OneLevelTextureUnderAMipFilterIsNotBlack) {
  // The game draws its one-level text layers with the linear mip filter.
  SetStage(0, D3DTEXF_LINEAR, D3DTEXF_LINEAR);
  IDirect3DTexture9* texture = MakeTexture(512, 512, [](UINT, UINT) { return 0xFF70B0F0u; });
  MakeQuad(-1, -1, 1, 1);
  DrawFrame(0, [&] {
    m_device->SetTexture(0, texture);
    DrawQuad();
  });
  ExpectPixel(320, 240, 0xFF70B0F0u, 1);
  texture->Release();
}

TEST_F(DrawTest, SamplerStateSetBeforeBindingAppliesToTheBoundTexture) {
  // Point filtering is set up first; a 2x1 texture then stays two flat halves.
  IDirect3DTexture9* texture = MakeTexture(2, 1, [](UINT x, UINT) { return x ? 0xFFFFFFFFu : 0xFF000000u; });
  MakeQuad(-1, -1, 1, 1);
  DrawFrame(0, [&] {
    m_device->SetTexture(0, texture);
    DrawQuad();
  });
  ExpectPixel(310, 240, 0xFF000000u, 0);
  ExpectPixel(330, 240, 0xFFFFFFFFu, 0);
  // Switched to linear with the same texture bound: the middle blends.
  SetStage(0, D3DTEXF_LINEAR, D3DTEXF_NONE);
  m_device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  m_device->BeginScene();
  DrawQuad();
  m_device->EndScene();
  DWORD middle = ReadBack()[240 * kWidth + 320] & 0xFF;
  EXPECT_GT(middle, 0x40u);
  EXPECT_LT(middle, 0xC0u);
  texture->Release();
}

TEST_F(DrawTest, StageWithoutATextureEndsTheCascade) {
  // Stages 1 to 3 modulate by their texture, but none is bound there.
  for (DWORD stage = 1; stage < 4; ++stage) SetStage(stage, D3DTEXF_POINT, D3DTEXF_POINT);
  IDirect3DTexture9* texture = MakeTexture(4, 4, [](UINT, UINT) { return 0xFF4080C0u; });
  MakeQuad(-1, -1, 1, 1);
  DrawFrame(0, [&] {
    m_device->SetTexture(0, texture);
    DrawQuad();
  });
  ExpectPixel(320, 240, 0xFF4080C0u, 0);
  texture->Release();
}

TEST_F(DrawTest, ReleasedTextureIsNoLongerBound) {
  IDirect3DTexture9* texture = MakeTexture(4, 4, [](UINT, UINT) { return 0xFF4080C0u; });
  m_device->SetTexture(0, texture);
  texture->Release();
  IDirect3DBaseTexture9* bound = reinterpret_cast<IDirect3DBaseTexture9*>(1);
  m_device->GetTexture(0, &bound);
  EXPECT_EQ(bound, nullptr);
  // Drawing now uses no texture: the unlit quad is white.
  MakeQuad(-1, -1, 1, 1);
  DrawFrame(0, [&] { DrawQuad(); });
  ExpectPixel(320, 240, 0xFFFFFFFFu, 0);
}

TEST_F(DrawTest, CubeTexturesHaveSixLockableFaces) {
  IDirect3DCubeTexture9* cube = nullptr;
  ASSERT_EQ(m_device->CreateCubeTexture(8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr), D3D_OK);
  EXPECT_EQ(cube->GetLevelCount(), 4u);
  for (int face = 0; face < 6; ++face) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(cube->LockRect(D3DCUBEMAP_FACES(face), 3, &locked, nullptr, 0), D3D_OK);
    static_cast<DWORD*>(locked.pBits)[0] = 0xFF000000u | DWORD(face);
    cube->UnlockRect(D3DCUBEMAP_FACES(face), 3);
  }
  D3DLOCKED_RECT locked;
  EXPECT_EQ(cube->LockRect(D3DCUBEMAP_FACES(6), 0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_device->SetTexture(0, cube), D3D_OK);
  cube->Release();
}

struct MipCase {
  DWORD mipFilter, maxMipLevel, expected;
};

void PrintTo(const MipCase& c, std::ostream* os) {
  *os << "mip_filter_" << c.mipFilter << "_max_level_" << c.maxMipLevel;
}

class MaxMipLevel : public DrawTest, public ::testing::WithParamInterface<MipCase> {};

// A 4x4 texture with levels red, green and blue, magnified over the screen:
// MAXMIPLEVEL names the largest level a mip filter may use; without mip
// filtering level 0 is sampled whatever it says.
TEST_P(MaxMipLevel, ChoosesTheSampledLevel) {
  const MipCase& c = GetParam();
  const DWORD levels[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  IDirect3DTexture9* texture = MakeLevelTexture(4, 4, 3, [&](UINT, UINT, UINT level) { return levels[level]; });
  ASSERT_NE(texture, nullptr);
  SetStage(0, D3DTEXF_POINT, c.mipFilter);
  m_device->SetSamplerState(0, D3DSAMP_MAXMIPLEVEL, c.maxMipLevel);
  MakeQuad(-1, -1, 1, 1);
  DrawFrame(0, [&] {
    m_device->SetTexture(0, texture);
    DrawQuad();
  });
  ExpectPixel(320, 240, c.expected, 0);
  texture->Release();
}

INSTANTIATE_TEST_SUITE_P(Levels, MaxMipLevel,
                         ::testing::Values(MipCase{D3DTEXF_NONE, 0, 0xFFFF0000}, MipCase{D3DTEXF_NONE, 1, 0xFFFF0000},
                                           MipCase{D3DTEXF_NONE, 2, 0xFFFF0000}, MipCase{D3DTEXF_POINT, 0, 0xFFFF0000},
                                           MipCase{D3DTEXF_POINT, 1, 0xFF00FF00},
                                           MipCase{D3DTEXF_LINEAR, 1, 0xFF00FF00},
                                           MipCase{D3DTEXF_POINT, 2, 0xFF0000FF},
                                           MipCase{D3DTEXF_POINT, 7, 0xFF0000FF}));

}  // namespace
