// Creates and destroys peers.
#pragma once
#include "RakPeerInterface.h"

class RakNetworkFactory {
 public:
  static RakPeerInterface* GetRakPeerInterface();
  // Shuts the peer down (without waiting) if it is still started, then frees it.
  static void DestroyRakPeerInterface(RakPeerInterface* peer);
};
