// Writing and parsing of the ranking messages. Parsing never rejects a
// message: a short one leaves the fields with the failure values of the
// reads, and the child loops end at the first read past the end, so a count
// read from nothing (0xFFFFFFFF) cannot spin.
#include "GameEventStruct.h"

#include <iterator>

// Computed from the iterators on each call, so there is no separate counter to keep in step with
// added or detached children.
uint32_t GameEventStruct::GetChildCount() const { return static_cast<uint32_t>(std::distance(Begin(), End())); }

void GameEventStruct::Write(CNetPacket& packet) { packet.WriteByte(static_cast<uint8_t>(m_type)); }

void GameEventStruct::WriteContainer(CNetPacket& packet) {
  // The qualified call writes just the type byte. A plain Write would dispatch to the container's
  // override, which calls WriteContainer again without end.
  GameEventStruct::Write(packet);
  // A root holding one version request becomes byte 101, the 32-bit count 1, then byte 109: six
  // bytes in all.
  packet.WriteInt(GetChildCount());
  for (auto it = Begin(); it != End(); ++it) (*it)->Write(packet);
}

// The caller takes over the new struct and must add it to a parent or release it. EVENT_RANK has
// no case, so a root cannot be nested inside another message.
GameEventStruct* GameEventStruct::Create(uint8_t type) {
  switch (type) {
    case EVENT_SCORE_REQUEST:
      return new ScoreRequestStruct;
    case EVENT_SCORE_ACCEPT:
      return new ScoreAcceptStruct;
    case EVENT_TOP_SCORE_REQUEST:
      return new TopScoreRequestStruct;
    case EVENT_TOP_SCORE_ACCEPT:
      return new TopScoreAcceptStruct;
    case EVENT_VERSION_REQUEST:
      return new VersionRequestStruct;
    case EVENT_VERSION_ACCEPT:
      return new VersionAcceptStruct;
    case EVENT_TIME_REQUEST:
      return new TimeRequestStruct;
    case EVENT_TIME_ACCEPT:
      return new TimeAcceptStruct;
    case EVENT_NEW_SCORE_REQUEST:
      return new NewScoreRequestStruct;
    case EVENT_NEW_SCORE_ACCEPT:
      return new NewScoreAcceptStruct;
    case EVENT_NEW_TOP_SCORE_REQUEST:
      return new NewTopScoreRequestStruct;
    case EVENT_NEW_TOP_SCORE_ACCEPT:
      return new NewTopScoreAcceptStruct;
    default:
      return nullptr;
  }
}

void RankEventStruct::Read(CNetPacket& packet) {
  uint32_t count = 0;
  if (!packet.ReadInt(&count)) return;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t type = 0;
    if (!packet.ReadByte(&type)) return;
    GameEventStruct* child = Create(type);
    if (!child) continue;  // unknown bytes count as a child and build nothing
    // Added before its payload is read, so a child cut short by the end of the message still stays
    // in the tree and, if it is an answer, is still posted.
    AddChild(child);
    child->Read(packet);
  }
}

void ScoreRequestStruct::Write(CNetPacket& packet) {
  GameEventStruct::Write(packet);
  packet.WriteWString(name);
  packet.WriteInt(score);
}

void ScoreRequestStruct::Read(CNetPacket& packet) {
  // Reads must follow the order in Write, as the fields carry no tags or lengths of their own.
  packet.ReadWString(&name);
  packet.ReadInt(&score);
}

void ScoreAcceptStruct::Write(CNetPacket& packet) {
  GameEventStruct::Write(packet);
  packet.WriteWString(name);
  packet.WriteInt(score);
  packet.WriteInt(value);
  packet.WriteBool(flag);
}

void ScoreAcceptStruct::Read(CNetPacket& packet) {
  packet.ReadWString(&name);
  packet.ReadInt(&score);
  packet.ReadInt(&value);
  packet.ReadBool(&flag);
}

void TopScoreAcceptStruct::Read(CNetPacket& packet) {
  uint32_t count = 0;
  if (!packet.ReadInt(&count)) return;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t type = 0;
    if (!packet.ReadByte(&type)) return;
    if (type != m_entryType) continue;
    // Never null here: m_entryType is 106 or 114, and Create has a case for both. A new entry type
    // needs a case there too.
    GameEventStruct* entry = Create(type);
    AddChild(entry);
    entry->Read(packet);
  }
}

void VersionAcceptStruct::Write(CNetPacket& packet) {
  GameEventStruct::Write(packet);
  packet.WriteInt(version);
}

void VersionAcceptStruct::Read(CNetPacket& packet) { packet.ReadInt(&version); }

void TimeAcceptStruct::Write(CNetPacket& packet) {
  GameEventStruct::Write(packet);
  for (uint16_t v : values) packet.WriteShort(v);
}

void TimeAcceptStruct::Read(CNetPacket& packet) {
  // The six values have no count on the wire, so kValueCount is part of the message format and
  // changing it changes both directions.
  for (uint16_t& v : values) packet.ReadShort(&v);
}
