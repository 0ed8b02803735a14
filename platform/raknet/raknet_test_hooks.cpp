// The peer's test hook: datagram loss on receipt.
#include "RakPeer.h"

#include "platform_test_hooks.h"

void RakPeerTestSetLossShare(RakPeerInterface* peer, float share) {
  static_cast<raknet_detail::RakPeer*>(peer)->SetLossShare(share);
}
