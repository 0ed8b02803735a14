// A ranking server for tests: accepts clients on 127.0.0.1 over the peer,
// keeps both score tables in memory and answers every request kind. Its
// behaviour is chosen on the command line; commands on standard input make it
// send raw bytes, shut down or quit. It prints "PORT <n>" once it listens,
// then "CONNECTED", "DISCONNECTED" or "LOST" as clients come and go.
//
//   rank_test_server [--port N] [--password P] [--max-incoming N]
//                    [--version N] [--drop] [--delay-ms N] [--insecure]
//   stdin: "raw <hex bytes>"  send these bytes as one message to every client
//          "shutdown"         close every connection (300 ms) and exit
#include <MessageIdentifiers.h>
#include <RakNetworkFactory.h>
#include <RakPeerInterface.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// Defaults for the command line that main overrides. A port of 0 lets the system pick a free one,
// which is why Start prints the port actually bound rather than this value.
struct Options {
  unsigned short port = 0;
  std::string password = "test-password-0001";
  unsigned short maxIncoming = 8;
  uint32_t version = 3;
  bool drop = false;
  int delayMs = 0;
  bool secure = true;
};

// One score table: best score per name.
struct Table {
  std::map<std::u16string, uint32_t> best;

  // The map iterates in name order and the sort is stable, so equal scores stay in name order. A
  // 50, B 70, C 50 gives B, A, C. Ties still get separate ranks, here 2 for A and 3 for C.
  std::vector<std::pair<std::u16string, uint32_t>> Ranked() const {
    std::vector<std::pair<std::u16string, uint32_t>> ranked(best.begin(), best.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.second > b.second; });
    return ranked;
  }
  // The rank is the 1-based place in Ranked(), and 0 means the name is not in the table. Answer
  // stores a new name before it asks, so its answers carry at least 1.
  uint32_t RankOf(const std::u16string& name) const {
    const auto ranked = Ranked();
    for (size_t i = 0; i < ranked.size(); ++i)
      if (ranked[i].first == name) return static_cast<uint32_t>(i + 1);
    return 0;
  }
};

// Writes the low byte first whatever the host's byte order: 1000 (0x3E8) becomes E8 03 00 00.
// GetU32 reads the same layout.
void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// The text has no length field; a zero unit ends it, so AB becomes 41 00 42 00 00 00 and an empty
// name is two zero bytes.
void PutString(Bytes& out, const std::u16string& s) {
  for (char16_t unit : s) PutU16(out, unit);
  PutU16(out, 0);
}

// A whole answer message: root 101 with one child.
Bytes Root(const Bytes& child) {
  // The count after the root byte is fixed at 1, so child must hold exactly one complete element.
  // A version answer of 3 comes out as 65 01 00 00 00 6E 03 00 00 00.
  Bytes out = {101};
  PutU32(out, 1);
  out.insert(out.end(), child.begin(), child.end());
  return out;
}

// Serves both as a complete score answer and as one row of a top list, so the type byte must come
// first in either use. AB with 1000 points, rank 1 and the flag set is 6A, 41 00 42 00 00 00, E8
// 03 00 00, 01 00 00 00, 01.
Bytes Entry(uint8_t type, const std::u16string& name, uint32_t score, uint32_t rank, bool flag) {
  Bytes out = {type};
  PutString(out, name);
  PutU32(out, score);
  PutU32(out, rank);
  out.push_back(flag ? 1 : 0);
  return out;
}

// Start must succeed before Run. Run's loop owns the peer, the tables and the pending answers; a
// second thread reads standard input and shares only the command queue with it. A request goes
// from Receive to Answer, which updates a table and queues a reply, and SendDue sends that reply
// once its delay has passed.
class Server {
 public:
  explicit Server(const Options& options) : m_options(options), m_peer(RakNetworkFactory::GetRakPeerInterface()) {}
  ~Server() { RakNetworkFactory::DestroyRakPeerInterface(m_peer); }

  bool Start() {
    // RakNet accepts security setup only while the peer is offline, so this has to come before
    // Startup.
    if (m_options.secure) m_peer->InitializeSecurity(0, 0, 0, 0);
    SocketDescriptor descriptor(m_options.port, "127.0.0.1");
    if (!m_peer->Startup(16, 1, &descriptor, 1)) return false;
    // Kept apart from the 16 connections given to Startup: with a limit of 0 the server still
    // listens and prints its port but turns every client away.
    m_peer->SetMaximumIncomingConnections(m_options.maxIncoming);
    m_peer->SetIncomingPassword(m_options.password.data(), static_cast<int>(m_options.password.size()));
    std::printf("PORT %u\n", m_peer->GetInternalID().port);
    // Output to a pipe is block-buffered, so without the flush a parent process waiting for the
    // port would not see the line.
    std::fflush(stdout);
    return true;
  }

  // Runs until "shutdown" or the end of standard input.
  void Run() {
    std::thread reader([this] { ReadCommands(); });
    reader.detach();
    for (;;) {
      while (Packet* packet = m_peer->Receive()) {
        // The bytes and the sender's address are copied out because the packet must not be touched
        // after DeallocatePacket.
        Bytes bytes(packet->data, packet->data + packet->length);
        const SystemAddress from = packet->systemAddress;
        m_peer->DeallocatePacket(packet);
        if (!bytes.empty() && bytes[0] == 101) Answer(bytes, from);
        // Only one-byte packets count as connection notices, so a longer message that begins with
        // the same id prints nothing.
        if (bytes.size() == 1) Report(bytes[0]);
      }
      // Runs before the command check, so answers already due go out ahead of a shutdown taken in
      // the same pass. Those still waiting for their delay are dropped.
      SendDue();
      std::string command;
      // At most one command is taken per pass, in the order entered. Lines that are neither a
      // shutdown nor a raw message are ignored.
      if (TakeCommand(command)) {
        if (command == "shutdown" || command == "eof") {
          m_peer->Shutdown(300);
          return;
        }
        if (command.rfind("raw ", 0) == 0) Broadcast(ParseHex(command.substr(4)));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

 private:
  struct Pending {
    Clock::time_point due;
    Bytes message;
    SystemAddress to;
  };

  // Each child of a request message gets its own answer message. Malformed input ends the parsing,
  // but answers queued for earlier children are still sent. A count larger than the children
  // present stops at the end of the bytes.
  void Answer(const Bytes& message, SystemAddress from) {
    size_t at = 1;
    uint32_t count = 0;
    if (!GetU32(message, at, count)) return;
    for (uint32_t i = 0; i < count && at < message.size(); ++i) {
      const uint8_t type = message[at++];
      Bytes answer;
      switch (type) {
        case 105:
        case 113: {
          std::u16string name;
          uint32_t score = 0;
          if (!GetString(message, at, name) || !GetU32(message, at, score)) return;
          Table& table = type == 105 ? m_tables[0] : m_tables[1];
          // A first score counts as better even when it is 0; an equal score does not.
          const bool better = !table.best.count(name) || score > table.best[name];
          if (better) table.best[name] = score;
          // Must follow the store, since rank and score are read back from the table. With 100
          // stored, a request with 60 is answered with 100 and a cleared flag.
          answer = Entry(type + 1, name, table.best[name], table.RankOf(name), better);
          break;
        }
        case 107:
        case 115: {
          const Table& table = type == 107 ? m_tables[0] : m_tables[1];
          const auto ranked = table.Ranked();
          const uint32_t n = static_cast<uint32_t>(std::min<size_t>(ranked.size(), 10));
          answer = {static_cast<uint8_t>(type + 1)};
          PutU32(answer, n);
          for (uint32_t r = 0; r < n; ++r) {
            // Each row carries its own type byte, 106 or 114 to match the table, and its rank
            // counts from 1. The flag marks a new best, so it stays clear in lists.
            const Bytes entry = Entry(type == 107 ? 106 : 114, ranked[r].first, ranked[r].second, r + 1, false);
            answer.insert(answer.end(), entry.begin(), entry.end());
          }
          break;
        }
        case 109:
          answer = {110};
          PutU32(answer, m_options.version);
          break;
        case 111: {
          const std::time_t now = std::time(nullptr);
          std::tm utc{};
          gmtime_r(&now, &utc);
          answer = {112};
          // Six 16-bit values, year first. tm counts years from 1900 and months from 0, so March
          // 2024 is stored as 124 and 2 and sent as 2024 and 3.
          for (int v : {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec})
            PutU16(answer, static_cast<uint16_t>(v));
          break;
        }
        default:
          return;  // not a request: the rest cannot be parsed
      }
      // Dropping suppresses only the reply; a score request has already changed its table by now.
      if (!m_options.drop)
        m_pending.push_back({Clock::now() + std::chrono::milliseconds(m_options.delayMs), Root(answer), from});
    }
  }

  // Connection changes go to standard output, one line each.
  static void Report(uint8_t notice) {
    const char* line = notice == ID_NEW_INCOMING_CONNECTION      ? "CONNECTED"
                       : notice == ID_DISCONNECTION_NOTIFICATION ? "DISCONNECTED"
                       : notice == ID_CONNECTION_LOST            ? "LOST"
                                                                 : nullptr;
    if (!line) return;
    std::printf("%s\n", line);
    std::fflush(stdout);
  }

  // Looking at the front alone is enough: every answer gets the same delay on a steady clock, so
  // the queue is already ordered by due time. With per-message delays, a late one would hold up
  // those behind it.
  void SendDue() {
    while (!m_pending.empty() && m_pending.front().due <= Clock::now()) {
      const Pending& p = m_pending.front();
      m_peer->Send(reinterpret_cast<const char*>(p.message.data()), static_cast<int>(p.message.size()), HIGH_PRIORITY,
                   RELIABLE_ORDERED, 0, p.to, false);
      // Comes after the send because p refers to this element.
      m_pending.pop_front();
    }
  }

  void Broadcast(const Bytes& message) {
    if (message.empty()) return;
    // With the broadcast flag set, the address names a system to leave out; the unassigned one
    // leaves out nobody.
    m_peer->Send(reinterpret_cast<const char*>(message.data()), static_cast<int>(message.size()), HIGH_PRIORITY,
                 RELIABLE_ORDERED, 0, UNASSIGNED_SYSTEM_ADDRESS, true);
  }

  // Advances at only on success; on a short read both at and v are unchanged.
  static bool GetU32(const Bytes& in, size_t& at, uint32_t& v) {
    if (at + 4 > in.size()) return false;
    // The top byte is widened first because shifting a value of 128 or more left by 24 would
    // overflow a signed int.
    v = in[at] | in[at + 1] << 8 | in[at + 2] << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
    at += 4;
    return true;
  }
  // Appends to s, so callers pass an empty string. If the terminator is missing, it returns false
  // with s partly filled and at moved, and Answer gives up the message.
  static bool GetString(const Bytes& in, size_t& at, std::u16string& s) {
    for (;;) {
      if (at + 2 > in.size()) return false;
      const char16_t unit = static_cast<char16_t>(in[at] | in[at + 1] << 8);
      at += 2;
      if (unit == 0) return true;
      s.push_back(unit);
    }
  }
  // Bytes must be separated by whitespace: 6E 05 gives two bytes, while 6E05 is one token of which
  // only the low byte 05 is kept.
  static Bytes ParseHex(const std::string& text) {
    Bytes out;
    std::istringstream in(text);
    std::string byte;
    while (in >> byte) out.push_back(static_cast<uint8_t>(std::strtoul(byte.c_str(), nullptr, 16)));
    return out;
  }

  void ReadCommands() {
    std::string line;
    while (std::getline(std::cin, line)) Push(line);
    // The end of input becomes an ordinary command, so closing the server's standard input stops
    // it like a shutdown.
    Push("eof");
  }
  void Push(const std::string& command) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commands.push_back(command);
  }
  // Returns false at once when nothing is queued, so the network loop never waits for input.
  bool TakeCommand(std::string& command) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_commands.empty()) return false;
    command = m_commands.front();
    m_commands.pop_front();
    return true;
  }

  Options m_options;
  RakPeerInterface* m_peer;
  // Index 0 serves requests 105 and 107, index 1 serves 113 and 115.
  Table m_tables[2];
  std::deque<Pending> m_pending;
  // Guards m_commands alone; the other members have no lock and must stay off the reader thread.
  std::mutex m_mutex;
  std::deque<std::string> m_commands;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Consumes the option's value by advancing i, so the loop does not take it for an option.
    // After the last argument it returns an empty string and leaves i alone.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--port")
      options.port = static_cast<unsigned short>(std::atoi(next()));
    else if (arg == "--password")
      options.password = next();
    else if (arg == "--max-incoming")
      options.maxIncoming = static_cast<unsigned short>(std::atoi(next()));
    else if (arg == "--version")
      options.version = static_cast<uint32_t>(std::strtoul(next(), nullptr, 10));
    else if (arg == "--drop")
      options.drop = true;
    else if (arg == "--delay-ms")
      options.delayMs = std::atoi(next());
    else if (arg == "--insecure")
      options.secure = false;
    else {
      std::fprintf(stderr, "rank_test_server: unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  Server server(options);
  if (!server.Start()) {
    std::fprintf(stderr, "rank_test_server: cannot listen on port %u\n", options.port);
    return 1;
  }
  server.Run();
  // Ending the process here also keeps server from being destroyed while the detached reader still
  // uses its queue and mutex.
  std::_Exit(0);  // the command reader may still be blocked on stdin
}
