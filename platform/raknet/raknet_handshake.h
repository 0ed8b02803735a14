// The handshake and message frames of one connection, without the network:
// a frame from the other side goes in, what the peer must do comes out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raknet_link.h"

namespace raknet_detail {

// ENet connect data: a magic whose low bit says the side secures its traffic.
constexpr uint32_t kConnectMagic = 0x524B0100u;
constexpr uint32_t kSecureFlag = 1u;

// Disconnect data: why a connection ends (0 is ENet's own: a time-out).
enum Reason : uint32_t {
  REASON_TIMEOUT = 0,
  REASON_CLOSED = 1,
  REASON_FULL = 2,
  REASON_PASSWORD = 3,
  REASON_SECURITY = 4,
  REASON_PROTOCOL = 5
};

struct FrameStep {
  enum Outcome { STAY, OPENED, REFUSED, DROPPED };
  Outcome outcome = STAY;
  uint32_t reason = 0;                              // REFUSED: the reason the other side will report
  unsigned char notice = 0;                         // OPENED, DROPPED: the notice to hand out (0: none)
  std::vector<std::vector<unsigned char>> replies;  // to send back on channel 0, in order, first
  std::vector<unsigned char> message;               // an application message, after the notice
};

// Why an incoming connection with this connect data is refused; 0 when it
// speaks our protocol with the same security setting.
uint32_t ConnectRefusal(uint32_t connectData, bool secure);
// The first frame of our own attempt once ENet has connected: our public key
// when secured, otherwise the password.
std::vector<unsigned char> FirstFrame(Link& link);
// One frame from the other side. The link's state moves on (LINK_OPEN when
// opened, LINK_CLOSING when refused); a dropped link is the caller's to delete.
FrameStep TakeFrame(Link& link, const unsigned char* frame, size_t length,
                    const std::vector<unsigned char>& incomingPassword);

}  // namespace raknet_detail
