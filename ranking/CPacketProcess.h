// The process stage: handles at most one packet of its source list per
// Update. The ranking process parses one ranking message and posts one event
// record per answer it holds on the event queue.
#pragma once
#include "CPacketFetch.h"

class ScoreAcceptStruct;
class TopScoreAcceptStruct;
class VersionAcceptStruct;
class TimeAcceptStruct;

class CPacketProcess {
 public:
  CPacketProcess();
  virtual ~CPacketProcess();
  virtual bool HasPacket() const { return !m_source->empty(); }
  virtual bool Process(CNetPacket& packet) { return false; }

  // Takes the oldest packet off the source list and processes it; false when
  // there is none.
  bool Update();

  const CNetPacketListPtr& GetSource() const { return m_source; }
  void SetSource(const CNetPacketListPtr& source) { m_source = source; }

 protected:
  CNetPacketListPtr m_source;
};

class CRankPacketProcess : public CPacketProcess {
 public:
  // Parses the message and posts its answers in order; always true.
  bool Process(CNetPacket& packet) override;

 private:
  static void PostScoreAccept(const ScoreAcceptStruct& answer);
  static void PostNewScoreAccept(const ScoreAcceptStruct& answer);
  static void PostTopScoreAccept(const TopScoreAcceptStruct& answer);
  static void PostNewTopScoreAccept(const TopScoreAcceptStruct& answer);
  static void PostVersionAccept(const VersionAcceptStruct& answer);
  static void PostTimeAccept(const TimeAcceptStruct& answer);
};
