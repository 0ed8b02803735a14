// A UDP peer: connects to remote systems or accepts them, carries messages
// reliably or not on ordering channels, and reports connection changes as
// one-byte notices (MessageIdentifiers.h) among the received messages.
// A started peer runs its own network thread; every call is safe from any
// thread.
#pragma once
#include "PacketPriority.h"
#include "RakNetTypes.h"

// The largest message Send takes and a peer accepts; a remote system that
// sends a larger one loses its connection. Ranking messages are far smaller.
inline constexpr unsigned int kMaxMessageBytes = 256 * 1024;

class RakPeerInterface {
 public:
  virtual ~RakPeerInterface() {}

  // Binds the socket and starts the network thread, which waits at most
  // threadSleepTimer ms for traffic between two cycles. maxConnections bounds
  // incoming and outgoing connections together. False when already started,
  // on bad arguments or when the socket cannot be bound.
  virtual bool Startup(unsigned short maxConnections, int threadSleepTimer, SocketDescriptor* socketDescriptors,
                       unsigned socketDescriptorCount) = 0;
  virtual bool IsActive() const = 0;

  // Secures every later connection: a key exchange with keys made at run
  // time when the connection opens, then every message encrypted and
  // authenticated. Both sides must call it; a secured peer refuses
  // connections with one that is not (ID_RSA_PUBLIC_KEY_MISMATCH). Given
  // keys are not supported: any arguments mean run-time keys.
  virtual void InitializeSecurity(const char* pubKeyE, const char* pubKeyN, const char* privKeyP,
                                  const char* privKeyQ) = 0;

  // How many remote systems may connect to us (0, the default, refuses all).
  virtual void SetMaximumIncomingConnections(unsigned short numberAllowed) = 0;
  virtual unsigned short GetMaximumIncomingConnections() const = 0;
  // The password incoming connections must present (at most 255 bytes).
  virtual void SetIncomingPassword(const char* passwordData, int passwordDataLength) = 0;
  // Connections that have completed their handshake.
  virtual unsigned short NumberOfConnections() const = 0;

  // Starts a connection attempt; the outcome arrives later as a notice
  // (accepted, attempt failed, full, invalid password). False when not
  // started, the host does not resolve, no connection slot is free or we are
  // already connected or connecting to that system.
  virtual bool Connect(const char* host, unsigned short remotePort, const char* passwordData, int passwordDataLength,
                       unsigned connectionSocketIndex = 0) = 0;

  // Closes every connection, telling the remote systems and waiting at most
  // blockDuration ms for them to hear it, then stops the thread and frees the
  // socket. Messages not yet received are discarded. Safe when not started.
  virtual void Shutdown(unsigned int blockDuration, unsigned char orderingChannel = 0) = 0;

  // Sends to systemAddress, or with broadcast to every connected system except
  // systemAddress. orderingChannel is 0 to 31. False on empty or too long
  // data, a bad channel, when not started, or when the one target is not
  // connected.
  virtual bool Send(const char* data, const int length, PacketPriority priority, PacketReliability reliability,
                    char orderingChannel, SystemAddress systemAddress, bool broadcast) = 0;

  // The oldest received message or notice, or 0; hand it back with
  // DeallocatePacket.
  virtual Packet* Receive() = 0;
  virtual void DeallocatePacket(Packet* packet) = 0;

  // Our own bound address (0.0.0.0 when bound to every address) and port.
  virtual SystemAddress GetInternalID(const SystemAddress systemAddress = UNASSIGNED_SYSTEM_ADDRESS) const = 0;

  // A connection answer is only ever accepted from the address the request
  // went to; allowing migration is not supported and the call only records it.
  virtual void AllowConnectionResponseIPMigration(bool allow) = 0;
};
