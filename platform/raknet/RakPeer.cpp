// The peer's connections, thread and queues. A connection opens on ENet
// channel 0: the ENet handshake (its connect data says whether the side
// secures its traffic), then the frames of raknet_handshake.
#include "RakPeer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <sodium.h>

#include "MessageIdentifiers.h"
#include "raknet_handshake.h"

namespace raknet_detail {

namespace {
constexpr size_t kChannelCount = 32;
// ENet slots beyond the connection limit, so that a full peer can still
// answer "full" instead of staying silent.
constexpr size_t kSparePeers = 4;
constexpr uint32_t kHandshakeTimeoutMs = 4000;  // connect attempt to answer or failure
constexpr uint32_t kLinkTimeoutMinMs = 5000;    // an open connection is lost after 5 to 10 s of silence
constexpr uint32_t kLinkTimeoutMaxMs = 10000;
// ENet doubles a reliable message's resend interval at each resend, without
// bound, and ends the connection once one message has gone unanswered six
// times or once an interval outgrows the time-out above, even while the other
// side acknowledges everything else. The interval is kept under this ceiling
// (or twice the first interval, if that is longer), so that only silence
// ends a connection.
constexpr uint32_t kResendIntervalCeilingMs = 1000;
constexpr size_t kMaxPasswordBytes = 255;
using Clock = std::chrono::steady_clock;
// How long after the caller's last call of Receive the network thread leaves
// the traffic to it; well under ENet's millisecond clock, so that
// acknowledgements go out as promptly as the thread's own wake-up would send
// them.
constexpr std::chrono::microseconds kPollGrace{200};
// Room for a frame's kind, counter and tag around the largest message.
constexpr size_t kFrameOverhead = 1 + 8 + crypto_aead_chacha20poly1305_ietf_ABYTES;

// The test aid's drop share for the host being serviced on this thread.
thread_local float tLossShare = 0.0f;

// ENet calls this for each datagram it receives; returning 1 makes it discard the datagram, 0 lets
// it through. A share of 0.25 drops draws below 250000 out of 1000000.
int ENET_CALLBACK InterceptDatagram(ENetHost*, ENetEvent*) {
  if (tLossShare <= 0.0f) return 0;
  return randombytes_uniform(1000000u) < static_cast<uint32_t>(tLossShare * 1000000.0f) ? 1 : 0;
}

// The signed difference survives the wrap of the 32-bit clock. With now 0xFFFFFFF0 and deadline
// 0x00000010 it is -32, not yet expired, where a plain comparison would say expired.
bool Expired(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) >= 0; }

// The slot's data pointer owns the Link; null means that the slot carries no connection of ours.
Link* LinkOf(const ENetPeer* peer) { return static_cast<Link*>(peer->data); }

// Keeps the resend intervals of the peer's unacknowledged reliable messages
// under the ceiling, and its next resend check no later than the earliest.
void BoundResendIntervals(ENetPeer* peer) {
  ENetList& sent = peer->sentReliableCommands;
  if (enet_list_empty(&sent)) return;
  const uint32_t firstInterval = peer->roundTripTime + 4 * peer->roundTripTimeVariance;
  const uint32_t ceiling = std::max(kResendIntervalCeilingMs, 2 * firstInterval);
  uint32_t next = 0;
  bool any = false;
  for (ENetListIterator it = enet_list_begin(&sent); it != enet_list_end(&sent); it = enet_list_next(it)) {
    ENetOutgoingCommand* command = reinterpret_cast<ENetOutgoingCommand*>(it);
    command->roundTripTimeout = std::min(command->roundTripTimeout, ceiling);
    const uint32_t due = command->sentTime + command->roundTripTimeout;
    if (!any || static_cast<int32_t>(due - next) < 0) next = due;
    any = true;
  }
  if (static_cast<int32_t>(next - peer->nextTimeout) < 0) peer->nextTimeout = next;
}

// The pointer must be cleared because ENet reuses slots and the scans below take any non-null
// value for a live link. A slot without a link is fine.
void DeleteLink(ENetPeer* peer) {
  delete LinkOf(peer);
  peer->data = nullptr;
}
}  // namespace

RakPeer::RakPeer() = default;

// The network thread uses this object's members, so it has to be joined before they are destroyed.
RakPeer::~RakPeer() { Shutdown(0, 0); }

bool RakPeer::Startup(unsigned short maxConnections, int threadSleepTimer, SocketDescriptor* socketDescriptors,
                      unsigned socketDescriptorCount) {
  if (maxConnections == 0 || !socketDescriptors || socketDescriptorCount < 1 || threadSleepTimer < 0) return false;
  if (sodium_init() < 0) return false;
  std::lock_guard<std::mutex> lock(m_hostMutex);
  if (m_host) return false;
  ENetAddress address;
  address.host = ENET_HOST_ANY;
  address.port = socketDescriptors[0].port;
  if (socketDescriptors[0].hostAddress[0] && enet_address_set_host_ip(&address, socketDescriptors[0].hostAddress) != 0)
    return false;
  m_host = enet_host_create(&address, maxConnections + kSparePeers, kChannelCount, 0, 0);
  if (!m_host) return false;
  m_host->intercept = InterceptDatagram;
  m_host->maximumPacketSize = kMaxMessageBytes + kFrameOverhead;
  m_maxConnections = maxConnections;
  m_sleepMs = threadSleepTimer > 0 ? static_cast<uint32_t>(threadSleepTimer) : 1;
  m_stopping = false;
  m_lastPoll = 0;
  m_thread = std::thread(&RakPeer::ThreadMain, this);
  return true;
}

bool RakPeer::IsActive() const {
  std::lock_guard<std::mutex> lock(m_hostMutex);
  return m_host != nullptr;
}

// The key arguments are ignored; only the switch counts. Each link copies it when it is created,
// so call this before Connect: existing links keep the mode they began with.
void RakPeer::InitializeSecurity(const char*, const char*, const char*, const char*) {
  std::lock_guard<std::mutex> lock(m_hostMutex);
  m_secure = true;
}

// Consulted only when a new connection comes in, so lowering the number closes none of the present
// ones.
void RakPeer::SetMaximumIncomingConnections(unsigned short numberAllowed) {
  std::lock_guard<std::mutex> lock(m_hostMutex);
  m_maxIncoming = numberAllowed;
}

unsigned short RakPeer::GetMaximumIncomingConnections() const {
  std::lock_guard<std::mutex> lock(m_hostMutex);
  return m_maxIncoming;
}

// The old password is overwritten before the vector is cleared, since clear alone leaves the bytes
// in memory. Null or a length of 0 or less means no password, and anything past 255 bytes is cut
// off.
void RakPeer::SetIncomingPassword(const char* passwordData, int passwordDataLength) {
  std::lock_guard<std::mutex> lock(m_hostMutex);
  if (!m_incomingPassword.empty()) sodium_memzero(m_incomingPassword.data(), m_incomingPassword.size());
  m_incomingPassword.clear();
  if (passwordData && passwordDataLength > 0) {
    const size_t length = std::min(static_cast<size_t>(passwordDataLength), kMaxPasswordBytes);
    m_incomingPassword.assign(passwordData, passwordData + length);
  }
}

// Counts open links in both directions. Unlike CountLinks it leaves out those still in their
// handshake.
unsigned short RakPeer::NumberOfConnections() const {
  std::lock_guard<std::mutex> lock(m_hostMutex);
  if (!m_host) return 0;
  unsigned short count = 0;
  for (size_t i = 0; i < m_host->peerCount; ++i) {
    const Link* link = LinkOf(&m_host->peers[i]);
    if (link && link->state == LINK_OPEN) ++count;
  }
  return count;
}

// True only means that the attempt has begun. The outcome arrives later through Receive as a
// one-byte notice, after HandleConnect has sent the first frame and HandleFrame has worked through
// the answers.
bool RakPeer::Connect(const char* host, unsigned short remotePort, const char* passwordData, int passwordDataLength,
                      unsigned connectionSocketIndex) {
  if (!host || !host[0] || remotePort == 0 || connectionSocketIndex != 0) return false;
  if (passwordDataLength < 0 || static_cast<size_t>(passwordDataLength) > kMaxPasswordBytes) return false;
  if (passwordDataLength > 0 && !passwordData) return false;
  ENetAddress address;
  // Name resolution may block: done before taking the host.
  if (enet_address_set_host(&address, host) != 0) return false;
  address.port = remotePort;

  std::lock_guard<std::mutex> lock(m_hostMutex);
  if (!m_host) return false;
  // One link per remote address and port; a link that is already closing does not stand in the way
  // of a new attempt.
  for (size_t i = 0; i < m_host->peerCount; ++i) {
    const ENetPeer& peer = m_host->peers[i];
    const Link* link = LinkOf(&peer);
    if (link && link->state != LINK_CLOSING && peer.address.host == address.host && peer.address.port == address.port)
      return false;
  }
  if (CountLinks(false) >= m_maxConnections) return false;
  // The connect data tells the other side that this is our protocol and whether we secure traffic;
  // its HandleConnect checks both with ConnectRefusal.
  ENetPeer* peer = enet_host_connect(m_host, &address, kChannelCount, kConnectMagic | (m_secure ? kSecureFlag : 0u));
  if (!peer) return false;
  Link* link = new Link;
  link->incoming = false;
  link->secure = m_secure;
  // ENet's own timeout below only notices silence. This deadline also ends a handshake whose other
  // side keeps answering without finishing.
  link->deadline = enet_time_get() + kHandshakeTimeoutMs;
  link->password.assign(passwordData, passwordData + passwordDataLength);
  peer->data = link;
  enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, kHandshakeTimeoutMs, kHandshakeTimeoutMs);
  // Sends the connect request now instead of at the network thread's next round.
  enet_host_flush(m_host);
  return true;
}

// The thread is joined before the host mutex is taken, because it needs that mutex to finish its
// round. A second call finds no thread and no host and does nothing more, and Startup may follow.
void RakPeer::Shutdown(unsigned int blockDuration, unsigned char) {
  m_stopping = true;
  if (m_thread.joinable()) m_thread.join();

  std::lock_guard<std::mutex> lock(m_hostMutex);
  if (m_host) {
    bool waiting = false;
    for (size_t i = 0; i < m_host->peerCount; ++i) {
      ENetPeer* peer = &m_host->peers[i];
      Link* link = LinkOf(peer);
      if (!link) continue;
      // A link still connecting has no other side to say goodbye to, and without a block duration
      // nobody waits for an answer, so both are dropped on the spot.
      if (link->state == LINK_CONNECTING || blockDuration == 0) {
        if (link->state != LINK_CONNECTING) enet_peer_disconnect_now(peer, REASON_CLOSED);
        DeleteLink(peer);
        enet_peer_reset(peer);
      } else {
        if (link->state != LINK_CLOSING) enet_peer_disconnect(peer, REASON_CLOSED);
        link->state = LINK_CLOSING;
        waiting = true;
      }
    }
    // Wait for the other sides to confirm, at most blockDuration.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(blockDuration);
    // The share is thread-local and this loop runs on the caller's thread, so it has to be set
    // here too.
    tLossShare = m_lossShare;
    while (waiting) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      ENetEvent event;
      // Nothing happened or the call failed: go round again, where the time left decides.
      if (enet_host_service(m_host, &event, static_cast<uint32_t>(left.count())) <= 0) continue;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      // A newcomer during the shutdown has no Link and is turned away at once.
      if (event.type == ENET_EVENT_TYPE_CONNECT && !LinkOf(event.peer)) enet_peer_reset(event.peer);
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) DeleteLink(event.peer);
      waiting = false;
      for (size_t i = 0; i < m_host->peerCount; ++i) waiting = waiting || LinkOf(&m_host->peers[i]);
    }
    // Links whose side did not confirm in time are freed here; the slots holding their pointers
    // vanish with the host.
    for (size_t i = 0; i < m_host->peerCount; ++i) DeleteLink(&m_host->peers[i]);
    enet_host_destroy(m_host);
    m_host = nullptr;
  }
  ClearReceived();
}

// Refuses empty and oversized messages. Only open links receive data, so a message to an address
// still in its handshake returns false.
bool RakPeer::Send(const char* data, const int length, PacketPriority, PacketReliability reliability,
                   char orderingChannel, SystemAddress systemAddress, bool broadcast) {
  if (!data || length <= 0 || static_cast<size_t>(length) > kMaxMessageBytes) return false;
  if (orderingChannel < 0 || static_cast<size_t>(orderingChannel) >= kChannelCount) return false;
  enet_uint32 flags = 0;
  switch (reliability) {
    case UNRELIABLE:
      // Unsequenced packets may arrive in any order; with no flag at all, ENet instead discards
      // those that arrive after a newer one.
      flags = ENET_PACKET_FLAG_UNSEQUENCED;
      break;
    case UNRELIABLE_SEQUENCED:
      flags = 0;
      break;
    default:
      flags = ENET_PACKET_FLAG_RELIABLE;
      break;  // ENet's reliable delivery is ordered per channel
  }
  std::lock_guard<std::mutex> lock(m_hostMutex);
  if (!m_host) return false;
  bool sent = false;
  for (size_t i = 0; i < m_host->peerCount; ++i) {
    ENetPeer* peer = &m_host->peers[i];
    Link* link = LinkOf(peer);
    if (!link || link->state != LINK_OPEN) continue;
    const bool matches = peer->address.host == systemAddress.binaryAddress && peer->address.port == systemAddress.port;
    // In a broadcast the address names the one to leave out. Broadcast true skips the match and
    // false skips everyone else, so equal values mean skip.
    if (broadcast == matches) continue;
    // The frame is sealed for this one link, so a broadcast builds a packet per recipient rather
    // than sharing one.
    const auto frame = SealFrame(*link, FRAME_DATA, reinterpret_cast<const unsigned char*>(data), length);
    ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), flags);
    const enet_uint8 channel = static_cast<enet_uint8>(orderingChannel);
    // ENet takes over the packet only when the send succeeds; otherwise it is still ours to free.
    if (packet && enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
    sent = true;
  }
  enet_host_flush(m_host);
  return sent || broadcast;
}

Packet* RakPeer::Receive() {
  m_lastPoll.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (!m_received.empty()) {
      Packet* packet = m_received.front();
      m_received.pop_front();
      return packet;
    }
  }
  // Nothing queued: take in what the socket holds now rather than wait for
  // the network thread's next wake-up, unless that thread is at it already.
  std::unique_lock<std::mutex> host(m_hostMutex, std::try_to_lock);
  if (!host.owns_lock() || !m_host) return nullptr;
  ServiceHost(0);
  host.unlock();
  std::lock_guard<std::mutex> lock(m_queueMutex);
  if (m_received.empty()) return nullptr;
  Packet* packet = m_received.front();
  m_received.pop_front();
  return packet;
}

// Mirrors PushPacket, which allocates the data and the packet separately.
void RakPeer::DeallocatePacket(Packet* packet) {
  if (!packet) return;
  delete[] packet->data;
  delete packet;
}

// Asks the socket rather than the descriptor, so a port picked by the system for a requested port
// 0 is reported. The argument is ignored.
SystemAddress RakPeer::GetInternalID(const SystemAddress) const {
  std::lock_guard<std::mutex> lock(m_hostMutex);
  if (!m_host) return UNASSIGNED_SYSTEM_ADDRESS;
  ENetAddress bound;
  if (enet_socket_get_address(m_host->socket, &bound) != 0) return UNASSIGNED_SYSTEM_ADDRESS;
  return SystemAddress{bound.host, bound.port};
}

void RakPeer::AllowConnectionResponseIPMigration(bool) {}

// Clamped to 0 to 1, and picked up at the next ServiceHost.
void RakPeer::SetLossShare(float share) {
  std::lock_guard<std::mutex> lock(m_hostMutex);
  m_lossShare = share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
}

void RakPeer::ThreadMain() {
  ENetSocket socket;
  {
    std::lock_guard<std::mutex> lock(m_hostMutex);
    socket = m_host->socket;
  }
  auto serviced = Clock::now();
  const auto cycle = std::chrono::milliseconds(m_sleepMs);
  while (!m_stopping) {
    const auto now = Clock::now();
    const auto sincePoll = now - Clock::time_point(Clock::duration(m_lastPoll.load(std::memory_order_relaxed)));
    if (sincePoll < kPollGrace) {
      // The caller is polling Receive, which takes in the traffic itself:
      // rather than be woken by every datagram and take the host from that
      // caller, the thread keeps only its cycle, and waits for traffic again
      // once the caller's polls stop.
      if (now - serviced >= cycle) {
        std::lock_guard<std::mutex> lock(m_hostMutex);
        ServiceHost(0);
        serviced = Clock::now();
      }
      std::this_thread::sleep_for(kPollGrace - sincePoll);
      continue;
    }
    // Wait for traffic without the host, so that senders are never held up.
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE | ENET_SOCKET_WAIT_INTERRUPT;
    enet_socket_wait(socket, &condition, m_sleepMs);
    std::lock_guard<std::mutex> lock(m_hostMutex);
    ServiceHost(0);
    serviced = Clock::now();
  }
}

void RakPeer::ServiceHost(uint32_t timeoutMs) {
  tLossShare = m_lossShare;
  ENetEvent event;
  while (enet_host_service(m_host, &event, timeoutMs) > 0) {
    HandleEvent(event);
    timeoutMs = 0;
  }
  for (size_t i = 0; i < m_host->peerCount; ++i) BoundResendIntervals(&m_host->peers[i]);
  CheckDeadlines();
  enet_host_flush(m_host);
}

void RakPeer::HandleEvent(const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      HandleConnect(event.peer, event.data);
      break;
    case ENET_EVENT_TYPE_RECEIVE: {
      // HandleFrame may delete this link, so it is not used again after the call. The packet is
      // ours and is freed in either case.
      Link* link = LinkOf(event.peer);
      if (link && event.channelID < kChannelCount)
        HandleFrame(event.peer, *link, event.packet->data, event.packet->dataLength);
      enet_packet_destroy(event.packet);
      break;
    }
    case ENET_EVENT_TYPE_DISCONNECT:
      HandleDisconnect(event.peer, event.data);
      break;
    default:
      break;
  }
}

// A link already in the slot was put there by Connect; an empty slot means that someone is
// connecting to us.
void RakPeer::HandleConnect(ENetPeer* peer, uint32_t data) {
  Link* link = LinkOf(peer);
  if (link) {  // our own attempt reached the other side
    SendFrame(peer, FirstFrame(*link));
    return;
  }
  link = new Link;
  link->incoming = true;
  link->secure = m_secure;
  link->deadline = enet_time_get() + kHandshakeTimeoutMs;
  link->state = m_secure ? LINK_KEYS : LINK_AUTH;
  peer->data = link;
  if (const uint32_t reason = ConnectRefusal(data, m_secure)) return Refuse(peer, *link, reason);
  // The newcomer is already attached and counts itself, hence greater-than: with a limit of 2 and
  // two links present, the count is 3 and it is refused.
  if (CountLinks(true) > m_maxIncoming || CountLinks(false) > m_maxConnections) return Refuse(peer, *link, REASON_FULL);
}

// TakeFrame decides and this function carries it out: replies first, then the outcome, then any
// message for the game.
void RakPeer::HandleFrame(ENetPeer* peer, Link& link, const unsigned char* frame, size_t length) {
  FrameStep step = TakeFrame(link, frame, length, m_incomingPassword);
  for (const auto& reply : step.replies) SendFrame(peer, reply);
  switch (step.outcome) {
    case FrameStep::OPENED:
      // Replaces the short limits of the handshake with those of an open connection.
      enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, kLinkTimeoutMinMs, kLinkTimeoutMaxMs);
      PushNotice(peer, step.notice);
      break;
    case FrameStep::REFUSED:
      enet_peer_disconnect(peer, step.reason);
      break;
    case FrameStep::DROPPED:
      // Returns at once because Drop has deleted the link.
      return Drop(peer, step.notice);
    case FrameStep::STAY:
      break;
  }
  // Pushed after the notice, so the game hears of a connection before its first message.
  if (!step.message.empty()) PushPacket(peer, step.message.data(), step.message.size());
}

// An open link reports a loss or a goodbye, and our own unfinished attempt reports why it failed.
// Unfinished incoming links and those we are closing end silently, as the game was never told of
// them or a close is already under way.
void RakPeer::HandleDisconnect(ENetPeer* peer, uint32_t reason) {
  Link* link = LinkOf(peer);
  if (!link) return;
  if (link->state == LINK_OPEN) {
    PushNotice(peer, reason == REASON_TIMEOUT ? ID_CONNECTION_LOST : ID_DISCONNECTION_NOTIFICATION);
  } else if (!link->incoming && link->state != LINK_CLOSING) {
    switch (reason) {
      case REASON_FULL:
        PushNotice(peer, ID_NO_FREE_INCOMING_CONNECTIONS);
        break;
      case REASON_PASSWORD:
        PushNotice(peer, ID_INVALID_PASSWORD);
        break;
      case REASON_SECURITY:
        PushNotice(peer, ID_RSA_PUBLIC_KEY_MISMATCH);
        break;
      default:
        PushNotice(peer, ID_CONNECTION_ATTEMPT_FAILED);
        break;
    }
  }
  DeleteLink(peer);
}

// Covers handshakes only: open and closing links are left to ENet's own timeouts.
void RakPeer::CheckDeadlines() {
  const uint32_t now = enet_time_get();
  for (size_t i = 0; i < m_host->peerCount; ++i) {
    ENetPeer* peer = &m_host->peers[i];
    Link* link = LinkOf(peer);
    if (!link || link->state == LINK_OPEN || link->state == LINK_CLOSING || !Expired(now, link->deadline)) continue;
    Drop(peer, link->incoming ? 0 : ID_CONNECTION_ATTEMPT_FAILED);
  }
}

// Handshake frames always go reliably on channel 0, so they arrive in the order sent.
void RakPeer::SendFrame(ENetPeer* peer, const std::vector<unsigned char>& frame) {
  ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE);
  if (packet && enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
}

// Ends a handshake from our side with a reason the other side will report.
void RakPeer::Refuse(ENetPeer* peer, Link& link, uint32_t reason) {
  link.state = LINK_CLOSING;
  enet_peer_disconnect(peer, reason);
}

// Ends a connection at once; notice 0 reports nothing.
void RakPeer::Drop(ENetPeer* peer, unsigned char notice) {
  if (notice) PushNotice(peer, notice);
  // An immediate disconnect raises no ENet event, so HandleDisconnect will not free the link; it
  // has to happen here.
  DeleteLink(peer);
  enet_peer_disconnect_now(peer, REASON_PROTOCOL);
}

// Handshakes in progress count, so simultaneous attempts cannot exceed the limits; closing links
// do not. The caller holds m_hostMutex and has a host.
size_t RakPeer::CountLinks(bool incomingOnly) const {
  size_t count = 0;
  for (size_t i = 0; i < m_host->peerCount; ++i) {
    const Link* link = LinkOf(&m_host->peers[i]);
    if (link && link->state != LINK_CLOSING && (!incomingOnly || link->incoming)) ++count;
  }
  return count;
}

void RakPeer::PushNotice(const ENetPeer* peer, unsigned char id) { PushPacket(peer, &id, 1); }

// Copies the bytes, as the source buffer does not outlive the caller. The system index is the
// slot's position in ENet's array: the fourth slot gives 3. The caller holds m_hostMutex; the
// queue lock covers only the append.
void RakPeer::PushPacket(const ENetPeer* peer, const unsigned char* data, size_t length) {
  Packet* packet = new Packet;
  packet->systemIndex = static_cast<SystemIndex>(peer - m_host->peers);
  packet->systemAddress = SystemAddress{peer->address.host, peer->address.port};
  packet->length = static_cast<unsigned int>(length);
  packet->bitSize = static_cast<BitSize_t>(length * 8);
  packet->data = new unsigned char[length];
  std::memcpy(packet->data, data, length);
  packet->deleteData = true;
  std::lock_guard<std::mutex> lock(m_queueMutex);
  m_received.push_back(packet);
}

// Frees what was never fetched; packets already handed out remain the caller's.
void RakPeer::ClearReceived() {
  std::lock_guard<std::mutex> lock(m_queueMutex);
  for (Packet* packet : m_received) DeallocatePacket(packet);
  m_received.clear();
}

}  // namespace raknet_detail
