// libFuzzer entry over the process stage: any bytes as a received ranking
// message are parsed and posted without reading or writing out of bounds,
// and every record they post reads back to its end.
#include <cstdint>
#include <cstdlib>

#include "CEventMgr.h"
#include "CPacketProcess.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  CNetPacket packet;
  if (size > 0 && !packet.Set(bytes, static_cast<int32_t>(size))) std::abort();
  CRankPacketProcess process;
  process.GetSource()->push_back(packet);
  if (!process.Update()) std::abort();
  CEventData record;
  while (qor::GetEventMgr()->PopEvent(record)) {
    record.SetReadPosition(0);
    const uint32_t type = record.ReadInt();
    if (type < 106 || type > 116 || type % 2 != 0) std::abort();  // only answers are posted
    while (record.IsSuccessRead()) record.ReadWString();
  }
  return 0;
}
