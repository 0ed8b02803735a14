// A UDP relay on 127.0.0.1 for tests: a client talks to port(), the relay
// forwards to the server port and back, keeps a copy of every datagram, and
// lets a test alter or drop datagrams on the way, or impair the path like a
// poor network (delay, loss, duplicates, reordering) drawn from a fixed seed.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <random>
#include <thread>
#include <vector>

// What the relay does to every datagram, in both directions alike.
struct Impairment {
  uint32_t delayMs = 0;         // every datagram is held this long
  double lossShare = 0.0;       // share dropped
  double duplicateShare = 0.0;  // share sent twice, the copy 0 to duplicateSpreadMs later
  uint32_t duplicateSpreadMs = 30;
  double reorderShare = 0.0;  // share held back a further reorderMinMs to reorderMaxMs
  uint32_t reorderMinMs = 15;
  uint32_t reorderMaxMs = 40;
  uint32_t seed = 1;
};

class UdpRelay {
 public:
  // Returns false to drop the datagram; may change it in place.
  using Filter = std::function<bool(bool toServer, std::vector<uint8_t>& datagram)>;
  // At most this many datagrams wait in the relay; more are dropped, as a
  // full router queue would.
  static constexpr size_t kMaxHeld = 8192;

  explicit UdpRelay(uint16_t serverPort) {
    m_front = Bind();
    m_back = Bind();
    sockaddr_in server = Loopback(serverPort);
    // A connected UDP socket can send without naming an address and receives only what comes from
    // the server's port.
    connect(m_back, reinterpret_cast<sockaddr*>(&server), sizeof server);
    m_thread = std::thread([this] { Run(); });
  }
  ~UdpRelay() {
    // The thread tests m_stop once per loop, and an idle poll ends after 20 ms. The sockets stay
    // open until it has been joined, because it still uses them.
    m_stop = true;
    m_thread.join();
    close(m_front);
    close(m_back);
  }
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  uint16_t port() const {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    getsockname(m_front, reinterpret_cast<sockaddr*>(&local), &length);
    return ntohs(local.sin_port);
  }
  void SetFilter(Filter filter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_filter = std::move(filter);
  }
  void SetImpairment(const Impairment& impairment) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_impairment = impairment;
    m_impaired = true;
    m_random.seed(impairment.seed);
  }
  // Every datagram seen so far, both directions, as it arrived.
  std::vector<std::vector<uint8_t>> Captured() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_captured;
  }

 private:
  static sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }
  static int Bind() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = Loopback(0);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
  }
  using Clock = std::chrono::steady_clock;
  struct Held {
    Clock::time_point due;
    uint64_t order;  // keeps datagrams due at the same time in arrival order
    bool toServer;
    std::vector<uint8_t> datagram;
    bool operator>(const Held& other) const { return due != other.due ? due > other.due : order > other.order; }
  };

  void Run() {
    std::vector<uint8_t> buffer(65536);
    while (!m_stop) {
      pollfd fds[2] = {{m_front, POLLIN, 0}, {m_back, POLLIN, 0}};
      if (poll(fds, 2, PollTimeoutMs()) > 0) {
        if (fds[0].revents & POLLIN) {
          sockaddr_in from{};
          socklen_t length = sizeof from;
          const ssize_t n =
              recvfrom(m_front, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
          if (n > 0) {
            m_client = from;
            m_haveClient = true;
            Take(true, std::vector<uint8_t>(buffer.begin(), buffer.begin() + n));
          }
        }
        if (fds[1].revents & POLLIN) {
          const ssize_t n = recv(m_back, buffer.data(), buffer.size(), 0);
          if (n > 0 && m_haveClient) Take(false, std::vector<uint8_t>(buffer.begin(), buffer.begin() + n));
        }
      }
      SendDue();
    }
  }
  int PollTimeoutMs() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_held.empty()) return 20;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(m_held.top().due - Clock::now());
    return static_cast<int>(std::clamp<int64_t>(wait.count(), 0, 20));
  }
  void Take(bool toServer, std::vector<uint8_t> datagram) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_captured.push_back(datagram);
    if (m_filter && !m_filter(toServer, datagram)) return;
    auto due = Clock::now();
    if (m_impaired) {
      std::uniform_real_distribution<double> share(0.0, 1.0);
      if (share(m_random) < m_impairment.lossShare) return;
      due += std::chrono::milliseconds(m_impairment.delayMs);
      if (share(m_random) < m_impairment.reorderShare)
        due += std::chrono::milliseconds(
            std::uniform_int_distribution<uint32_t>(m_impairment.reorderMinMs, m_impairment.reorderMaxMs)(m_random));
      if (share(m_random) < m_impairment.duplicateShare)
        Hold(due + std::chrono::milliseconds(
                       std::uniform_int_distribution<uint32_t>(0, m_impairment.duplicateSpreadMs)(m_random)),
             toServer, datagram);
    }
    Hold(due, toServer, std::move(datagram));
  }
  void Hold(Clock::time_point due, bool toServer, std::vector<uint8_t> datagram) {
    if (m_held.size() < kMaxHeld) m_held.push(Held{due, m_order++, toServer, std::move(datagram)});
  }
  void SendDue() {
    std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_held.empty() && m_held.top().due <= Clock::now()) {
      Held held = m_held.top();
      m_held.pop();
      if (held.toServer)
        send(m_back, held.datagram.data(), held.datagram.size(), 0);
      else
        sendto(m_front, held.datagram.data(), held.datagram.size(), 0, reinterpret_cast<sockaddr*>(&m_client),
               sizeof m_client);
    }
  }

  int m_front = -1;
  int m_back = -1;
  sockaddr_in m_client{};
  bool m_haveClient = false;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  Filter m_filter;
  bool m_impaired = false;
  Impairment m_impairment;
  std::mt19937 m_random;
  std::priority_queue<Held, std::vector<Held>, std::greater<Held>> m_held;
  uint64_t m_order = 0;
  std::vector<std::vector<uint8_t>> m_captured;
  std::thread m_thread;
};

// True when needle occurs anywhere in any captured datagram.
inline bool CaptureContains(const std::vector<std::vector<uint8_t>>& captured, const std::vector<uint8_t>& needle) {
  for (const auto& datagram : captured) {
    if (datagram.size() < needle.size()) continue;
    // With 5 bytes and a needle of 2, i runs from 0 to 3. An empty needle matches the first
    // datagram at once.
    for (size_t i = 0; i + needle.size() <= datagram.size(); ++i)
      if (std::equal(needle.begin(), needle.end(), datagram.begin() + i)) return true;
  }
  return false;
}
