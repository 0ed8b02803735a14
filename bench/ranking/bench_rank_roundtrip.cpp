// Times a version request's round trip through OrunaRankMgr (send, then
// Update and GetEvent each frame until the answer) against a ranking server
// peer on this machine, against a bare ENet round trip plus the measured
// length of one frame wait in the same run, and the ranking messages per
// second the process stage parses.
//
//   bench_rank_roundtrip [frame interval ms, default 1] [round trips, default 300]
#include <MessageIdentifiers.h>
#include <RakNetworkFactory.h>
#include <RakPeerInterface.h>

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

namespace {

using Clock = std::chrono::steady_clock;
const char kPassword[] = "bench-password-018";
constexpr int kMessageSize = 6;  // a version request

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
    const unsigned char answer[] = {0x65, 1, 0, 0, 0, 0x6E, 1, 0, 0, 0};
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
  if (!WaitFor(manager, EVENT_CONNECTED, frameMs, 5000)) return -1.0;
  for (int i = 0; i < 20; ++i) {
    manager.SendVersionRequest();
    WaitFor(manager, EVENT_VERSION_ACCEPT, frameMs, 2000);
  }
  const auto start = Clock::now();
  for (int i = 0; i < iterations; ++i) {
    manager.SendVersionRequest();
    if (!WaitFor(manager, EVENT_VERSION_ACCEPT, frameMs, 2000)) return -1.0;
  }
  const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / iterations;
  manager.DisConnect();
  return micros;
}

// The mean length of one frame wait as the client loop sleeps it: a sleep
// of `frameMs` takes longer than asked, and the round trip pays it in full.
double FrameWaitMicros(int frameMs, int waits) {
  if (frameMs <= 0) return 0.0;
  const auto start = Clock::now();
  for (int i = 0; i < waits; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(frameMs));
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / waits;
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

}  // namespace

int main(int argc, char** argv) {
  const int frameMs = argc > 1 ? std::atoi(argv[1]) : 1;
  const int iterations = argc > 2 ? std::atoi(argv[2]) : 300;
  const double raw = EnetRoundTripMicros(iterations, kMessageSize);
  const double library = LibraryRoundTripMicros(iterations, frameMs);
  if (raw <= 0 || library <= 0) {
    std::fprintf(stderr, "bench_rank_roundtrip: a connection on 127.0.0.1 failed\n");
    return 1;
  }
  const double wait = FrameWaitMicros(frameMs, iterations);
  std::printf("raw ENet round trip: %.1f us\n", raw);
  std::printf("frame wait (a %d ms sleep as measured): %.1f us\n", frameMs, wait);
  std::printf("OrunaRankMgr round trip (frame interval %d ms): %.1f us\n", frameMs, library);
  std::printf("top-ten answers parsed: %.0f per second\n", MessagesPerSecond());
  std::printf("ratio round trip / (raw ENet + frame wait): %.2f (goal <= 1.2)\n", library / (raw + wait));
  return 0;
}
