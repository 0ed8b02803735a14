// The peer over real UDP sockets on 127.0.0.1: handshake outcomes, delivery,
// shutdown notices, encryption on the wire, tampering and loss.
#include <MessageIdentifiers.h>
#include <RakNetworkFactory.h>
#include <RakPeerInterface.h>
#include <gtest/gtest.h>
#include <platform_test_hooks.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "udp_relay.h"

namespace {

using Clock = std::chrono::steady_clock;
const char kPassword[] = "open-sesame-123456";
// The length is passed along with the text and leaves out the terminating NUL. The wrong password
// used below has the same length, so only its content differs.
constexpr int kPasswordLength = 18;
// Messages from the tests start with this byte, and WaitFor() uses it to tell them from the
// library's own notices.
constexpr unsigned char kUserMessage = 101;

// Peers come from the factory and have to go back to it, so the default delete would be wrong.
struct PeerDeleter {
  void operator()(RakPeerInterface* peer) const { RakNetworkFactory::DestroyRakPeerInterface(peer); }
};
using PeerPtr = std::unique_ptr<RakPeerInterface, PeerDeleter>;

PeerPtr MakeServer(bool secure, unsigned short maxIncoming, const char* password = kPassword,
                   int passwordLength = kPasswordLength) {
  PeerPtr peer(RakNetworkFactory::GetRakPeerInterface());
  if (secure) peer->InitializeSecurity(0, 0, 0, 0);
  // Port 0 lets the system pick a free port, which PortOf() reads back after Startup. Tests can
  // then run side by side without fighting over a fixed number.
  SocketDescriptor descriptor(0, "127.0.0.1");
  EXPECT_TRUE(peer->Startup(8, 1, &descriptor, 1));
  // This limit is separate from the 8 connections given to Startup. A value of 0 leaves the server
  // running but full.
  peer->SetMaximumIncomingConnections(maxIncoming);
  peer->SetIncomingPassword(password, passwordLength);
  return peer;
}

PeerPtr MakeClient(bool secure) {
  PeerPtr peer(RakNetworkFactory::GetRakPeerInterface());
  if (secure) peer->InitializeSecurity(0, 0, 0, 0);
  SocketDescriptor descriptor(0, "");
  // The client has a single connection slot, and CallsOutsideTheirStateAreRefused counts on that
  // when it tries a second server.
  EXPECT_TRUE(peer->Startup(1, 30, &descriptor, 1));
  peer->AllowConnectionResponseIPMigration(false);
  return peer;
}

unsigned short PortOf(RakPeerInterface& peer) { return peer.GetInternalID().port; }

// Receives until a packet whose first byte is id arrives (returned) or the time
// runs out (empty). Everything received on the way is appended to seen.
std::vector<unsigned char> WaitFor(RakPeerInterface& peer, unsigned char id, int timeoutMs,
                                   std::vector<std::vector<unsigned char>>* seen = nullptr) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < until) {
    while (Packet* packet = peer.Receive()) {
      // The bytes are copied first, because the packet's data must not be used after
      // DeallocatePacket.
      std::vector<unsigned char> bytes(packet->data, packet->data + packet->length);
      peer.DeallocatePacket(packet);
      if (seen) seen->push_back(bytes);
      // Returning at the first match leaves later packets in the queue, so repeated calls hand out
      // messages one by one in the order they arrived.
      if (!bytes.empty() && bytes[0] == id) return bytes;
    }
    // The short sleep keeps the loop from spinning while the queue is empty.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return {};
}

// Every notice and message received within the time.
std::vector<std::vector<unsigned char>> Drain(RakPeerInterface& peer, int timeoutMs) {
  std::vector<std::vector<unsigned char>> seen;
  // No test here sends a message that starts with 0xEE, so the wait runs for its full time and
  // collects what arrives.
  WaitFor(peer, 0xEE, timeoutMs, &seen);
  return seen;
}

// The port is passed separately because it may belong to a relay in front of the server. Each side
// reports the connection on its own, so both notices are awaited, and taking them here keeps them
// out of later checks.
bool Connected(RakPeerInterface& client, RakPeerInterface& server, unsigned short port) {
  if (!client.Connect("127.0.0.1", port, kPassword, kPasswordLength, 0)) return false;
  return !WaitFor(client, ID_CONNECTION_REQUEST_ACCEPTED, 3000).empty() &&
         !WaitFor(server, ID_NEW_INCOMING_CONNECTION, 3000).empty();
}

// The number is stored low byte first in bytes 1 to 4, so size must be at least 5. Message(1000)
// is 101, E8 03 00 00, then three bytes of 5A.
std::vector<unsigned char> Message(unsigned int number, size_t size = 8) {
  std::vector<unsigned char> bytes(size, 0x5A);
  bytes[0] = kUserMessage;
  for (int i = 0; i < 4; ++i) bytes[1 + i] = static_cast<unsigned char>(number >> (8 * i));
  return bytes;
}

// The last argument makes this a broadcast, so no address is needed. With one connection per peer
// it reaches exactly the other side.
bool SendTo(RakPeerInterface& peer, const std::vector<unsigned char>& bytes) {
  return peer.Send(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), HIGH_PRIORITY,
                   RELIABLE_ORDERED, 0, UNASSIGNED_SYSTEM_ADDRESS, true);
}

}  // namespace

TEST(RakPeer, SecureConnectionCarriesMessagesBothWaysInOrder) {
  PeerPtr server = MakeServer(true, 4);
  PeerPtr client = MakeClient(true);
  ASSERT_TRUE(Connected(*client, *server, PortOf(*server)));
  EXPECT_EQ(server->NumberOfConnections(), 1);

  for (unsigned int i = 0; i < 20; ++i) ASSERT_TRUE(SendTo(*client, Message(i)));
  std::vector<std::vector<unsigned char>> seen;
  for (unsigned int i = 0; i < 20; ++i) {
    auto got = WaitFor(*server, kUserMessage, 2000, &seen);
    // Each wait returns the next user message, so a lost, repeated or swapped one fails at its own
    // number.
    ASSERT_EQ(got, Message(i));
  }
  // The server answers the sender by its address.
  Packet probe{};
  ASSERT_TRUE(SendTo(*client, Message(99)));
  const auto until = Clock::now() + std::chrono::seconds(2);
  Packet* packet = nullptr;
  while (!packet && Clock::now() < until) packet = server->Receive();
  ASSERT_NE(packet, nullptr);
  // The address is copied out before the packet is given back.
  probe.systemAddress = packet->systemAddress;
  server->DeallocatePacket(packet);
  auto answer = Message(7, 300);
  // This send is directed at one address and uses ordering channel 3, unlike the broadcasts on
  // channel 0 from SendTo().
  ASSERT_TRUE(server->Send(reinterpret_cast<const char*>(answer.data()), 300, HIGH_PRIORITY, RELIABLE_ORDERED, 3,
                           probe.systemAddress, false));
  EXPECT_EQ(WaitFor(*client, kUserMessage, 2000), answer);
}

TEST(RakPeer, RefusedAttemptsEndInTheirNotices) {
  struct Case {
    const char* name;
    bool serverSecure, clientSecure;
    unsigned short maxIncoming;
    const char* clientPassword;
    unsigned char expected;
  };
  // The wrong passwords differ from the right one only in the last character. In the last two
  // cases the password is right, and only the security setting of the two sides differs.
  const Case cases[] = {
      {"wrong password", true, true, 4, "open-sesame-12345X", ID_INVALID_PASSWORD},
      {"wrong password in the clear", false, false, 4, "open-sesame-12345X", ID_INVALID_PASSWORD},
      {"server full", true, true, 0, kPassword, ID_NO_FREE_INCOMING_CONNECTIONS},
      {"client not secured", true, false, 4, kPassword, ID_RSA_PUBLIC_KEY_MISMATCH},
      {"server not secured", false, true, 4, kPassword, ID_RSA_PUBLIC_KEY_MISMATCH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PeerPtr server = MakeServer(c.serverSecure, c.maxIncoming);
    PeerPtr client = MakeClient(c.clientSecure);
    // Connect() only starts the attempt, so it returns true even here. The refusal arrives later
    // as a notice.
    ASSERT_TRUE(client->Connect("127.0.0.1", PortOf(*server), c.clientPassword, kPasswordLength, 0));
    std::vector<std::vector<unsigned char>> seen;
    EXPECT_FALSE(WaitFor(*client, c.expected, 3000, &seen).empty());
    // The list holds the refusal itself and whatever came before it, so an acceptance followed by
    // a refusal would also fail.
    for (const auto& bytes : seen) EXPECT_NE(bytes[0], ID_CONNECTION_REQUEST_ACCEPTED);
    for (const auto& bytes : Drain(*server, 100)) EXPECT_NE(bytes[0], ID_NEW_INCOMING_CONNECTION);
    EXPECT_EQ(server->NumberOfConnections(), 0);
  }
}

TEST(RakPeer, AttemptToNobodyFailsWithinAFewSeconds) {
  PeerPtr silent = MakeServer(true, 4);
  const unsigned short port = PortOf(*silent);
  // The port was in use a moment ago and has just been given up, so it is a valid number with
  // nobody behind it.
  silent->Shutdown(0);  // the port now has no listener
  PeerPtr client = MakeClient(true);
  const auto start = Clock::now();
  ASSERT_TRUE(client->Connect("127.0.0.1", port, kPassword, kPasswordLength, 0));
  // The wait is longer than the 6 seconds allowed below, so a notice that comes late is still
  // received and then fails the time check.
  EXPECT_FALSE(WaitFor(*client, ID_CONNECTION_ATTEMPT_FAILED, 8000).empty());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(6));
}

TEST(RakPeer, CallsOutsideTheirStateAreRefused) {
  PeerPtr peer(RakNetworkFactory::GetRakPeerInterface());
  // The peer has not been started yet, so it can neither connect, send nor receive.
  EXPECT_FALSE(peer->Connect("127.0.0.1", 60050, kPassword, kPasswordLength, 0));
  EXPECT_FALSE(SendTo(*peer, Message(1)));
  EXPECT_EQ(peer->Receive(), nullptr);
  peer->Shutdown(300);  // harmless when not started
  SocketDescriptor descriptor(0, "");
  ASSERT_TRUE(peer->Startup(1, 30, &descriptor, 1));
  // The peer is already running, so a second start is refused.
  EXPECT_FALSE(peer->Startup(1, 30, &descriptor, 1));
  // Names under .invalid are reserved and do not resolve, so this fails without depending on any
  // real host.
  EXPECT_FALSE(peer->Connect("no-such-host.invalid", 60050, kPassword, kPasswordLength, 0));
  // Not connected to anyone: a directed send has no target.
  const auto bytes = Message(1);
  // The address is given in network byte order but the port in host order.
  EXPECT_FALSE(peer->Send(reinterpret_cast<const char*>(bytes.data()), 8, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                          SystemAddress{htonl(INADDR_LOOPBACK), 60050}, false));
  PeerPtr server = MakeServer(false, 4);
  ASSERT_TRUE(Connected(*peer, *server, PortOf(*server)));
  // This is one byte over the limit. The message of exactly kMaxMessageBytes at the end of the
  // test must go through.
  const std::vector<char> tooLong(kMaxMessageBytes + 1, 'x');
  EXPECT_FALSE(peer->Send(tooLong.data(), static_cast<int>(tooLong.size()), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                          UNASSIGNED_SYSTEM_ADDRESS, true));
  // Only 8 bytes are sent here, so the size is fine and the channel is what gets refused: valid
  // channels run from 0 to 31.
  EXPECT_FALSE(peer->Send(tooLong.data(), 8, HIGH_PRIORITY, RELIABLE_ORDERED, 32, UNASSIGNED_SYSTEM_ADDRESS, true));
  PeerPtr second = MakeServer(false, 4);  // one connection slot only, and it is taken
  EXPECT_FALSE(peer->Connect("127.0.0.1", PortOf(*second), kPassword, kPasswordLength, 0));
  EXPECT_FALSE(peer->Connect("127.0.0.1", PortOf(*server), kPassword, kPasswordLength, 0));  // already connected
  // The largest message goes through whole.
  std::vector<unsigned char> largest(kMaxMessageBytes, 0x33);
  // WaitFor() looks at the first byte, so the filler value there has to be replaced.
  largest[0] = kUserMessage;
  ASSERT_TRUE(SendTo(*peer, largest));
  EXPECT_EQ(WaitFor(*server, kUserMessage, 3000), largest);
}

TEST(RakPeer, ShutdownTellsTheOtherSideAtOnce) {
  PeerPtr server = MakeServer(true, 4);
  PeerPtr client = MakeClient(true);
  ASSERT_TRUE(Connected(*client, *server, PortOf(*server)));
  const auto start = Clock::now();
  server->Shutdown(300);
  // Shutdown may block for up to the 300 ms it was given. The limit leaves 100 ms on top for slow
  // scheduling.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(400));
  EXPECT_FALSE(WaitFor(*client, ID_DISCONNECTION_NOTIFICATION, 1000).empty());
  // The time still counts from before the shutdown, so the client must have heard of it within one
  // second in all.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_FALSE(server->IsActive());

  // And the other way round: the client leaves, the server hears it.
  PeerPtr server2 = MakeServer(true, 4);
  PeerPtr client2 = MakeClient(true);
  ASSERT_TRUE(Connected(*client2, *server2, PortOf(*server2)));
  client2->Shutdown(300);
  EXPECT_FALSE(WaitFor(*server2, ID_DISCONNECTION_NOTIFICATION, 1000).empty());
  // Once the notice has been received, the server must no longer count the client.
  EXPECT_EQ(server2->NumberOfConnections(), 0);
}

TEST(RakPeer, SecuredTrafficShowsNeitherPasswordNorMessages) {
  const std::string secret = "Player-Name-Zebra";
  // Sends the same traffic in both directions through a relay, with or without security, and
  // returns what the relay saw. The client is given the relay's port, so the handshake with the
  // password passes through it too.
  auto runThrough = [&](bool secure) {
    PeerPtr server = MakeServer(secure, 4);
    UdpRelay relay(PortOf(*server));
    PeerPtr client = MakeClient(secure);
    EXPECT_TRUE(Connected(*client, *server, relay.port()));
    std::vector<unsigned char> bytes(secret.begin(), secret.end());
    // The id goes in front, as otherwise the first letter of the name would be taken for the
    // message's id.
    bytes.insert(bytes.begin(), kUserMessage);
    SendTo(*client, bytes);
    EXPECT_EQ(WaitFor(*server, kUserMessage, 2000), bytes);
    SendTo(*server, bytes);
    EXPECT_EQ(WaitFor(*client, kUserMessage, 2000), bytes);
    return relay.Captured();
  };
  const std::vector<uint8_t> password(kPassword, kPassword + kPasswordLength);
  const std::vector<uint8_t> name(secret.begin(), secret.end());
  // Without security both are visible, which shows the capture sees the traffic.
  const auto clear = runThrough(false);
  EXPECT_TRUE(CaptureContains(clear, password));
  EXPECT_TRUE(CaptureContains(clear, name));
  const auto sealed = runThrough(true);
  // The search is the same one that found both texts in the clear run, so finding nothing here
  // means that they did not cross the wire in readable form.
  EXPECT_FALSE(CaptureContains(sealed, password));
  EXPECT_FALSE(CaptureContains(sealed, name));
}

TEST(RakPeer, TamperedMessageIsDroppedAndTheConnectionSurvives) {
  PeerPtr server = MakeServer(true, 4);
  UdpRelay relay(PortOf(*server));
  PeerPtr client = MakeClient(true);
  ASSERT_TRUE(Connected(*client, *server, relay.port()));
  // Flip the last byte (inside the sealed message's tag) of the first large
  // datagram towards the server.
  std::atomic<int> flipped{0};
  // The filter is set only after the connection is up, so the handshake passes unchanged. The size
  // limit picks out the 240-byte message and not the 20-byte one, and the counter limits the
  // damage to one datagram. Returning true lets the datagram go on.
  relay.SetFilter([&](bool toServer, std::vector<uint8_t>& datagram) {
    if (toServer && datagram.size() > 200 && flipped == 0) {
      datagram.back() ^= 0x01;
      ++flipped;
    }
    return true;
  });
  ASSERT_TRUE(SendTo(*client, Message(1, 240)));
  ASSERT_TRUE(SendTo(*client, Message(2, 20)));
  std::vector<std::vector<unsigned char>> seen;
  // Message 1 was sent first on the same ordered channel. Getting message 2 shows that the dropped
  // one does not hold up those behind it.
  EXPECT_EQ(WaitFor(*server, kUserMessage, 2000, &seen), Message(2, 20));
  EXPECT_EQ(flipped, 1);
  // The list also holds what arrived before message 2, so the damaged message cannot have slipped
  // in earlier.
  for (const auto& bytes : seen) EXPECT_NE(bytes, Message(1, 240));
  // Still connected both ways.
  ASSERT_TRUE(SendTo(*server, Message(3)));
  EXPECT_EQ(WaitFor(*client, kUserMessage, 2000), Message(3));
  EXPECT_EQ(server->NumberOfConnections(), 1);
}

TEST(RakPeer, ReliableOrderedSurvivesLoss) {
  PeerPtr server = MakeServer(true, 4);
  PeerPtr client = MakeClient(true);
  ASSERT_TRUE(Connected(*client, *server, PortOf(*server)));
  // Everything dropped: nothing arrives; once the loss ends, the message does.
  RakPeerTestSetLossShare(server.get(), 1.0f);
  ASSERT_TRUE(SendTo(*client, Message(1000)));
  EXPECT_TRUE(WaitFor(*server, kUserMessage, 300).empty());
  RakPeerTestSetLossShare(server.get(), 0.0f);
  // Nothing is sent again by the test, so the message can only arrive because the peers repeat it
  // themselves. The longer wait leaves time for that.
  EXPECT_EQ(WaitFor(*server, kUserMessage, 5000), Message(1000));

  RakPeerTestSetLossShare(server.get(), 0.3f);
  // Both peers now lose traffic, so the loss is not limited to one direction of the exchange.
  RakPeerTestSetLossShare(client.get(), 0.3f);
  constexpr unsigned int kCount = 200;
  for (unsigned int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(SendTo(*client, Message(i, 700)));  // about one message a datagram
    // A pause after every tenth message, 20 in all, spreads the sending over at least 100 ms.
    if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::vector<std::vector<unsigned char>> got;
  const auto until = Clock::now() + std::chrono::seconds(20);
  while (got.size() < kCount && Clock::now() < until) {
    if (Packet* packet = server->Receive()) {
      // Whatever arrives is stored, not just user messages, so a disconnection notice in between
      // would show up as a mismatch below.
      got.emplace_back(packet->data, packet->data + packet->length);
      server->DeallocatePacket(packet);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // This must be fatal, because the next loop indexes got up to kCount.
  ASSERT_EQ(got.size(), kCount);
  for (unsigned int i = 0; i < kCount; ++i) EXPECT_EQ(got[i], Message(i, 700)) << i;
  // Repeated datagrams may still come in after the last message, and they must not reach the
  // application a second time.
  for (const auto& bytes : Drain(*server, 200)) EXPECT_NE(bytes[0], kUserMessage) << "duplicate";
}
