// A UDP relay on 127.0.0.1 for tests: a client talks to port(), the relay
// forwards to the server port and back, keeps a copy of every datagram, and
// lets a test alter or drop datagrams on the way.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Joins one client to one server through two loopback sockets and a single background thread. The
// constructor prepares both sockets before it starts the thread, which then carries datagrams
// between m_front and m_back until the destructor stops it. Whatever is forwarded goes through
// Pass first, which records it and asks the filter. The mutex guards the filter and the record,
// shared with the test's thread; the client's address belongs to the relay thread alone.
class UdpRelay {
 public:
  // Returns false to drop the datagram; may change it in place.
  using Filter = std::function<bool(bool toServer, std::vector<uint8_t>& datagram)>;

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
    // Port 0 lets the system choose a free port, which port() reads back with getsockname.
    sockaddr_in address = Loopback(0);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
  }
  void Run() {
    std::vector<uint8_t> buffer(65536);
    while (!m_stop) {
      pollfd fds[2] = {{m_front, POLLIN, 0}, {m_back, POLLIN, 0}};
      if (poll(fds, 2, 20) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            recvfrom(m_front, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n > 0) {
          // Replies go to whichever address sent last, so a client that changes its port is
          // followed.
          m_client = from;
          m_haveClient = true;
          std::vector<uint8_t> datagram(buffer.begin(), buffer.begin() + n);
          if (Pass(true, datagram)) send(m_back, datagram.data(), datagram.size(), 0);
        }
      }
      if (fds[1].revents & POLLIN) {
        const ssize_t n = recv(m_back, buffer.data(), buffer.size(), 0);
        if (n > 0 && m_haveClient) {
          std::vector<uint8_t> datagram(buffer.begin(), buffer.begin() + n);
          if (Pass(false, datagram))
            sendto(m_front, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&m_client),
                   sizeof m_client);
        }
      }
    }
  }
  // The copy is taken before the filter runs, so the record keeps the original bytes of altered
  // and dropped datagrams too. The filter runs on the relay thread with the mutex held: it must
  // not call SetFilter or Captured, which lock the same non-recursive mutex.
  bool Pass(bool toServer, std::vector<uint8_t>& datagram) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_captured.push_back(datagram);
    return !m_filter || m_filter(toServer, datagram);
  }

  int m_front = -1;
  int m_back = -1;
  sockaddr_in m_client{};
  bool m_haveClient = false;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  Filter m_filter;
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
