// Textures of the game: images out of the archive through the texture
// manager, the text surfaces and their copy into textures, Update and
// SetStage, on a real device.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "FilePAK.h"
#include "TexMember.h"
#include "TexMgr.h"
#include "TextDC.h"
#include "game_scene.h"
#include "image_bytes.h"
#include "render_fixture.h"
#include "temp_dir.h"

namespace {

using rendertest::RenderTest;

using testkit::TempDir;

// Reads a system-memory texture's top level, rows top-down.
std::vector<DWORD> Pixels(IDirect3DTexture9* texture, int w, int h) {
  std::vector<DWORD> out(size_t(w) * h);
  D3DLOCKED_RECT locked;
  // EXPECT does not stop here, so a failed lock is reported but the copy below still runs on an
  // unset locked. Only pass textures that can be locked for reading.
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Rows are copied one at a time because Pitch, the byte distance between rows, may be larger
  // than w * 4. One block copy would then shift each row after the first.
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[size_t(y) * w], static_cast<char*>(locked.pBits) + y * locked.Pitch, w * 4);
  texture->UnlockRect(0);
  return out;
}

class TextureTest : public RenderTest {};

TEST_F(TextureTest, TextCopiesAsTransparentBlackAndExactTextColours) {
  TexMember target;
  target.Initialize();
  ASSERT_TRUE(target.Create(&m_device, "title_dc", "", 640, 480, 7, 3, 0, nullptr, 0, 0));
  TextDC surface;
  ASSERT_TRUE(TextDC::Create(&surface, 640, 480));
  const char time[] = "00:01:23'456";
  // The black shadow goes first, one pixel right and down, so the white text drawn after it stays
  // whole where they overlap. The search below relies on those white pixels.
  TextDC::PutText(&surface, 333, 123, "Arial", time, 13, 24, 0, 0, 0);
  TextDC::PutText(&surface, 332, 122, "Arial", time, 13, 24, 255, 255, 255);
  const char best[] = "YOUR BEST TIME - 00:01:23'456";
  TextDC::PutText(&surface, 455, 10, "MS Gothic", best, 29, 12, 200, 200, 255);
  ASSERT_TRUE(target.CopyFromDC(&surface));
  // The copy also ends the surface, so its dc is gone and a new TextDC is needed for more text.
  EXPECT_EQ(surface.dc, nullptr);
  std::vector<DWORD> pixels = Pixels(target.GetTexture(), 640, 480);
  std::set<DWORD> seen(pixels.begin(), pixels.end());
  // Untouched background, the opaque black shadow, white, and 200, 200, 255 as 0xC8C8FF. Smoothed
  // glyph edges would bring in blended colours and fail the loop below.
  std::set<DWORD> allowed = {0x00000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFC8C8FFu};
  for (DWORD p : seen) EXPECT_TRUE(allowed.count(p)) << std::hex << p;
  EXPECT_TRUE(seen.count(0xFFFFFFFFu));
  EXPECT_TRUE(seen.count(0xFFC8C8FFu));
  // The glyphs sit in their cells: digits start a little below the cell's
  // top and end on the baseline, about four fifths down the cell.
  int top = 480, bottom = -1, left = 640;
  // The window holds the time text, and the other line has its own colour. If no white pixel is
  // found, top stays 480 and bottom -1, which the bounds below reject.
  for (int y = 100; y < 200; ++y)
    for (int x = 300; x < 640; ++x)
      if (pixels[size_t(y) * 640 + x] == 0xFFFFFFFFu) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
      }
  // The cell starts at row 122 and is 24 high, so four fifths down is about row 141, inside the
  // accepted 139 to 142 for bottom.
  EXPECT_GE(top, 122 + 2);
  EXPECT_LE(top, 122 + 7);
  EXPECT_GE(bottom, 122 + 17);
  EXPECT_LE(bottom, 122 + 20);
  EXPECT_GE(left, 332);
  EXPECT_LE(left, 332 + 3);
  int gothicTop = 480;
  for (int y = 0; y < 40; ++y)
    for (int x = 440; x < 640; ++x)
      if (pixels[size_t(y) * 640 + x] == 0xFFC8C8FFu) gothicTop = std::min(gothicTop, y);
  EXPECT_GE(gothicTop, 10);
  EXPECT_LE(gothicTop, 10 + 4);
  target.Terminate();
}

TEST_F(TextureTest, OnlyExactMagentaBecomesTransparent) {
  TexMember target;
  target.Initialize();
  ASSERT_TRUE(target.Create(&m_device, "dc", "", 4, 1, 7, 3, 0, nullptr, 0, 0));
  TextDC surface;
  TextDC::Create(&surface, 4, 1);
  // One step of red away from magenta, so it must stay visible. Pixel 0 is left as Create made it
  // and is expected to come out transparent.
  surface.pixels[1] = 0x00FE00FF;
  surface.pixels[2] = 0x00FFFFFF;
  surface.pixels[3] = 0x00000000;
  target.CopyFromDC(&surface);
  std::vector<DWORD> pixels = Pixels(target.GetTexture(), 4, 1);
  EXPECT_EQ(pixels[0], 0x00000000u);
  EXPECT_EQ(pixels[1], 0xFFFE00FFu);
  EXPECT_EQ(pixels[2], 0xFFFFFFFFu);
  // Source black has a zero top byte too, yet it must come out opaque. Otherwise the text shadows
  // would vanish.
  EXPECT_EQ(pixels[3], 0xFF000000u);
  target.Terminate();
}

TEST_F(TextureTest, CopyIntoATooSmallTextureCopiesNothingAndEndsTheSurface) {
  TexMember target;
  target.Initialize();
  ASSERT_TRUE(target.Create(&m_device, "dc", "", 8, 8, 7, 3, 0, nullptr, 0, 0));
  TextDC surface;
  TextDC::Create(&surface, 16, 16);
  // The result is true although nothing is copied, so a caller cannot detect the size mismatch
  // from it. The surface is ended in this case as well.
  EXPECT_TRUE(target.CopyFromDC(&surface));
  EXPECT_EQ(surface.bitmap, nullptr);
  EXPECT_EQ(Pixels(target.GetTexture(), 8, 8)[0], 0u);
  target.Terminate();
}

TEST_F(TextureTest, UpdateCopiesSystemCopiesIntoDrawTargetsOnly) {
  TexMember copy, draw;
  copy.Initialize();
  draw.Initialize();
  ASSERT_TRUE(copy.Create(&m_device, "play_dc", "", 64, 64, 7, 3, 0, nullptr, 0, 0));
  ASSERT_TRUE(draw.Create(&m_device, "play_draw", "", 64, 64, 5, 3, 0, nullptr, 0, 0));
  TextDC surface;
  TextDC::Create(&surface, 64, 64);
  for (int i = 0; i < 64 * 64; ++i) surface.pixels[i] = 0x00336699;
  copy.CopyFromDC(&surface);
  // Update is called on the source and takes the destination. Kind 5 is refused as a source; the
  // kind 7 copy is accepted in the next line.
  EXPECT_FALSE(draw.Update(&m_device, &copy));
  ASSERT_TRUE(copy.Update(&m_device, &draw));

  // The drawn partner shows what was copied.
  IDirect3DDevice9* d = m_device.device;
  // The vertices carry no normals, so with lighting on the quad would not show the plain texture
  // colour.
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  // The strip's first triangle runs bottom left, bottom right, top left, which is
  // counter-clockwise on screen. Direct3D's default culling would drop it.
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  // No transform is set here, so positions are meant as clip coordinates and the quad fills the
  // view. v is 1 at the bottom because texture rows run downwards.
  struct V {
    float x, y, z, u, v;
  } quad[4] = {{-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}, {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}};
  IDirect3DVertexBuffer9* vb = nullptr;
  DrawFrame(0, [&] {
    d->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    d->CreateVertexBuffer(sizeof quad, 0, D3DFVF_XYZ | D3DFVF_TEX1, D3DPOOL_DEFAULT, &vb, nullptr);
    void* data;
    vb->Lock(0, 0, &data, 0);
    std::memcpy(data, quad, sizeof quad);
    vb->Unlock();
    d->SetStreamSource(0, vb, 0, sizeof(V));
    draw.SetStage(&m_device, &m_effect, 0);
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  });
  // The texture is one flat colour, so filtering cannot alter it and the tolerance can be 0. The
  // alpha of FF was added by the copy, as the source had 00.
  ExpectPixel(320, 240, 0xFF336699u, 0);
  vb->Release();
  copy.Terminate();
  draw.Terminate();
}

TEST_F(TextureTest, KindAboveSevenMakesNothingAndKeepsTheName) {
  TexMember m;
  m.Initialize();
  // An unknown kind counts as success with no texture, so callers must check GetTexture as well. A
  // file that cannot be loaded, below, fails and leaves the name empty.
  EXPECT_TRUE(m.Create(&m_device, "none", "", 0, 0, 9, 0, 0, nullptr, 0, 0));
  EXPECT_STREQ(m.GetName(), "none");
  EXPECT_EQ(m.GetTexture(), nullptr);
  TexMember missing;
  missing.Initialize();
  EXPECT_FALSE(missing.Create(&m_device, "absent.bmp", "/nonexistent/", 0, 0, 0, 0, 0, nullptr, 0, 0));
  EXPECT_STREQ(missing.GetName(), "");
  EXPECT_EQ(missing.GetKind(), 0);
}

TEST_F(TextureTest, SetStageWithoutTexturesLeavesTheBoundOne) {
  TexMember a, none;
  a.Initialize();
  none.Initialize();
  ASSERT_TRUE(a.Create(&m_device, "a", "", 4, 4, 7, 3, 0, nullptr, 0, 0));
  a.SetStage(&m_device, &m_effect, 0);
  none.SetStage(&m_device, &m_effect, 0);
  IDirect3DBaseTexture9* bound = nullptr;
  m_device.device->GetTexture(0, &bound);
  EXPECT_EQ(bound, static_cast<IDirect3DBaseTexture9*>(a.GetTexture()));
  // GetTexture on the device adds a reference, which has to be given back or the texture outlives
  // Terminate.
  if (bound) bound->Release();
  a.Terminate();
}

TEST_F(TextureTest, ManagerLoadsImagesOutOfTheArchiveByExactName) {
  TempDir t;
  std::vector<uint32_t> opaque(4 * 4, 0xFF102030u), alpha(2 * 2, 0x80FF0000u);
  t.write("stage.jpg.bmp", testkit::Bmp(4, 4, opaque, 24));
  t.write("eff_1.tga", testkit::Tga(2, 2, alpha, 32));
  t.write("broken.bmp", "BM this is not a bitmap");
  // The broken image is listed too, so its Add below fails on the content and not on a missing
  // name.
  t.write("FILES.txt", "stage.jpg.bmp\neff_1.tga\nbroken.bmp\n");
  FilePAK pak;
  ASSERT_NO_FATAL_FAILURE(testkit::BuildAndOpenArchive(pak, t.dir().c_str()));

  TexMgr mgr;
  mgr.Initialize();
  TexMember* stage = mgr.Add(&m_device, "stage.jpg.bmp", "./DAT/", 2, 512, 512, &pak);
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(stage->GetTexture(), nullptr);
  EXPECT_EQ(stage->GetKind(), 0);
  // A repeated name gives back the existing member without loading again, so the pointer is shared
  // and the count stays 1.
  EXPECT_EQ(mgr.Add(&m_device, "stage.jpg.bmp", "./DAT/", 2, 512, 512, &pak), stage);
  EXPECT_EQ(mgr.Count(), 1u);
  TexMember* effect1 = mgr.Add(&m_device, "eff_1.tga", "./DAT/", 2, 64, 64, &pak);
  ASSERT_NE(effect1, nullptr);
  D3DSURFACE_DESC desc;
  stage->GetTexture()->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  // Three levels are the full chain of the 4x4 image: 4, 2, 1. The 512 passed to Add does not set
  // the texture's size; a 512 chain would have ten levels.
  EXPECT_EQ(stage->GetTexture()->GetLevelCount(), 3u);
  effect1->GetTexture()->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);

  // Missing from the archive, or not an image: nothing is kept.
  EXPECT_EQ(mgr.Add(&m_device, "absent.bmp", "./DAT/", 2, 64, 64, &pak), nullptr);
  EXPECT_EQ(mgr.Add(&m_device, "broken.bmp", "./DAT/", 2, 64, 64, &pak), nullptr);
  EXPECT_EQ(mgr.Count(), 2u);
  EXPECT_EQ(mgr.Find("broken.bmp"), nullptr);
  // Loaded textures do not depend on the archive, so the lookups below still work once it is
  // closed.
  pak.Close();

  EXPECT_EQ(mgr.Find("stage.jpg.bmp"), stage);
  EXPECT_EQ(mgr.Find("Stage.jpg.bmp"), nullptr);
  EXPECT_EQ(mgr.Find("eff_1.tga"), effect1);
  EXPECT_TRUE(mgr.Terminate());
  EXPECT_EQ(mgr.Count(), 0u);
}

TEST_F(TextureTest, ManagerRefusesThe2048thNameAndStaysAsItWas) {
  TempDir t;
  std::string bmp = testkit::Bmp(1, 1, std::vector<uint32_t>(1, 0xFF808080u), 24);
  std::string list;
  for (int i = 0; i < 2048; ++i) {
    std::string name = "t" + std::to_string(i) + ".bmp";
    t.write(name, bmp);
    list += name + "\n";
  }
  t.write("FILES.txt", list);
  FilePAK pak;
  ASSERT_NO_FATAL_FAILURE(testkit::BuildAndOpenArchive(pak, t.dir().c_str()));
  TexMgr mgr;
  mgr.Initialize();
  for (int i = 0; i < 2047; ++i)
    ASSERT_NE(mgr.Add(&m_device, ("t" + std::to_string(i) + ".bmp").c_str(), "./DAT/", 2, 1, 1, &pak), nullptr) << i;
  // This name is in the archive as well, so the refusal comes from the manager being full at 2047
  // entries, not from a failed lookup.
  EXPECT_EQ(mgr.Add(&m_device, "t2047.bmp", "./DAT/", 2, 1, 1, &pak), nullptr);
  pak.Close();
  EXPECT_EQ(mgr.Count(), 2047u);
  EXPECT_EQ(mgr.Find("t2047.bmp"), nullptr);
  ASSERT_NE(mgr.Find("t0.bmp"), nullptr);
  EXPECT_NE(mgr.Find("t2046.bmp"), nullptr);
  EXPECT_TRUE(mgr.Terminate());
}

TEST_F(TextureTest, ManagerReadsLooseFilesWithoutAnArchive) {
  TempDir t;
  t.write("title.bmp", testkit::Bmp(3, 2, std::vector<uint32_t>(6, 0xFFFFFFFFu), 24));
  TexMgr mgr;
  mgr.Initialize();
  // With a null archive the folder argument decides where the file is read from.
  TexMember* title = mgr.Add(&m_device, "title.bmp", t.dir().c_str(), 2, 640, 480, nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_NE(title->GetTexture(), nullptr);
  mgr.Terminate();
}

}  // namespace
