// The peer's plain types: addresses, socket descriptors and received packets.
#pragma once
#include <cstring>

typedef unsigned short SystemIndex;
typedef unsigned int BitSize_t;

// An IPv4 address in network byte order and a port in host byte order.
struct SystemAddress {
  unsigned int binaryAddress;
  unsigned short port;

  bool operator==(const SystemAddress& right) const {
    return binaryAddress == right.binaryAddress && port == right.port;
  }
  bool operator!=(const SystemAddress& right) const { return !(*this == right); }
};

// "No particular system": as a send target with broadcast, every connected one.
inline constexpr SystemAddress UNASSIGNED_SYSTEM_ADDRESS = {0xFFFFFFFFu, 0xFFFF};

// Where a started peer binds: port 0 takes any free port, an empty host every
// local address.
struct SocketDescriptor {
  SocketDescriptor() : port(0) { hostAddress[0] = 0; }
  SocketDescriptor(unsigned short localPort, const char* localHost) : port(localPort) {
    hostAddress[0] = 0;
    if (localHost) {
      std::strncpy(hostAddress, localHost, sizeof(hostAddress) - 1);
      hostAddress[sizeof(hostAddress) - 1] = 0;
    }
  }
  unsigned short port;
  char hostAddress[32];
};

// One received message or notice. The first data byte is its identifier: a
// notice from MessageIdentifiers.h or the first byte the sender wrote.
struct Packet {
  SystemIndex systemIndex;
  SystemAddress systemAddress;
  unsigned int length;  // bytes in data
  BitSize_t bitSize;    // length * 8
  unsigned char* data;
  bool deleteData;
};
