/*
 * Runs one network peer as a client of the ranking server and tracks the state of its connection.
 * Restart starts the peer and chains the lists, so that packets go from the incoming list through
 * the fetch stage to the process stage. Connect clears the old outcome, and Receive later sets the
 * new one from the notices the peer delivers. Connect needs a started peer, and the outcome stays
 * unknown until Receive is called.
 */
#include "RankConnection.h"

#include <MessageIdentifiers.h>
#include <RakNetworkFactory.h>
#include <RakPeerInterface.h>
#include <wininet.h>

#include "RankSettings.h"
#include "StringConvert.h"

namespace {
const unsigned short kMaxConnections = 1;
const int kThreadSleepMs = 30;
// Upper bound on how long a shutdown may block while the peer sends what is still queued, such as
// the disconnect notice.
const unsigned int kShutdownBlockMs = 300;
}  // namespace

RankConnection* RankConnection::ms_instance = nullptr;

RankConnection* RankConnection::GetInstance() {
  static RankConnection instance;
  return &instance;
}

RankConnection::RankConnection()
    : m_peer(nullptr),
      m_packet(nullptr),
      m_lastMessage(255),
      m_sender(UNASSIGNED_SYSTEM_ADDRESS),
      m_connected(false),
      m_connectFailed(false),
      m_alreadyConnected(false),
      m_started(false),
      m_port(0) {
  m_peer = RakNetworkFactory::GetRakPeerInterface();
  m_peer->InitializeSecurity(0, 0, 0, 0);
  // Must exist before Restart, which hands this list to the fetch stage.
  m_incoming.reset(new CNetPacketList);
  Restart();
  ms_instance = this;
}

RankConnection::~RankConnection() {
  Stop();
  m_peer->Shutdown(kShutdownBlockMs, 0);
  RakNetworkFactory::DestroyRakPeerInterface(m_peer);
  m_peer = nullptr;
  ms_instance = nullptr;
}

void RankConnection::Restart() {
  Stop();
  // Local port 0 lets the system pick a free port, as a client needs no fixed one.
  SocketDescriptor descriptor(0, "");
  m_peer->Startup(kMaxConnections, kThreadSleepMs, &descriptor, 1);  // a failed start shows as no connection
  m_peer->AllowConnectionResponseIPMigration(false);
  m_connectFailed = false;
  m_fetch.SetSource(m_incoming);
  m_process.SetSource(m_fetch.GetOutput());
  m_started = true;
}

void RankConnection::Stop() {
  if (!m_started) return;
  m_peer->Shutdown(kShutdownBlockMs, 0);
  m_connected = false;
  m_connectFailed = false;
  m_alreadyConnected = false;
  m_started = false;
}

void RankConnection::ConnectServer() {
  const RankSettings settings = LoadRankSettings();
  // Stored before Connect, which takes host and password as arguments but reads the port from the
  // member.
  m_port = settings.port;
  Connect(settings.host, settings.password);
}

bool RankConnection::Connect(const std::u16string& host, const std::u16string& password) {
  m_connected = false;
  m_connectFailed = false;
  m_alreadyConnected = false;
  DWORD flags = 0;
  if (!InternetGetConnectedState(&flags, 0)) {
    m_connectFailed = true;
    return false;
  }
  const std::string ansiHost = ToNarrowString(host);
  const std::string ansiPassword = ToNarrowString(password);
  if (!m_peer->Connect(ansiHost.c_str(), m_port, ansiPassword.c_str(), static_cast<int>(ansiPassword.size()), 0)) {
    // Refused at once (a host that does not resolve, a peer not started):
    // reported like any failed attempt, or the game would wait for ever.
    m_connectFailed = true;
    return false;
  }
  return true;
}

void RankConnection::Receive() {
  while ((m_packet = m_peer->Receive()) != nullptr) {
    m_sender = m_packet->systemAddress;
    // The first byte names the message; an empty packet counts as 255, so data is not read past
    // its end.
    m_lastMessage = m_packet->length > 0 ? m_packet->data[0] : 255;
    switch (m_lastMessage) {
      case ID_CONNECTION_REQUEST_ACCEPTED:
        m_connected = true;
        break;
      case ID_CONNECTION_ATTEMPT_FAILED:
        m_connectFailed = true;
        break;
      case ID_ALREADY_CONNECTED:
        m_alreadyConnected = true;
        break;
      case ID_NO_FREE_INCOMING_CONNECTIONS:
      case ID_RSA_PUBLIC_KEY_MISMATCH:
      case ID_INVALID_PASSWORD:
        m_connectFailed = true;
        break;
      case ID_DISCONNECTION_NOTIFICATION:
      case ID_CONNECTION_LOST:
      case ID_CONNECTION_BANNED:
        // Leaves the failed flag alone, so losing an established connection is not reported as a
        // failed attempt.
        m_connected = false;
        break;
      default:
        break;
    }
    // Notices are queued too, not only ranking messages. This must come before the deallocation,
    // because QueuePacket reads m_packet.
    QueuePacket();
    m_peer->DeallocatePacket(m_packet);
    m_packet = nullptr;
  }
}

void RankConnection::QueuePacket() {
  CNetPacket packet;
  packet.Set(m_packet->data, static_cast<int32_t>(m_packet->length));
  packet.SetSender(m_sender);
  m_incoming->push_back(packet);
}
