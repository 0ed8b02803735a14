// Reliable ordered streams both ways through a relay that impairs the path
// like a poor network: every message arrives once and in order, or the
// connection ends with its notice.
#include <MessageIdentifiers.h>
#include <RakNetworkFactory.h>
#include <RakPeerInterface.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "udp_relay.h"
#include "wait_until.h"

namespace {

const char kPassword[] = "open-sesame-123456";
constexpr int kPasswordLength = 18;
constexpr unsigned char kUserMessage = 101;
constexpr size_t kMessageBytes = 700;
constexpr int kRuns = 3;
// Far above what a run needs, so that a slow machine does not fail it.
constexpr double kRunLimitSeconds = 90.0;
// Longer than the relay holds a datagram: a late copy would show in it.
constexpr double kLateCopySeconds = 0.5;
// A connection is lost after 5 to 10 s of silence; this leaves room for a
// loaded machine.
constexpr double kLostWithinSeconds = 30.0;

struct PeerDeleter {
  void operator()(RakPeerInterface* peer) const { RakNetworkFactory::DestroyRakPeerInterface(peer); }
};
using PeerPtr = std::unique_ptr<RakPeerInterface, PeerDeleter>;

PeerPtr MakePeer(bool server) {
  PeerPtr peer(RakNetworkFactory::GetRakPeerInterface());
  peer->InitializeSecurity(0, 0, 0, 0);
  SocketDescriptor descriptor(0, server ? "127.0.0.1" : "");
  EXPECT_TRUE(peer->Startup(server ? 8 : 1, server ? 1 : 30, &descriptor, 1));
  if (server) {
    peer->SetMaximumIncomingConnections(4);
    peer->SetIncomingPassword(kPassword, kPasswordLength);
  }
  return peer;
}

std::vector<unsigned char> Message(unsigned int number) {
  std::vector<unsigned char> bytes(kMessageBytes);
  bytes[0] = kUserMessage;
  for (int i = 0; i < 4; ++i) bytes[1 + i] = static_cast<unsigned char>(number >> (8 * i));
  for (size_t i = 5; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(number * 31 + i);
  return bytes;
}

// One side's view of the stream it receives.
struct Stream {
  unsigned int expected = 0;  // messages sent to this side
  unsigned int received = 0;  // messages that arrived in order so far
  std::string fault;          // the first message out of order, twice or damaged
  bool lost = false;          // ID_CONNECTION_LOST arrived
  bool ended = false;         // another end-of-connection notice arrived
  bool open = false;

  void Take(RakPeerInterface& peer) {
    while (Packet* packet = peer.Receive()) {
      const std::vector<unsigned char> bytes(packet->data, packet->data + packet->length);
      peer.DeallocatePacket(packet);
      switch (bytes.empty() ? 0 : bytes[0]) {
        case kUserMessage:
          if (fault.empty() && bytes != Message(received))
            fault = "message " + std::to_string(received) + " expected, another arrived";
          ++received;
          break;
        case ID_CONNECTION_REQUEST_ACCEPTED:
        case ID_NEW_INCOMING_CONNECTION:
          open = true;
          break;
        case ID_CONNECTION_LOST:
          lost = true;
          break;
        default:
          ended = true;
          break;
      }
    }
  }
  bool Done() const { return received >= expected || lost || ended || !fault.empty(); }
};

bool SendTo(RakPeerInterface& peer, const std::vector<unsigned char>& bytes) {
  return peer.Send(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), HIGH_PRIORITY,
                   RELIABLE_ORDERED, 0, UNASSIGNED_SYSTEM_ADDRESS, true);
}

struct Outcome {
  Stream atServer, atClient;
  bool connected = false;
  bool timedOut = false;
  double seconds = 0.0;  // from the first message sent until both sides were done
};

// Connects through the relay, then impairs it and sends the messages both
// ways at once; receives until both sides have all of them or have ended,
// and a little longer for any message arriving twice.
Outcome RunStreams(const Impairment& impairment, unsigned int count) {
  Outcome outcome;
  outcome.atServer.expected = outcome.atClient.expected = count;
  PeerPtr server = MakePeer(true);
  UdpRelay relay(server->GetInternalID().port);
  PeerPtr client = MakePeer(false);
  EXPECT_TRUE(client->Connect("127.0.0.1", relay.port(), kPassword, kPasswordLength, 0));
  outcome.connected = testkit::WaitUntil(
      [&] {
        outcome.atServer.Take(*server);
        outcome.atClient.Take(*client);
        return outcome.atServer.open && outcome.atClient.open;
      },
      10.0);
  if (!outcome.connected) return outcome;
  relay.SetImpairment(impairment);
  const auto start = std::chrono::steady_clock::now();
  for (unsigned int i = 0; i < count; ++i) {
    EXPECT_TRUE(SendTo(*client, Message(i)));
    EXPECT_TRUE(SendTo(*server, Message(i)));
  }
  outcome.timedOut = !testkit::WaitUntil(
      [&] {
        outcome.atServer.Take(*server);
        outcome.atClient.Take(*client);
        return outcome.atServer.Done() && outcome.atClient.Done();
      },
      kRunLimitSeconds);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  testkit::WaitUntil(
      [&] {
        outcome.atServer.Take(*server);
        outcome.atClient.Take(*client);
        return false;
      },
      kLateCopySeconds);
  return outcome;
}

// How a run may end, on each side.
enum Ending {
  ALL_ARRIVE,   // every message, and no notice
  MAY_BE_LOST,  // every message, or ID_CONNECTION_LOST after those that came
  LOST          // ID_CONNECTION_LOST, within a bound on the silence
};

struct Case {
  const char* name;
  Impairment impairment;
  unsigned int count;  // messages each way
  Ending ending;
};

Impairment Poor() {
  Impairment poor;
  poor.delayMs = 80;
  poor.lossShare = 0.2;
  poor.duplicateShare = 0.1;
  poor.reorderShare = 0.3;
  poor.seed = 4099;
  return poor;
}

Impairment Without(Impairment impairment, double Impairment::*share) {
  impairment.*share = 0.0;
  return impairment;
}

Impairment Lossier(double share) {
  Impairment lossier = Poor();
  lossier.lossShare = share;
  return lossier;
}

const Case kCases[] = {
    {"DelayLossDuplicatesAndReordering", Poor(), 1000, ALL_ARRIVE},
    {"DelayDuplicatesAndReordering", Without(Poor(), &Impairment::lossShare), 1000, ALL_ARRIVE},
    {"HalfTheDatagramsLost", Lossier(0.5), 200, MAY_BE_LOST},
    {"EveryDatagramLost", Lossier(1.0), 10, LOST},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class StreamImpairments : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(StreamImpairments, EveryMessageArrivesOnceInOrderOrTheConnectionIsLost) {
  const Case& c = GetParam();
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    const Outcome outcome = RunStreams(c.impairment, c.count);
    ASSERT_TRUE(outcome.connected);
    EXPECT_FALSE(outcome.timedOut);
    for (const Stream* stream : {&outcome.atServer, &outcome.atClient}) {
      SCOPED_TRACE(stream == &outcome.atServer ? "at the server" : "at the client");
      EXPECT_EQ(stream->fault, "");
      EXPECT_FALSE(stream->ended);
      if (c.ending == LOST) {
        EXPECT_TRUE(stream->lost);
        EXPECT_LT(outcome.seconds, kLostWithinSeconds);
        continue;
      }
      if (c.ending == MAY_BE_LOST && stream->lost) continue;
      EXPECT_FALSE(stream->lost);
      EXPECT_EQ(stream->received, c.count);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, StreamImpairments, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
