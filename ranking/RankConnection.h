// The ranking client's one network object: owns the peer, starts and
// restarts it, connects it to the ranking server, drains received packets
// into the incoming list while it follows the connection's notices, and owns
// the fetch and process stages that turn that list into events.
#pragma once
#include <cstdint>
#include <string>

#include <RakNetTypes.h>

#include "CPacketFetch.h"
#include "CPacketProcess.h"

class RakPeerInterface;

class RankConnection {
 public:
  static RankConnection* GetInstance();
  ~RankConnection();
  RankConnection(const RankConnection&) = delete;
  RankConnection& operator=(const RankConnection&) = delete;

  // Stops the peer if started, starts it again and rebinds the stage lists.
  void Restart();
  // Connects to the server the settings name; the result is dropped.
  void ConnectServer();
  // True when the peer took the attempt; false without a network or when the
  // peer refuses it at once, and connect failed is then set.
  bool Connect(const std::u16string& host, const std::u16string& password);
  // Takes every received packet off the peer into the incoming list.
  void Receive();
  // Shuts the peer down when started and clears every flag.
  void Stop();

  RakPeerInterface* GetPeer() const { return m_peer; }
  bool IsConnected() const { return m_connected; }
  bool IsConnectFailed() const { return m_connectFailed; }
  bool IsStarted() const { return m_started; }
  CRankPacketFetch& GetFetch() { return m_fetch; }
  CRankPacketProcess& GetProcess() { return m_process; }

 private:
  RankConnection();
  void QueuePacket();

  static RankConnection* ms_instance;

  RakPeerInterface* m_peer;
  Packet* m_packet;
  uint8_t m_lastMessage;
  SystemAddress m_sender;
  CNetPacketListPtr m_incoming;
  bool m_connected;
  bool m_connectFailed;
  bool m_alreadyConnected;
  CRankPacketFetch m_fetch;
  CRankPacketProcess m_process;
  bool m_started;
  unsigned short m_port;
};
