// The peer behind RakPeerInterface: an ENet host serviced by its own thread,
// a handshake of our own on top (key exchange when secured, then the
// password), and a queue of received messages and notices.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "RakPeerInterface.h"
#include "raknet_link.h"

namespace raknet_detail {

class RakPeer : public RakPeerInterface {
 public:
  RakPeer();
  ~RakPeer() override;

  bool Startup(unsigned short maxConnections, int threadSleepTimer, SocketDescriptor* socketDescriptors,
               unsigned socketDescriptorCount) override;
  bool IsActive() const override;
  void InitializeSecurity(const char* pubKeyE, const char* pubKeyN, const char* privKeyP,
                          const char* privKeyQ) override;
  void SetMaximumIncomingConnections(unsigned short numberAllowed) override;
  unsigned short GetMaximumIncomingConnections() const override;
  void SetIncomingPassword(const char* passwordData, int passwordDataLength) override;
  unsigned short NumberOfConnections() const override;
  bool Connect(const char* host, unsigned short remotePort, const char* passwordData, int passwordDataLength,
               unsigned connectionSocketIndex) override;
  void Shutdown(unsigned int blockDuration, unsigned char orderingChannel) override;
  bool Send(const char* data, const int length, PacketPriority priority, PacketReliability reliability,
            char orderingChannel, SystemAddress systemAddress, bool broadcast) override;
  Packet* Receive() override;
  void DeallocatePacket(Packet* packet) override;
  SystemAddress GetInternalID(const SystemAddress systemAddress) const override;
  void AllowConnectionResponseIPMigration(bool allow) override;

  // The test hook RakPeerTestSetLossShare: drops this share of received datagrams.
  void SetLossShare(float share);

 private:
  void ThreadMain();
  // Everything below runs with hostMutex held.
  void ServiceHost(uint32_t timeoutMs);
  void HandleEvent(const ENetEvent& event);
  // On the accepting side, data is what the remote gave to enet_host_connect. ConnectRefusal
  // expects 0x524B0100 from an unsecured side and 0x524B0101 from a secured one.
  void HandleConnect(ENetPeer* peer, uint32_t data);
  // A FrameStep from TakeFrame is ordered: replies go out first, then the notice, then the
  // message. A data frame that overtakes the acceptance yields both a notice and a message.
  void HandleFrame(ENetPeer* peer, Link& link, const unsigned char* frame, size_t length);
  void HandleDisconnect(ENetPeer* peer, uint32_t reason);
  void CheckDeadlines();
  void SendFrame(ENetPeer* peer, const std::vector<unsigned char>& frame);
  void Refuse(ENetPeer* peer, Link& link, uint32_t reason);
  void Drop(ENetPeer* peer, unsigned char notice);
  size_t CountLinks(bool incomingOnly) const;
  void PushNotice(const ENetPeer* peer, unsigned char id);
  void PushPacket(const ENetPeer* peer, const unsigned char* data, size_t length);
  void ClearReceived();

  mutable std::mutex m_hostMutex;
  ENetHost* m_host = nullptr;
  std::thread m_thread;
  std::atomic<bool> m_stopping{false};
  std::atomic<int64_t> m_lastPoll{0};  // steady clock ticks of the last call of Receive
  uint32_t m_sleepMs = 0;
  unsigned short m_maxConnections = 0;

  // Settings, kept across restarts.
  bool m_secure = false;
  unsigned short m_maxIncoming = 0;
  // TakeFrame compares length, then bytes, so an empty password here admits only a remote that
  // presents an empty one.
  std::vector<unsigned char> m_incomingPassword;
  float m_lossShare = 0.0f;

  std::mutex m_queueMutex;
  // Owning raw pointers: clearing the deque alone frees no Packet.
  std::deque<Packet*> m_received;
};

}  // namespace raknet_detail
