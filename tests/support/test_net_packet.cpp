// The packet value: shared datagrams, Set, and reads through destinations.
#include <gtest/gtest.h>

#include <vector>

#include "CNetPacket.h"

TEST(NetPacket, CopiesShareTheDatagramAndItsReadState) {
  CNetPacket packet;
  EXPECT_EQ(packet.GetSender(), UNASSIGNED_SYSTEM_ADDRESS);
  EXPECT_EQ(packet.GetSize(), 0);
  // A new packet already owns a datagram with room for 256 bytes, although its size is 0.
  EXPECT_EQ(packet.GetDatagram()->GetCapacity(), 256);
  packet.WriteByte(101);
  packet.WriteInt(1);
  // Copying shares the datagram, so a read or write through one packet is seen by the other.
  CNetPacket copy = packet;
  EXPECT_EQ(copy.GetDatagram(), packet.GetDatagram());
  EXPECT_EQ(packet.GetDatagram().use_count(), 2);
  uint8_t type = 0;
  EXPECT_TRUE(copy.ReadByte(&type));
  EXPECT_EQ(type, 101);
  uint32_t count = 0;
  EXPECT_TRUE(packet.ReadInt(&count));  // continues where the copy stopped
  EXPECT_EQ(count, 1u);
  // All 5 bytes have been read by now, so this fails for lack of data and not because of the null
  // destination.
  EXPECT_FALSE(copy.ReadByte(nullptr));
  EXPECT_FALSE(packet.ReadInt(&count));  // the flag is shared and sticky
  // Moving the read position also clears the failure flag, for both packets. The read that follows
  // succeeds with a null destination, which just skips the byte.
  packet.SetReadPosition(0);
  EXPECT_TRUE(copy.ReadByte(nullptr));
}

TEST(NetPacket, SetCopiesBytesIntoANewDatagram) {
  CNetPacket packet;
  auto before = packet.GetDatagram();
  // The bytes are the type 0x69, then the letter A as 41 00, lowest byte first, a two-byte zero
  // that ends the text, and a bool.
  const uint8_t wire[] = {0x69, 0x41, 0x00, 0x00, 0x00, 0x01};
  // A refused Set keeps the old datagram in place.
  EXPECT_FALSE(packet.Set(nullptr, 6));
  EXPECT_FALSE(packet.Set(wire, 0));
  EXPECT_EQ(packet.GetDatagram(), before);

  ASSERT_TRUE(packet.Set(wire, sizeof wire));
  // The datagram is replaced, not overwritten, so packets that shared the old one keep their
  // content.
  EXPECT_NE(packet.GetDatagram(), before);
  EXPECT_EQ(std::vector<uint8_t>(packet.GetData(), packet.GetData() + packet.GetSize()),
            std::vector<uint8_t>(wire, wire + sizeof wire));
  uint8_t type = 0;
  std::u16string name;
  bool flag = false;
  EXPECT_TRUE(packet.ReadByte(&type));
  EXPECT_TRUE(packet.ReadWString(&name));
  EXPECT_TRUE(packet.ReadBool(&flag));
  EXPECT_EQ(type, 0x69);
  EXPECT_EQ(name, u"A");
  EXPECT_TRUE(flag);
  // A failed bool reads as true.
  flag = false;
  // The output is changed even on failure, so a caller must look at the return value and not at
  // the flag.
  EXPECT_FALSE(packet.ReadBool(&flag));
  EXPECT_TRUE(flag);
}

TEST(NetPacket, WritesRoundTrip) {
  CNetPacket packet;
  EXPECT_TRUE(packet.WriteBool(true));
  EXPECT_TRUE(packet.WriteShort(0x1234));
  EXPECT_TRUE(packet.WriteFloat(2.5f));
  EXPECT_TRUE(packet.WriteWString(u"\u30CA\u30DE"));
  // The text takes 6 bytes: two characters of two bytes and a two-byte terminator.
  EXPECT_EQ(packet.GetSize(), 1 + 2 + 4 + 6);
  bool flag = false;
  uint16_t word = 0;
  float number = 0;
  std::u16string text;
  // The && operator fixes the order, which must match the writes above because the packet stores
  // no field names or types.
  EXPECT_TRUE(packet.ReadBool(&flag) && packet.ReadShort(&word) && packet.ReadFloat(&number) &&
              packet.ReadWString(&text));
  EXPECT_TRUE(flag);
  EXPECT_EQ(word, 0x1234);
  EXPECT_EQ(number, 2.5f);
  EXPECT_EQ(text, u"\u30CA\u30DE");
}
