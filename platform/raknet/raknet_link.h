// One connection of a peer: its handshake state and, when secured, its
// session keys, send counter and replay window.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <sodium.h>

namespace raknet_detail {

// First byte of every datagram payload the peer sends over ENet.
enum FrameKind : uint8_t {
  FRAME_KEY = 1,     // clear: the sender's public key for the key exchange
  FRAME_AUTH = 2,    // the connection password
  FRAME_ACCEPT = 3,  // the server accepted the password
  FRAME_DATA = 4     // an application message
};

enum LinkState {
  LINK_CONNECTING,  // ENet handshake running
  LINK_KEYS,        // waiting for the other side's public key
  LINK_AUTH,        // client: password sent; server: waiting for it
  LINK_OPEN,        // handshake done, application messages flow
  LINK_CLOSING      // being closed; the end is reported to nobody
};

struct Link {
  bool incoming = false;
  bool secure = false;
  LinkState state = LINK_CONNECTING;
  uint32_t deadline = 0;  // enet_time_get() by which the handshake must be done

  unsigned char publicKey[crypto_kx_PUBLICKEYBYTES];
  unsigned char secretKey[crypto_kx_SECRETKEYBYTES];
  unsigned char rxKey[crypto_kx_SESSIONKEYBYTES];
  unsigned char txKey[crypto_kx_SESSIONKEYBYTES];
  uint64_t sendCounter = 0;
  uint64_t highestReceived = 0;  // highest counter accepted, 0 before any
  uint64_t receivedMask = 0;     // bit i: counter highestReceived - i was accepted

  std::vector<unsigned char> password;  // client: what to present

  Link();
  ~Link();  // wipes every key
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Makes this connection's key pair.
  void MakeKeys();
  // Derives the session keys from the other side's public key; false when
  // that key is unusable.
  bool DeriveSessionKeys(const unsigned char* remotePublicKey);
};

// Frame layout: kind, then for a secured link an 8-byte counter, the
// ciphertext and its tag; for a clear one the bytes as they are.
std::vector<unsigned char> SealFrame(Link& link, FrameKind kind, const unsigned char* data, size_t length);
// Checks and decrypts a frame; false (nothing changed) when it is forged,
// tampered with, replayed or too short.
bool OpenFrame(Link& link, const unsigned char* frame, size_t length, std::vector<unsigned char>& out);

}  // namespace raknet_detail
