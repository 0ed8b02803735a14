/*
 * Drains a packet list from front to back, handing a copy of each packet to the virtual Fetch,
 * whose ranking version keeps those starting with EVENT_RANK.
 */
#include "CPacketFetch.h"

#include "GameEventType.h"

CPacketFetch::CPacketFetch() : m_source(new CNetPacketList) {}

CPacketFetch::~CPacketFetch() {}

void CPacketFetch::Update() {
  while (!m_source->empty()) {
    CNetPacket packet = m_source->front();
    Fetch(packet);
    m_source->pop_front();
  }
}

CRankPacketFetch::CRankPacketFetch() : m_output(new CNetPacketList) {}

void CRankPacketFetch::Fetch(CNetPacket& packet) {
  packet.SetReadPosition(0);
  uint8_t id = 0;
  packet.ReadByte(&id);
  if (id == EVENT_RANK) m_output->push_back(packet);  // shares the datagram
}
