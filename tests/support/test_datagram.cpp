// The byte buffer: growth, little-endian layout, sticky read failures and the
// failure values, UTF-16 strings.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CDatagram.h"

using qor::CDatagram;

namespace {

// Exercises the growable byte buffer from both ends: writes append at the end, and reads advance a
// separate position from the start. A read that lacks bytes returns a failure value and clears a
// success flag, which stays cleared until the read position is set again. The two helpers turn a
// buffer into a plain vector and back, so tests can compare exact bytes or start from hand-made
// content, including truncated data that the typed writers would not produce.
std::vector<uint8_t> bytes(const CDatagram& datagram) {
  return std::vector<uint8_t>(datagram.GetData(), datagram.GetData() + datagram.GetSize());
}

CDatagram holding(std::vector<uint8_t> content) {
  CDatagram datagram;
  datagram.WriteBytes(int32_t(content.size()), content.data());
  return datagram;
}

}  // namespace

TEST(Datagram, CapacityStartsAt256AndGrowsByMultiples) {
  CDatagram plain;
  EXPECT_EQ(plain.GetSize(), 0);
  EXPECT_EQ(plain.GetCapacity(), 256);
  EXPECT_TRUE(plain.IsSuccessRead());
  EXPECT_TRUE(plain.IsSuccessWrite());
  EXPECT_EQ(CDatagram(100).GetCapacity(), 256);
  // 256 is the minimum, but a larger request is taken as it is, not rounded up to a multiple.
  EXPECT_EQ(CDatagram(1000).GetCapacity(), 1000);

  for (int i = 0; i < 260; ++i) {
    plain.WriteByte(uint8_t(i));
    // The 256th byte (i = 255) still fits; the 257th triggers growth.
    EXPECT_EQ(plain.GetCapacity(), i < 256 ? 256 : 512) << "after byte " << i + 1;
  }
  EXPECT_EQ(plain.GetSize(), 260);
  EXPECT_EQ(plain.GetData()[259], 259 & 0xFF);

  std::vector<uint8_t> block(600, 7);
  CDatagram once;
  once.WriteBytes(600, block.data());
  // 600 bytes need three steps of 256.
  EXPECT_EQ(once.GetCapacity(), 768);
  EXPECT_EQ(bytes(once), block);
  // 1200 bytes exceed the 768 held, so the source lies in the very block being outgrown and must
  // be copied before that block is released.
  once.WriteBytes(600, once.GetData());  // its own bytes, while it grows
  EXPECT_EQ(once.GetSize(), 1200);
  EXPECT_EQ(once.GetData()[1199], 7);
  // A null source or a zero count leaves the size unchanged.
  once.WriteBytes(5, nullptr);
  once.WriteBytes(0, block.data());
  EXPECT_EQ(once.GetSize(), 1200);
}

TEST(Datagram, ValuesAreLittleEndian) {
  CDatagram datagram;
  // 258 is 0x0102, so 02 comes first; 1.0f is 0x3F800000. The string adds a two-byte zero
  // terminator.
  datagram.WriteInt(258);
  datagram.WriteFloat(1.0f);
  datagram.WriteWString(u"AB");
  datagram.WriteShort(0xBEEF);
  datagram.WriteByte(0x7F);
  EXPECT_EQ(bytes(datagram), (std::vector<uint8_t>{0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x41, 0x00, 0x42,
                                                   0x00, 0x00, 0x00, 0xEF, 0xBE, 0x7F}));
  EXPECT_EQ(datagram.ReadInt(), 258u);
  EXPECT_EQ(datagram.ReadFloat(), 1.0f);
  EXPECT_EQ(std::u16string(datagram.ReadWString()), u"AB");
  EXPECT_EQ(datagram.ReadShort(), 0xBEEF);
  EXPECT_EQ(datagram.ReadByte(), 0x7F);
  EXPECT_TRUE(datagram.IsSuccessRead());
}

TEST(Datagram, FailedReadsAreStickyUntilTheReadPositionIsSet) {
  CDatagram datagram = holding({0x11, 0x22, 0x33});
  // Four bytes are wanted and three remain: the read fails whole and consumes nothing.
  EXPECT_EQ(datagram.ReadInt(), 0xFFFFFFFFu);
  EXPECT_FALSE(datagram.IsSuccessRead());
  EXPECT_EQ(datagram.GetReadPosition(), 0);
  EXPECT_EQ(datagram.ReadByte(), 0x11);  // succeeds, but the flag stays
  EXPECT_FALSE(datagram.IsSuccessRead());
  datagram.SetReadPosition(0);
  EXPECT_TRUE(datagram.IsSuccessRead());
  EXPECT_EQ(datagram.ReadShort(), 0x2211);
  EXPECT_TRUE(datagram.IsSuccessRead());
}

TEST(Datagram, FailureValues) {
  // These failure values are also legal data, so only IsSuccessRead tells the two apart.
  CDatagram empty;
  EXPECT_EQ(empty.ReadByte(), 0xFF);
  EXPECT_EQ(empty.ReadShort(), 0xFFFF);
  EXPECT_EQ(empty.ReadInt(), 0xFFFFFFFFu);
  EXPECT_EQ(empty.ReadFloat(), -1.0f);
  CDatagram oneByte = holding({1});
  EXPECT_EQ(oneByte.ReadShort(), 0xFFFF);
  EXPECT_EQ(oneByte.GetReadPosition(), 0);
}

TEST(Datagram, WideStringReads) {
  CDatagram terminated = holding({0x41, 0x00, 0x00, 0x00});
  EXPECT_EQ(std::u16string(terminated.ReadWString()), u"A");
  // The terminator is consumed along with the text.
  EXPECT_EQ(terminated.GetReadPosition(), 4);
  EXPECT_TRUE(terminated.IsSuccessRead());

  // No terminator: failed bytes read as 0xFF up to the unit limit.
  CDatagram cutOff = holding({0x41, 0x00, 0x42});
  std::u16string text = cutOff.ReadWString();
  ASSERT_EQ(text.size(), 1023u);
  EXPECT_EQ(text[0], u'A');
  // The low byte 0x42 is real and the high byte is a failed read. Later units are 0xFFFF, never
  // zero, so only the limit ends the string.
  EXPECT_EQ(text[1], char16_t(0xFF42));
  EXPECT_EQ(text[2], char16_t(0xFFFF));
  EXPECT_EQ(text[1022], char16_t(0xFFFF));
  EXPECT_FALSE(cutOff.IsSuccessRead());

  // A longer string is cut at 1023 units; the rest stays unread.
  std::u16string longText(1100, u'x');
  CDatagram longOne;
  longOne.WriteWString(longText.c_str());
  EXPECT_EQ(std::u16string(longOne.ReadWString()), longText.substr(0, 1023));
  // No terminator was reached, so the next read would continue inside the string, at the remaining
  // 77 units.
  EXPECT_EQ(longOne.GetReadPosition(), 1023 * 2);
  EXPECT_TRUE(longOne.IsSuccessRead());
}

TEST(Datagram, CopiesOwnTheirBytes) {
  CDatagram* original = new CDatagram;
  original->WriteInt(0xA1B2C3D4);
  // Moves the read position to 1, so that the copies can be seen to carry it.
  original->ReadByte();
  CDatagram copy(*original);
  CDatagram assigned;
  // Existing content must be replaced by the assignment, not appended to.
  assigned.WriteByte(9);
  assigned = *original;
  delete original;  // the copies must not share its block
  for (CDatagram* datagram : {&copy, &assigned}) {
    EXPECT_EQ(datagram->GetSize(), 4);
    EXPECT_EQ(datagram->GetReadPosition(), 1);
    EXPECT_EQ(bytes(*datagram), (std::vector<uint8_t>{0xD4, 0xC3, 0xB2, 0xA1}));
  }
  // Self-assignment must not release the block before copying from it.
  assigned = assigned;
  EXPECT_EQ(assigned.GetSize(), 4);
}
