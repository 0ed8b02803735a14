/*
 * Times a message going to an echoing ENet host on a second thread and back, and returns the mean.
 * The calling thread drives the client host and the echo thread the other, so no host is serviced
 * by two threads; they share only the stop flag. The connection and some untimed round trips come
 * first, so set-up cost stays out of the figure.
 */
#include "enet_round_trip.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <enet/enet.h>

namespace {
constexpr int kWarmUp = 50;
constexpr enet_uint32 kServiceWaitMs = 1;
}  // namespace

double EnetRoundTripMicros(int iterations, int size) {
  if (enet_initialize() != 0) return -1.0;
  ENetAddress any = {ENET_HOST_ANY, 0};
  enet_address_set_host_ip(&any, "127.0.0.1");
  ENetHost* echo = enet_host_create(&any, 1, 1, 0, 0);
  ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
  if (!echo || !client) return -1.0;
  ENetAddress bound;
  // Port 0 let the system choose, so the real port is read back before the client can connect.
  enet_socket_get_address(echo->socket, &bound);
  bound.host = any.host;

  std::atomic<bool> stop{false};
  std::thread echoThread([&] {
    ENetEvent event;
    while (!stop) {
      if (enet_host_service(echo, &event, kServiceWaitMs) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
        // enet_packet_create copies the bytes here, so the received packet can be destroyed right
        // after.
        enet_peer_send(event.peer, 0,
                       enet_packet_create(event.packet->data, event.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
        enet_packet_destroy(event.packet);
        enet_host_flush(echo);
      }
    }
  });

  double micros = -1.0;
  ENetPeer* peer = enet_host_connect(client, &bound, 1, 0);
  ENetEvent event;
  bool connected = false;
  // Up to 3000 waits of 1 ms give the handshake about three seconds.
  for (int i = 0; i < 3000 && !connected; ++i)
    connected = enet_host_service(client, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
  if (connected) {
    std::vector<unsigned char> message(static_cast<size_t>(size), 0x65);
    auto roundTrip = [&] {
      enet_peer_send(peer, 0, enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE));
      enet_host_flush(client);
      for (;;) {
        if (enet_host_service(client, &event, kServiceWaitMs) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
          enet_packet_destroy(event.packet);
          return;
        }
      }
    };
    for (int i = 0; i < kWarmUp; ++i) roundTrip();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) roundTrip();
    micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / iterations;
    enet_peer_disconnect_now(peer, 0);
  }
  // The echo thread must have ended before its host is destroyed; it sees the flag after at most
  // one short service wait.
  stop = true;
  echoThread.join();
  enet_host_destroy(client);
  enet_host_destroy(echo);
  return micros;
}
