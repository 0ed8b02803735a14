// Loads the ranking library and connects once; run in a network namespace
// with only loopback to check the offline path. Prints what it saw and exits
// 0 when the connection failed at once and the next Update posted 103.
#include <cstdio>

#include "OrunaRankMgr.h"

int main() {
  OrunaRankMgr* manager = GetOrunaRankMgr();
  manager->Connect();
  const bool failedAtOnce = manager->IsConnectFailed();
  manager->Update();
  eGameEventType type = EVENT_RANK;
  const bool got = manager->GetEvent(&type);
  std::printf("failed-at-once %d event %d\n", failedAtOnce ? 1 : 0, got ? static_cast<int>(type) : 0);
  return failedAtOnce && got && type == EVENT_CONNECT_FAILED ? 0 : 1;
}
