// Loads the ranking library and connects once, as a game would.
//   rank_probe            run in a network namespace with only loopback: exits
//                         0 when the attempt failed at once and the next
//                         Update posted 103
//   rank_probe --stay     connects to the configured server and, once
//                         connected, exits without disconnecting, leaving the
//                         teardown to the library's exit-time destructors
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "OrunaRankMgr.h"

namespace {

int ConnectAndStay(OrunaRankMgr* manager) {
  manager->Connect();
  for (int frame = 0; frame < 500; ++frame) {
    manager->Update();
    eGameEventType type;
    while (manager->GetEvent(&type))
      if (type == EVENT_CONNECTED) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  OrunaRankMgr* manager = GetOrunaRankMgr();
  if (argc > 1 && std::strcmp(argv[1], "--stay") == 0) return ConnectAndStay(manager);
  manager->Connect();
  const bool failedAtOnce = manager->IsConnectFailed();
  manager->Update();
  eGameEventType type = EVENT_RANK;
  const bool got = manager->GetEvent(&type);
  std::printf("failed-at-once %d event %d\n", failedAtOnce ? 1 : 0, got ? static_cast<int>(type) : 0);
  return failedAtOnce && got && type == EVENT_CONNECT_FAILED ? 0 : 1;
}
