// libFuzzer entry over what a remote host sends our peer on a connection:
// the clear handshake frames, and the sealed frame layer once the keys are
// in place. The target plays the remote side with a fixed key pair, so the
// fuzzer can both send raw bytes and have well-sealed frames of its choice
// reach the checks behind the decryption.
//
// Input: a flags byte (bit 0: secured, bit 1: our side accepted the
// connection, bit 2: ENet's connect data follows in 4 bytes, else the right
// one is taken), the password length and bytes, then records of an op byte,
// a length byte and that many bytes. Ops (low two bits): 0 a raw frame;
// 1 a frame sealed by the remote side (first byte its kind, the rest its
// body; the op's upper bits skip counter values); 2 the remote side's
// public key; 3 the last sealed frame once more (a replay, which must not
// count twice).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sodium.h>

#include "MessageIdentifiers.h"
#include "raknet_handshake.h"

using namespace raknet_detail;

namespace {

using Bytes = std::vector<unsigned char>;

void FixedKeys(Link& link) {
  unsigned char seed[crypto_kx_SEEDBYTES];
  for (size_t i = 0; i < sizeof seed; ++i) seed[i] = static_cast<unsigned char>(0x40 + i);
  crypto_kx_seed_keypair(link.publicKey, link.secretKey, seed);
}

struct Session {
  Link ours, remote;
  Bytes password;
  bool remoteHasKeys = false;     // the remote side derived keys from our public key
  bool oursHasRemoteKey = false;  // ours derived keys from the remote side's real key
  bool over = false;
  Bytes lastSealed, lastBody;
  bool lastAccepted = false;

  // Our frames go to the remote side, which must be able to read what a
  // sealed link sends once both sides hold matching keys.
  void Deliver(const Bytes& frame) {
    if (frame.empty() || frame[0] < FRAME_KEY || frame[0] > FRAME_DATA) std::abort();
    if (frame[0] == FRAME_KEY) {
      if (!ours.secure || frame.size() != 1 + crypto_kx_PUBLICKEYBYTES) std::abort();
      FixedKeys(remote);
      remoteHasKeys = remote.DeriveSessionKeys(&frame[1]);
      return;
    }
    Bytes body;
    const bool opened = OpenFrame(remote, frame.data(), frame.size(), body);
    if (ours.secure && remoteHasKeys && oursHasRemoteKey && !opened) std::abort();
  }

  // Returns whether ours took the frame in (it opened the link or handed
  // out a message).
  bool Take(const Bytes& frame, bool sealedByRemote, const Bytes& sealedBody) {
    const LinkState before = ours.state;
    FrameStep step = TakeFrame(ours, frame.data(), frame.size(), password);
    for (const Bytes& reply : step.replies) Deliver(reply);
    const bool forged = ours.secure && !sealedByRemote;
    if (step.outcome == FrameStep::OPENED) {
      if (before == LINK_OPEN || ours.state != LINK_OPEN || forged) std::abort();
      const unsigned char want = ours.incoming ? ID_NEW_INCOMING_CONNECTION : ID_CONNECTION_REQUEST_ACCEPTED;
      if (step.notice != want) std::abort();
      // A server opens only for the right password.
      if (ours.incoming) {
        const Bytes presented = ours.secure ? sealedBody : Bytes(frame.begin() + 1, frame.end());
        if (presented != password) std::abort();
      }
    }
    if (!step.message.empty()) {
      if (ours.state != LINK_OPEN || forged) std::abort();
      const Bytes sent = ours.secure ? sealedBody : Bytes(frame.begin() + 1, frame.end());
      if (step.message != sent) std::abort();
    }
    if (before == LINK_OPEN && ours.state != LINK_OPEN) std::abort();
    if (step.outcome == FrameStep::REFUSED && ours.state != LINK_CLOSING) std::abort();
    over = step.outcome == FrameStep::REFUSED || step.outcome == FrameStep::DROPPED;
    return step.outcome == FrameStep::OPENED || !step.message.empty();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (sodium_init() < 0) std::abort();
  if (size < 2) return 0;
  const uint8_t* end = bytes + size;
  const uint8_t* at = bytes;
  const uint8_t flags = *at++;
  const bool secure = (flags & 1) != 0;
  uint32_t connectData = kConnectMagic | (secure ? kSecureFlag : 0u);
  if (flags & 4) {
    if (end - at < 4) return 0;
    std::memcpy(&connectData, at, 4);
    at += 4;
  }
  if (end - at < 1) return 0;
  const size_t wantedPassword = *at++;
  const size_t passwordLength = std::min(wantedPassword, size_t(end - at));
  Session s;
  s.password.assign(at, at + passwordLength);
  at += passwordLength;

  s.ours.secure = s.remote.secure = secure;
  s.ours.incoming = (flags & 2) != 0;
  s.remote.incoming = !s.ours.incoming;
  FixedKeys(s.remote);
  if (s.ours.incoming) {
    const uint32_t refusal = ConnectRefusal(connectData, secure);
    const bool speaksOurs = connectData == (kConnectMagic | (secure ? kSecureFlag : 0u));
    if ((refusal == 0) != speaksOurs) std::abort();
    if (refusal) return 0;
    // An accepted connection waits for the key or the password.
    s.ours.state = s.ours.secure ? LINK_KEYS : LINK_AUTH;
  } else {
    s.ours.password = s.password;
    s.Deliver(FirstFrame(s.ours));
  }

  while (!s.over && end - at >= 2) {
    const uint8_t op = *at++;
    const size_t wanted = *at++;
    const size_t length = std::min(wanted, size_t(end - at));
    const Bytes payload(at, at + length);
    at += length;
    switch (op & 3) {
      case 0:
        s.Take(payload, false, {});
        break;
      case 1: {
        s.remote.sendCounter += op >> 2;
        const unsigned char kind = payload.empty() ? FRAME_DATA : payload[0];
        const Bytes body(payload.begin() + (payload.empty() ? 0 : 1), payload.end());
        s.lastSealed = SealFrame(s.remote, static_cast<FrameKind>(kind), body.data(), body.size());
        s.lastBody = body;
        s.lastAccepted = s.Take(s.lastSealed, s.remoteHasKeys || !s.ours.secure, body);
        break;
      }
      case 2: {
        Bytes frame(1 + crypto_kx_PUBLICKEYBYTES);
        frame[0] = FRAME_KEY;
        std::memcpy(&frame[1], s.remote.publicKey, crypto_kx_PUBLICKEYBYTES);
        // Ours derives from it only while it waits for a key.
        if (s.ours.state == LINK_KEYS) s.oursHasRemoteKey = true;
        s.Take(frame, false, {});
        break;
      }
      case 3:
        // A sealed frame that was taken in once must not be again; one
        // that came too early may still be.
        if (!s.lastSealed.empty() && s.Take(s.lastSealed, !s.lastAccepted, s.lastBody) && s.ours.secure &&
            s.lastAccepted)
          std::abort();
        break;
    }
  }
  return 0;
}
