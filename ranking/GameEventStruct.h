// The ranking messages: a root RankEventStruct whose children are requests
// or answers, written into and read from a CNetPacket. On the wire a node is
// its type as one byte and then its payload; containers carry a 32-bit child
// count and their children; strings are UTF-16LE with a zero unit.
#pragma once
#include <cstdint>
#include <string>

#include "CNetPacket.h"
#include "CNodeList.h"
#include "GameEventType.h"

class GameEventStruct : public qor::CNodeList<GameEventStruct> {
 public:
  explicit GameEventStruct(uint32_t type) : m_type(type) {}
  // Leaves the parent while this is still a GameEventStruct, so the node
  // base never has to name the derived object while it is being destroyed.
  ~GameEventStruct() override { Detach(); }

  uint32_t GetType() const { return m_type; }
  uint32_t GetChildCount() const;

  // Appends the type byte; derived structs add their payload.
  virtual void Write(CNetPacket& packet);
  // Reads the payload behind the type byte, which the caller has consumed.
  virtual void Read(CNetPacket& packet) {}

  // A new struct for a child type byte (105 to 116), or null.
  static GameEventStruct* Create(uint8_t type);

 protected:
  // Type byte, child count, then each child.
  void WriteContainer(CNetPacket& packet);

 private:
  uint32_t m_type;
};

class RankEventStruct : public GameEventStruct {
 public:
  RankEventStruct() : GameEventStruct(EVENT_RANK) {}
  void Write(CNetPacket& packet) override { WriteContainer(packet); }
  // Builds a child for each known type byte; other bytes count as a child but
  // build nothing. Stops at the first read past the end of the message.
  void Read(CNetPacket& packet) override;
};

// Score request (105) and new score request (113).
class ScoreRequestStruct : public GameEventStruct {
 public:
  ScoreRequestStruct() : GameEventStruct(EVENT_SCORE_REQUEST) {}
  void Write(CNetPacket& packet) override;
  void Read(CNetPacket& packet) override;

  std::u16string name;
  uint32_t score = 0;

 protected:
  explicit ScoreRequestStruct(uint32_t type) : GameEventStruct(type) {}
};

class NewScoreRequestStruct : public ScoreRequestStruct {
 public:
  NewScoreRequestStruct() : ScoreRequestStruct(EVENT_NEW_SCORE_REQUEST) {}
};

// A player's entry: score answer (106), new score answer (114), and the
// entries of the top lists.
class ScoreAcceptStruct : public GameEventStruct {
 public:
  ScoreAcceptStruct() : GameEventStruct(EVENT_SCORE_ACCEPT) {}
  void Write(CNetPacket& packet) override;
  void Read(CNetPacket& packet) override;

  std::u16string name;
  uint32_t score = 0;
  uint32_t value = 0;
  bool flag = false;

 protected:
  explicit ScoreAcceptStruct(uint32_t type) : GameEventStruct(type) {}
};

class NewScoreAcceptStruct : public ScoreAcceptStruct {
 public:
  NewScoreAcceptStruct() : ScoreAcceptStruct(EVENT_NEW_SCORE_ACCEPT) {}
};

// Top list (108, entries of type 106) and new top list (116, entries 114).
class TopScoreAcceptStruct : public GameEventStruct {
 public:
  TopScoreAcceptStruct() : GameEventStruct(EVENT_TOP_SCORE_ACCEPT), m_entryType(EVENT_SCORE_ACCEPT) {}
  void Write(CNetPacket& packet) override { WriteContainer(packet); }
  // Builds an entry for each byte equal to the entry type and skips others.
  void Read(CNetPacket& packet) override;

 protected:
  TopScoreAcceptStruct(uint32_t type, uint8_t entryType) : GameEventStruct(type), m_entryType(entryType) {}

 private:
  uint8_t m_entryType;
};

class NewTopScoreAcceptStruct : public TopScoreAcceptStruct {
 public:
  NewTopScoreAcceptStruct() : TopScoreAcceptStruct(EVENT_NEW_TOP_SCORE_ACCEPT, EVENT_NEW_SCORE_ACCEPT) {}
};

class VersionAcceptStruct : public GameEventStruct {
 public:
  VersionAcceptStruct() : GameEventStruct(EVENT_VERSION_ACCEPT) {}
  void Write(CNetPacket& packet) override;
  void Read(CNetPacket& packet) override;

  uint32_t version = 0;
};

class TimeAcceptStruct : public GameEventStruct {
 public:
  static const int kValueCount = 6;

  TimeAcceptStruct() : GameEventStruct(EVENT_TIME_ACCEPT) {}
  void Write(CNetPacket& packet) override;
  void Read(CNetPacket& packet) override;

  uint16_t values[kValueCount] = {0, 0, 0, 0, 0, 0};
};

// Requests without payload: the type byte only.
class TopScoreRequestStruct : public GameEventStruct {
 public:
  TopScoreRequestStruct() : GameEventStruct(EVENT_TOP_SCORE_REQUEST) {}
};

class NewTopScoreRequestStruct : public GameEventStruct {
 public:
  NewTopScoreRequestStruct() : GameEventStruct(EVENT_NEW_TOP_SCORE_REQUEST) {}
};

class VersionRequestStruct : public GameEventStruct {
 public:
  VersionRequestStruct() : GameEventStruct(EVENT_VERSION_REQUEST) {}
};

class TimeRequestStruct : public GameEventStruct {
 public:
  TimeRequestStruct() : GameEventStruct(EVENT_TIME_REQUEST) {}
};
