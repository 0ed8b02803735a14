// A connection opens in two steps on top of ENet's own handshake: the key
// exchange when secured, then the password, sealed when secured. Only then
// do application messages flow. Frames out of place are dropped.
#include "raknet_handshake.h"

#include <cstring>

#include "MessageIdentifiers.h"

namespace raknet_detail {

namespace {

std::vector<unsigned char> KeyFrame(const Link& link) {
  std::vector<unsigned char> frame(1 + sizeof link.publicKey);
  frame[0] = FRAME_KEY;
  std::memcpy(&frame[1], link.publicKey, sizeof link.publicKey);
  return frame;
}

// The password goes out once, sealed when the link is secured, and is not kept.
std::vector<unsigned char> PasswordFrame(Link& link) {
  std::vector<unsigned char> frame = SealFrame(link, FRAME_AUTH, link.password.data(), link.password.size());
  if (!link.password.empty()) sodium_memzero(link.password.data(), link.password.size());
  link.password.clear();
  link.state = LINK_AUTH;
  return frame;
}

FrameStep Refused(Link& link, uint32_t reason) {
  link.state = LINK_CLOSING;
  FrameStep step;
  step.outcome = FrameStep::REFUSED;
  step.reason = reason;
  return step;
}

void Opened(Link& link, FrameStep& step, unsigned char notice) {
  link.state = LINK_OPEN;
  step.outcome = FrameStep::OPENED;
  step.notice = notice;
}

}  // namespace

uint32_t ConnectRefusal(uint32_t connectData, bool secure) {
  if ((connectData & ~kSecureFlag) != kConnectMagic) return REASON_PROTOCOL;
  if (((connectData & kSecureFlag) != 0) != secure) return REASON_SECURITY;
  return 0;
}

std::vector<unsigned char> FirstFrame(Link& link) {
  if (!link.secure) return PasswordFrame(link);
  link.MakeKeys();
  link.state = LINK_KEYS;
  return KeyFrame(link);
}

FrameStep TakeFrame(Link& link, const unsigned char* frame, size_t length,
                    const std::vector<unsigned char>& incomingPassword) {
  FrameStep step;
  if (length < 1) return step;
  const unsigned char kind = frame[0];
  std::vector<unsigned char> body;

  if (link.state == LINK_KEYS && kind == FRAME_KEY && length == 1 + crypto_kx_PUBLICKEYBYTES) {
    if (link.incoming) {
      link.MakeKeys();
      if (!link.DeriveSessionKeys(frame + 1)) return Refused(link, REASON_PROTOCOL);
      step.replies.push_back(KeyFrame(link));
      link.state = LINK_AUTH;
    } else {
      if (!link.DeriveSessionKeys(frame + 1)) {
        step.outcome = FrameStep::DROPPED;
        step.notice = ID_CONNECTION_ATTEMPT_FAILED;
        return step;
      }
      step.replies.push_back(PasswordFrame(link));
    }
    return step;
  }
  if (link.state == LINK_AUTH && link.incoming && kind == FRAME_AUTH) {
    if (!OpenFrame(link, frame, length, body)) return step;  // forged or damaged: ignored
    const bool match = body.size() == incomingPassword.size() &&
                       (body.empty() || sodium_memcmp(body.data(), incomingPassword.data(), body.size()) == 0);
    sodium_memzero(body.data(), body.size());
    if (!match) return Refused(link, REASON_PASSWORD);
    step.replies.push_back(SealFrame(link, FRAME_ACCEPT, nullptr, 0));
    Opened(link, step, ID_NEW_INCOMING_CONNECTION);
    return step;
  }
  if (link.state == LINK_AUTH && !link.incoming && kind == FRAME_ACCEPT) {
    if (OpenFrame(link, frame, length, body)) Opened(link, step, ID_CONNECTION_REQUEST_ACCEPTED);
    return step;
  }
  if (kind == FRAME_DATA && (link.state == LINK_OPEN || (link.state == LINK_AUTH && !link.incoming))) {
    if (!OpenFrame(link, frame, length, body) || body.empty()) return step;  // a tampered message is dropped
    // The other side sends messages only once it has accepted us; one on
    // another channel may overtake the acceptance itself.
    if (link.state != LINK_OPEN) Opened(link, step, ID_CONNECTION_REQUEST_ACCEPTED);
    step.message.swap(body);
  }
  return step;
}

}  // namespace raknet_detail
