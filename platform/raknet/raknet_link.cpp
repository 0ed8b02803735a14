// Sealing and opening of frames on a secured link: ChaCha20-Poly1305 with a
// per-direction key from an X25519 key exchange and a counter nonce, and a
// 64-entry replay window as the channels may reorder frames between them.
#include "raknet_link.h"

#include <cstring>

namespace raknet_detail {

namespace {
constexpr size_t kCounterBytes = 8;
constexpr size_t kTagBytes = crypto_aead_chacha20poly1305_ietf_ABYTES;
constexpr uint64_t kReplayWindow = 64;

// The counter fills the first 8 of the 12 nonce bytes, lowest byte first, and the rest stay zero:
// 258 gives 2, 1, 0 and so on.
void MakeNonce(uint64_t counter, unsigned char nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES]) {
  std::memset(nonce, 0, crypto_aead_chacha20poly1305_ietf_NPUBBYTES);
  for (size_t i = 0; i < kCounterBytes; ++i) nonce[i] = static_cast<unsigned char>(counter >> (8 * i));
}

void PutCounter(unsigned char* out, uint64_t counter) {
  for (size_t i = 0; i < kCounterBytes; ++i) out[i] = static_cast<unsigned char>(counter >> (8 * i));
}

uint64_t GetCounter(const unsigned char* in) {
  uint64_t counter = 0;
  for (size_t i = 0; i < kCounterBytes; ++i) counter |= static_cast<uint64_t>(in[i]) << (8 * i);
  return counter;
}

// With highestReceived at 100, counter 97 has age 3 and is looked up in bit 3. Counter 37 has age
// 63, the oldest that can still pass; 36 is refused unseen.
bool AlreadySeen(const Link& link, uint64_t counter) {
  if (counter > link.highestReceived) return false;
  const uint64_t age = link.highestReceived - counter;
  if (age >= kReplayWindow) return true;  // too old to tell: refuse
  return (link.receivedMask >> age) & 1u;
}

// Call only after AlreadySeen returned false, which keeps the else branch's shift below 64. Going
// from 100 to 103 moves the mask up by 3, so 100 is now bit 3 and 103 takes bit 0. A jump of 64 or
// more clears the mask, as shifting a 64-bit value that far is undefined.
void MarkSeen(Link& link, uint64_t counter) {
  if (counter > link.highestReceived) {
    const uint64_t shift = counter - link.highestReceived;
    link.receivedMask = shift >= kReplayWindow ? 0 : link.receivedMask << shift;
    link.receivedMask |= 1u;
    link.highestReceived = counter;
  } else {
    link.receivedMask |= uint64_t(1) << (link.highestReceived - counter);
  }
}
}  // namespace

Link::Link() {
  sodium_memzero(publicKey, sizeof publicKey);
  sodium_memzero(secretKey, sizeof secretKey);
  sodium_memzero(rxKey, sizeof rxKey);
  sodium_memzero(txKey, sizeof txKey);
}

Link::~Link() {
  sodium_memzero(secretKey, sizeof secretKey);
  sodium_memzero(rxKey, sizeof rxKey);
  sodium_memzero(txKey, sizeof txKey);
  if (!password.empty()) sodium_memzero(password.data(), password.size());
}

void Link::MakeKeys() { crypto_kx_keypair(publicKey, secretKey); }

// The two ends must take opposite roles, so that one side's txKey equals the other's rxKey; the
// accepting side is the server. The secret key is wiped even on failure, so another derivation
// needs MakeKeys first.
bool Link::DeriveSessionKeys(const unsigned char* remotePublicKey) {
  const int result = incoming ? crypto_kx_server_session_keys(rxKey, txKey, publicKey, secretKey, remotePublicKey)
                              : crypto_kx_client_session_keys(rxKey, txKey, publicKey, secretKey, remotePublicKey);
  sodium_memzero(secretKey, sizeof secretKey);  // no longer needed
  return result == 0;
}

std::vector<unsigned char> SealFrame(Link& link, FrameKind kind, const unsigned char* data, size_t length) {
  std::vector<unsigned char> frame;
  if (!link.secure) {
    frame.reserve(1 + length);
    frame.push_back(kind);
    frame.insert(frame.end(), data, data + length);
    return frame;
  }
  // Incrementing first makes 1 the first counter, which lets OpenFrame reject 0. A counter must
  // never repeat under one txKey, because it is the nonce.
  const uint64_t counter = ++link.sendCounter;
  frame.resize(1 + kCounterBytes + length + kTagBytes);
  frame[0] = kind;
  PutCounter(&frame[1], counter);
  unsigned char nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
  MakeNonce(counter, nonce);
  unsigned long long sealedLength = 0;
  // The kind and counter travel in clear but are authenticated as additional data, so changing
  // either makes decryption fail. A 10-byte message becomes 1 + 8 + 10 + 16 = 35 bytes.
  crypto_aead_chacha20poly1305_ietf_encrypt(&frame[1 + kCounterBytes], &sealedLength, data, length, frame.data(),
                                            1 + kCounterBytes, nullptr, nonce, link.txKey);
  frame.resize(1 + kCounterBytes + sealedLength);
  return frame;
}

bool OpenFrame(Link& link, const unsigned char* frame, size_t length, std::vector<unsigned char>& out) {
  if (length < 1) return false;
  if (!link.secure) {
    out.assign(frame + 1, frame + length);
    return true;
  }
  if (length < 1 + kCounterBytes + kTagBytes) return false;
  const uint64_t counter = GetCounter(frame + 1);
  if (counter == 0 || AlreadySeen(link, counter)) return false;
  unsigned char nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
  MakeNonce(counter, nonce);
  std::vector<unsigned char> plain(length - 1 - kCounterBytes - kTagBytes);
  unsigned long long plainLength = 0;
  if (crypto_aead_chacha20poly1305_ietf_decrypt(plain.data(), &plainLength, nullptr, frame + 1 + kCounterBytes,
                                                length - 1 - kCounterBytes, frame, 1 + kCounterBytes, nonce,
                                                link.rxKey) != 0)
    return false;
  // Marked only once the tag has verified; otherwise a forged frame with a huge counter would push
  // the window forward and shut out genuine frames.
  MarkSeen(link, counter);
  plain.resize(plainLength);
  out.swap(plain);
  return true;
}

}  // namespace raknet_detail
