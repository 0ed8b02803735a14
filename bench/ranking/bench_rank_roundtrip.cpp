// The overhead of the ranking client's peer, encryption and messages over
// the transport: a version request's round trip through OrunaRankMgr (send,
// then Update and GetEvent until the answer, with no wait between frames)
// against a ranking server peer on this machine, set against raw ENet
// exchanging the same payload sizes with the same polling (both ends
// spinning, no encryption), in interleaved rounds of the same number of round
// trips. Also printed: the round trip at a 16 ms frame, as the game's loop
// would see it, and the ranking messages per second the process stage parses.
// Goal: at most 1.2 x.
//
//   bench_rank_roundtrip [round trips per round, default 300]
#include <MessageIdentifiers.h>
#include <RakNetworkFactory.h>
#include <RakPeerInterface.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "CEventMgr.h"
#include "CPacketProcess.h"
#include "OrunaRankMgr.h"
#include "enet_round_trip.h"
#include "rounds.h"

namespace {

using Clock = std::chrono::steady_clock;
const char kPassword[] = "bench-password-018";
constexpr int kRequestSize = 6;  // a version request
constexpr int kAnswerSize = 10;  // its answer: version 1
constexpr int kRounds = 7;
constexpr int kWarmUp = 20;  // round trips before the timed ones, as the raw ENet side has
constexpr int kFrameMs = 16;
constexpr int kFrameRoundTrips = 30;
constexpr double kGoal = 1.2;

// Answers every version request with version 1 until stopped.
class VersionServer {
 public:
  VersionServer() : m_peer(RakNetworkFactory::GetRakPeerInterface()) {
    m_peer->InitializeSecurity(0, 0, 0, 0);
    SocketDescriptor descriptor(0, "127.0.0.1");
    m_peer->Startup(4, 1, &descriptor, 1);
    m_peer->SetMaximumIncomingConnections(4);
    m_peer->SetIncomingPassword(kPassword, sizeof kPassword - 1);
    m_thread = std::thread([this] { Run(); });
  }
  ~VersionServer() {
    m_stop = true;
    m_thread.join();
    m_peer->Shutdown(0);
    RakNetworkFactory::DestroyRakPeerInterface(m_peer);
  }
  unsigned short port() const { return m_peer->GetInternalID().port; }

 private:
  void Run() {
    const unsigned char answer[kAnswerSize] = {0x65, 1, 0, 0, 0, 0x6E, 1, 0, 0, 0};
    while (!m_stop) {
      Packet* packet = m_peer->Receive();
      if (!packet) {
        std::this_thread::yield();
        continue;
      }
      if (packet->length >= 6 && packet->data[0] == 0x65 && packet->data[5] == 0x6D)
        m_peer->Send(reinterpret_cast<const char*>(answer), sizeof answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                     packet->systemAddress, false);
      m_peer->DeallocatePacket(packet);
    }
  }

  RakPeerInterface* m_peer;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

bool WaitFor(OrunaRankMgr& manager, eGameEventType wanted, int frameMs, int timeoutMs) {
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < until) {
    manager.Update();
    eGameEventType type;
    while (manager.GetEvent(&type))
      if (type == wanted) return true;
    if (frameMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(frameMs));
  }
  return false;
}

double LibraryRoundTripMicros(int iterations, int frameMs) {
  VersionServer server;
  setenv("ORUNARANK_HOST", "127.0.0.1", 1);
  setenv("ORUNARANK_PORT", std::to_string(server.port()).c_str(), 1);
  setenv("ORUNARANK_PASSWORD", kPassword, 1);
  OrunaRankMgr& manager = *GetOrunaRankMgr();
  manager.Connect();
  // Each round has a server of its own: the connection ends with the round.
  const auto fail = [&] {
    manager.DisConnect();
    return -1.0;
  };
  if (!WaitFor(manager, EVENT_CONNECTED, frameMs, 5000)) return fail();
  for (int i = 0; i < kWarmUp; ++i) {
    manager.SendVersionRequest();
    if (!WaitFor(manager, EVENT_VERSION_ACCEPT, frameMs, 2000)) return fail();
  }
  const auto start = Clock::now();
  for (int i = 0; i < iterations; ++i) {
    manager.SendVersionRequest();
    if (!WaitFor(manager, EVENT_VERSION_ACCEPT, frameMs, 2000)) return fail();
  }
  const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / iterations;
  manager.DisConnect();
  return micros;
}

// A full top-ten answer, parsed and drained repeatedly.
double MessagesPerSecond() {
  std::vector<uint8_t> message = {0x65, 1, 0, 0, 0, 0x6C, 10, 0, 0, 0};
  for (int i = 0; i < 10; ++i) {
    message.push_back(0x6A);
    for (char c : std::string("Player") + std::to_string(i)) message.insert(message.end(), {uint8_t(c), 0});
    message.insert(message.end(), {0, 0, 100, 0, 0, 0, uint8_t(i + 1), 0, 0, 0, 0});
  }
  CRankPacketProcess process;
  CEventData record;
  const int count = 100000;
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    CNetPacket packet;
    packet.Set(message.data(), static_cast<int32_t>(message.size()));
    process.Process(packet);
    qor::GetEventMgr()->PopEvent(record);
  }
  return count / std::chrono::duration<double>(Clock::now() - start).count();
}

void PrintMedian(std::vector<double> micros, int iterations) {
  if (micros.empty()) {
    std::printf(": failed\n");
    return;
  }
  std::sort(micros.begin(), micros.end());
  std::printf(": median %.1f us (%.1f-%.1f over %zu rounds of %d)\n", micros[micros.size() / 2], micros.front(),
              micros.back(), micros.size(), iterations);
}

}  // namespace

int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::atoi(argv[1]) : 300;
  std::vector<double> raw, library;
  const bench::RatioRounds rounds = bench::Interleave(
      kRounds,
      [&] {
        const double micros = EnetRoundTripMicros(iterations, kRequestSize, kAnswerSize);
        if (micros > 0) raw.push_back(micros);
        return micros;
      },
      [&] {
        const double micros = LibraryRoundTripMicros(iterations, 0);
        if (micros > 0) library.push_back(micros);
        return micros;
      });
  const double atFrame = LibraryRoundTripMicros(kFrameRoundTrips, kFrameMs);
  if (rounds.failed > 0 || atFrame <= 0)
    std::fprintf(stderr, "bench_rank_roundtrip: a connection on 127.0.0.1 failed\n");
  std::printf("raw ENet round trip (%d + %d bytes, both ends spinning)", kRequestSize, kAnswerSize);
  PrintMedian(raw, iterations);
  std::printf("OrunaRankMgr round trip (frame interval 0)");
  PrintMedian(library, iterations);
  std::printf("OrunaRankMgr round trip at a %d ms frame: %.1f ms (mean of %d)\n", kFrameMs, atFrame / 1000.0,
              kFrameRoundTrips);
  std::printf("top-ten answers parsed: %.0f per second\n", MessagesPerSecond());
  char goal[32];
  std::snprintf(goal, sizeof goal, "<= %.1f", kGoal);
  return bench::PrintRatio("round trip / raw ENet round trip", rounds, goal) && atFrame > 0 ? 0 : 1;
}
