// The fetch stage: takes every packet of its source list in turn. The
// ranking fetch keeps the ranking messages (first byte 101) in its output
// list and drops everything else, the peer's notices among them.
#pragma once
#include <list>

#include <boost/shared_ptr.hpp>

#include "CNetPacket.h"

typedef std::list<CNetPacket> CNetPacketList;
typedef boost::shared_ptr<CNetPacketList> CNetPacketListPtr;

class CPacketFetch {
 public:
  CPacketFetch();
  virtual ~CPacketFetch();
  virtual void Fetch(CNetPacket& packet) {}

  // Runs Fetch on every packet of the source list, emptying it.
  void Update();

  const CNetPacketListPtr& GetSource() const { return m_source; }
  void SetSource(const CNetPacketListPtr& source) { m_source = source; }

 protected:
  CNetPacketListPtr m_source;
};

class CRankPacketFetch : public CPacketFetch {
 public:
  CRankPacketFetch();
  void Fetch(CNetPacket& packet) override;

  const CNetPacketListPtr& GetOutput() const { return m_output; }

 private:
  CNetPacketListPtr m_output;
};
