// Peer creation, and the network libraries' process-wide set-up at load time.
#include "RakNetworkFactory.h"

#include <enet/enet.h>
#include <sodium.h>

#include "RakPeer.h"

namespace {
// Sockets and the crypto library are ready before the first peer is made,
// also when this code is loaded as part of a shared library.
__attribute__((constructor)) void StartNetworking() {
  enet_initialize();
  // Startup checks it again and fails when the library cannot start.
  if (sodium_init() < 0) return;
}
__attribute__((destructor)) void StopNetworking() { enet_deinitialize(); }
}  // namespace

RakPeerInterface* RakNetworkFactory::GetRakPeerInterface() { return new raknet_detail::RakPeer; }

void RakNetworkFactory::DestroyRakPeerInterface(RakPeerInterface* peer) { delete peer; }
