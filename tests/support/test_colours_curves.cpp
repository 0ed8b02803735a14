// Colours (byte layout, wrapping channel arithmetic, packing) and curve keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Color4f.h"
#include "Color4i.h"
#include "Curve.h"

using namespace qor;

namespace {

// Pins down how colours are stored, converted and combined, and how curves keep their keys. Byte
// colours wrap each channel modulo 256, while float colours are left unclamped and only become
// bytes when packed or converted, by multiplying by 255 and truncating. The helper copies a byte
// colour's memory into one integer, so a single comparison covers channel order and alpha
// together. The tests share no state.
uint32_t ValueOf(const Color4i& c) {
  static_assert(sizeof(Color4i) == 4, "four bytes, no table");
  uint32_t v;
  std::memcpy(&v, &c, 4);
  return v;  // little-endian: bytes B, G, R, A read as 0xAARRGGBB
}

}  // namespace

TEST(Color4i, LayoutIsBlueGreenRedAlpha) {
  Color4i red(255, 0, 0);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&red);
  EXPECT_EQ(bytes[0], 0);    // blue
  EXPECT_EQ(bytes[2], 255);  // red
  EXPECT_EQ(bytes[3], 255);  // alpha defaults to opaque
  EXPECT_EQ(ValueOf(red), 0xFFFF0000u);

  // The top byte is alpha, then red, green and blue. The literal does not fit a signed int, hence
  // the cast.
  Color4i packed(static_cast<int>(0x80102030u));
  EXPECT_EQ(packed.GetAlpha(), 0x80);
  EXPECT_EQ(packed.GetRed(), 0x10);
  EXPECT_EQ(packed.GetGreen(), 0x20);
  EXPECT_EQ(packed.GetBlue(), 0x30);
  EXPECT_EQ(ValueOf(Color4i()), 0u);  // alpha 0 too

  // 300 - 256 = 44, and -1 wraps to 255.
  Color4i wrapped(300, -1, 0, 0);
  EXPECT_EQ(wrapped.GetRed(), 44);
  EXPECT_EQ(wrapped.GetGreen(), 255);
  wrapped.SetColor(0x01020304);
  EXPECT_EQ(ValueOf(wrapped), 0x01020304u);
  EXPECT_TRUE(wrapped == Color4i(0x02, 0x03, 0x04, 0x01));
}

TEST(Color4i, ChannelArithmeticWraps) {
  Color4i a(200, 16, 10, 255), b(100, 32, 3, 1);
  Color4i sum = a;
  sum += b;
  // Alpha takes part too: 200 + 100 = 300 gives 44, and 255 + 1 = 256 gives 0, with no carry into
  // a neighbour.
  EXPECT_EQ(sum, Color4i(44, 48, 13, 0));
  Color4i product = a;
  product *= b;
  EXPECT_EQ(product.GetGreen(), 0);  // 16 x 32 = 512
  Color4i difference = b;
  difference -= a;
  EXPECT_EQ(difference.GetRed(), 156);
  Color4i quotient = a;
  quotient /= b;
  // Integer division per channel: 200 / 100 = 2, 16 / 32 = 0, 10 / 3 = 3.
  EXPECT_EQ(quotient, Color4i(2, 0, 3, 255));
  Color4i byZero = a;
  // A zero divisor yields 0 for that channel alone; the others still divide normally.
  byZero /= Color4i(1, 0, 1, 1);
  EXPECT_EQ(byZero.GetGreen(), 0);
  EXPECT_EQ(byZero.GetRed(), 200);

  Color4i shifted(250, 0, 1, 10);
  shifted += static_cast<unsigned char>(10);
  EXPECT_EQ(shifted, Color4i(4, 10, 11, 20));
  shifted -= static_cast<unsigned char>(11);
  EXPECT_EQ(shifted, Color4i(249, 255, 0, 9));

  Color4i scaled(100, 200, 3, 255);
  scaled *= 1.5f;
  EXPECT_EQ(scaled, Color4i(150, 44, 4, 126));  // 300 and 382.5 keep their low byte
  // Division starts from the wrapped bytes, so it does not undo the overflow: green went 200, 44,
  // 22.
  scaled /= 2.0f;
  EXPECT_EQ(scaled, Color4i(75, 22, 2, 63));
}

TEST(Color4i, FromFloatTruncatesAndKeepsTheLowByte) {
  struct Case {
    float channel;
    int expected;
  } cases[] = {
      {1.0f, 255}, {0.5f, 127}, {1.5f, 126}, {-0.1f, 231}, {0.0f, 0},
  };
  // -0.1 x 255 = -25.5 truncates to -25, whose low byte is 231; 1.5 gives 382, then 126.
  for (const Case& c : cases) EXPECT_EQ(Color4i(Color4f(c.channel, 0, 0, 0)).GetRed(), c.expected) << c.channel;
  Color4i all(Color4f(0.2f, 0.4f, 0.6f, 0.8f));
  EXPECT_EQ(all, Color4i(51, 102, 153, 204));
}

TEST(Color4f, PackingAndGrey) {
  Color4f c(0.5f, 0.25f, 1.0f, 1.0f);
  // 0.5 x 255 = 127.5 packs as 0x7F and 0.25 x 255 = 63.75 as 0x3F.
  EXPECT_EQ(c.GetARGB(), 0xFF7F3FFFu);
  EXPECT_EQ(c.GetRGBA(), 0x7F3FFFFFu);
  // An out-of-range channel spills into its neighbours: 2.0 x 255 = 510 = 0x1FE.
  EXPECT_EQ(Color4f(0, 0, 2.0f, 0).GetARGB(), 0x1FEu);
  EXPECT_EQ(Color4f(0, 2.0f, 0, 0).GetARGB(), 0x1FE00u);

  EXPECT_NEAR(Color4f().GetGrey(), 1.0f, 1e-6f);
  EXPECT_NEAR(Color4f(0, 1, 0).GetGrey(), 0.59f, 1e-6f);

  // A single integer is a packed value, not a grey level: 128 sets blue only and leaves alpha 0.
  Color4f fromBytes(Color4i(128));
  EXPECT_EQ(fromBytes.GetAlpha(), 0.0f);
  EXPECT_EQ(fromBytes.GetRed(), 0.0f);
  EXPECT_EQ(fromBytes.GetBlue(), 128.0f / 255.0f);

  Color4f white;
  EXPECT_EQ(white, Color4f(1, 1, 1, 1));
  white *= 0.5f;  // alpha too
  EXPECT_EQ(white, Color4f(0.5f, 0.5f, 0.5f, 0.5f));
  white += Color4f(0.25f, 0, 0, 0);
  EXPECT_EQ(white.GetRed(), 0.75f);
  white /= Color4f(0.5f, 0.5f, 0.5f, 0.5f);
  EXPECT_EQ(white, Color4f(1.5f, 1, 1, 1));
  EXPECT_TRUE(white != Color4f());
  white -= 1.0f;
  EXPECT_EQ(white.GetRed(), 0.5f);
}

TEST(Curves, KeysAreStoredCountedAndReplaced) {
  Curve3f path;
  for (int i = 0; i < 3; ++i) {
    TCB3f key;
    key.SetTime(i * 0.5f);
    key.SetPoint(Vector3f(i, i * 2.0f, i * 3.0f));
    // Written straight into the array, past what the setters fill, to show that a key is copied
    // whole.
    key.values[12] = 42.0f + i;
    path.AddTCB(key);
  }
  ASSERT_EQ(path.size(), 3u);
  TCB3f second = path.GetTCB(1);
  EXPECT_EQ(second.values[0], 0.5f);
  EXPECT_EQ(second.values[7], 1.0f);
  EXPECT_EQ(second.values[8], 2.0f);
  EXPECT_EQ(second.values[9], 3.0f);
  EXPECT_EQ(second.values[12], 43.0f);  // copied whole

  // The fetched key is a separate object, so the path changes only at SetTCB.
  second.SetPoint(Vector3f(9, 9, 9));
  path.SetTCB(1, second);
  EXPECT_EQ(path.GetTCB(1).values[8], 9.0f);
  EXPECT_EQ(path.GetTCB(0).values[8], 0.0f);

  // Out-of-range access neither grows the list nor reads past it.
  path.SetTCB(3, second);
  EXPECT_EQ(path.size(), 3u);
  EXPECT_EQ(path.GetTCB(7).values[7], 0.0f);

  Curve line;
  TCB key;
  // Distinct values make a shifted or partial copy visible.
  for (int i = 0; i < TCB::kFloatCount; ++i) key.values[i] = static_cast<float>(i);
  line.AddTCB(key);
  line.AddTCB(TCB());
  EXPECT_EQ(line.size(), 2u);
  EXPECT_EQ(line.GetTCB(0).values[8], 8.0f);
  line.SetTCB(1, key);
  EXPECT_EQ(line.GetTCB(1).values[4], 4.0f);
}
