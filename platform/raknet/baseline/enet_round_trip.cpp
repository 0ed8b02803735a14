/*
 * Times requests between two ENet hosts in one process, sending each one only after the answer to
 * the previous one has arrived. The calling thread drives the client, while a second thread
 * services the server until the stop flag is set. Connecting and some untimed round trips come
 * first, and a failure in either leaves the result at -1.
 */
#include "enet_round_trip.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <enet/enet.h>

namespace {
constexpr int kWarmUp = 20;
constexpr int kConnectMs = 5000;
constexpr int kAnswerMs = 2000;

using Clock = std::chrono::steady_clock;

bool Before(Clock::time_point end) { return Clock::now() < end; }

}  // namespace

double EnetRoundTripMicros(int iterations, int requestSize, int answerSize) {
  if (enet_initialize() != 0) return -1.0;
  ENetAddress any = {ENET_HOST_ANY, 0};
  enet_address_set_host_ip(&any, "127.0.0.1");
  ENetHost* server = enet_host_create(&any, 1, 1, 0, 0);
  ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
  if (!server || !client) {
    if (server) enet_host_destroy(server);
    if (client) enet_host_destroy(client);
    return -1.0;
  }
  // Port 0 let the system pick a free port, so the real one is read back for the client to connect
  // to.
  ENetAddress bound;
  enet_socket_get_address(server->socket, &bound);
  bound.host = any.host;

  std::atomic<bool> stop{false};
  std::thread answering([&] {
    const std::vector<unsigned char> answer(static_cast<size_t>(answerSize), 0x65);
    ENetEvent event;
    while (!stop) {
      if (enet_host_service(server, &event, 0) <= 0) {
        std::this_thread::yield();
        continue;
      }
      if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      enet_peer_send(event.peer, 0, enet_packet_create(answer.data(), answer.size(), ENET_PACKET_FLAG_RELIABLE));
      enet_packet_destroy(event.packet);
      // Sending only queues the packet; the flush puts it on the wire now instead of at the next
      // service call.
      enet_host_flush(server);
    }
  });

  double micros = -1.0;
  ENetPeer* peer = enet_host_connect(client, &bound, 1, 0);
  ENetEvent event;
  bool connected = false;
  for (const auto end = Clock::now() + std::chrono::milliseconds(kConnectMs); peer && !connected && Before(end);)
    connected = enet_host_service(client, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
  if (connected) {
    const std::vector<unsigned char> request(static_cast<size_t>(requestSize), 0x65);
    auto roundTrip = [&] {
      enet_peer_send(peer, 0, enet_packet_create(request.data(), request.size(), ENET_PACKET_FLAG_RELIABLE));
      enet_host_flush(client);
      for (const auto end = Clock::now() + std::chrono::milliseconds(kAnswerMs); Before(end);) {
        if (enet_host_service(client, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
          // A received packet belongs to the receiver, whereas a queued one is freed by ENet.
          enet_packet_destroy(event.packet);
          return true;
        }
      }
      return false;
    };
    bool answered = true;
    for (int i = 0; i < kWarmUp && answered; ++i) answered = roundTrip();
    const auto start = Clock::now();
    for (int i = 0; i < iterations && answered; ++i) answered = roundTrip();
    // For example, 1000 round trips in 50 ms give 50.0.
    if (answered) micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / iterations;
    enet_peer_disconnect_now(peer, 0);
  }
  stop = true;
  // The thread uses the server host, so it must end before that host is destroyed.
  answering.join();
  enet_host_destroy(client);
  enet_host_destroy(server);
  return micros;
}
