// Answers become event records: the type word, then the payload, strings as
// one word per UTF-16 unit and a zero word.
#include "CPacketProcess.h"

#include <algorithm>

#include "CEventMgr.h"
#include "GameEventStruct.h"
#include "RankResults.h"

namespace {

// The push order is a contract with ReadScore and ReadTopList in OrunaRankMgr.cpp. Top lists pass
// withFlag as false because ReadTopList takes three fields per entry, and an extra word would
// shift all later entries.
void PushEntry(CEventData& record, const ScoreAcceptStruct& entry, bool withFlag) {
  record.PushWString(entry.name);
  record.PushInt(entry.score);
  record.PushInt(entry.value);
  if (withFlag) record.PushInt(entry.flag ? 1u : 0u);
}

void PostScore(uint32_t type, const ScoreAcceptStruct& answer) {
  CEventData record;
  record.PushInt(type);
  PushEntry(record, answer, true);
  qor::GetEventMgr()->PushEvent(record);
}

// The result holds ten entries, so a longer list keeps its first ten and
// reports ten.
void PostTopList(uint32_t type, const TopScoreAcceptStruct& answer) {
  CEventData record;
  record.PushInt(type);
  // With 14 children count is 10, with 3 it is 3. It is pushed before the entries so that the
  // reader knows how many follow.
  const uint32_t count = std::min(answer.GetChildCount(), TopPlayerScoreStruct::kMaxEntries);
  record.PushInt(count);
  uint32_t posted = 0;
  // The cast holds because TopScoreAcceptStruct::Read adds only children of its entry type, 106 or
  // 114, and Create builds both as ScoreAcceptStruct or a class derived from it.
  for (auto it = answer.Begin(); it != answer.End() && posted < count; ++it, ++posted)
    PushEntry(record, static_cast<const ScoreAcceptStruct&>(**it), false);
  qor::GetEventMgr()->PushEvent(record);
}

}  // namespace

CPacketProcess::CPacketProcess() : m_source(new CNetPacketList) {}

CPacketProcess::~CPacketProcess() {}

bool CPacketProcess::Update() {
  if (!HasPacket()) return false;
  // Copied first, since pop_front destroys the list's own element.
  CNetPacket packet = m_source->front();
  m_source->pop_front();
  return Process(packet);
}

bool CRankPacketProcess::Process(CNetPacket& packet) {
  // Parsing starts at the first byte, wherever the fetch stage's read left the position.
  packet.SetReadPosition(0);
  packet.ReadByte(nullptr);  // 101, checked by the fetch stage
  RankEventStruct* root = new RankEventStruct;
  root->Read(packet);
  for (auto it = root->Begin(); it != root->End(); ++it) {
    const GameEventStruct& child = **it;
    // The type selects the cast, which relies on Create pairing each number with its class: 114
    // builds a NewScoreAcceptStruct, which is a ScoreAcceptStruct.
    switch (child.GetType()) {
      case EVENT_SCORE_ACCEPT:
        PostScoreAccept(static_cast<const ScoreAcceptStruct&>(child));
        break;
      case EVENT_TOP_SCORE_ACCEPT:
        PostTopScoreAccept(static_cast<const TopScoreAcceptStruct&>(child));
        break;
      case EVENT_VERSION_ACCEPT:
        PostVersionAccept(static_cast<const VersionAcceptStruct&>(child));
        break;
      case EVENT_TIME_ACCEPT:
        PostTimeAccept(static_cast<const TimeAcceptStruct&>(child));
        break;
      case EVENT_NEW_SCORE_ACCEPT:
        PostNewScoreAccept(static_cast<const ScoreAcceptStruct&>(child));
        break;
      case EVENT_NEW_TOP_SCORE_ACCEPT:
        PostNewTopScoreAccept(static_cast<const TopScoreAcceptStruct&>(child));
        break;
      default:
        break;  // requests post nothing
    }
  }
  // Comes after the loop because child refers into this tree; the posted records hold the values
  // they need.
  root->Release();
  return true;
}

void CRankPacketProcess::PostScoreAccept(const ScoreAcceptStruct& answer) { PostScore(EVENT_SCORE_ACCEPT, answer); }

void CRankPacketProcess::PostNewScoreAccept(const ScoreAcceptStruct& answer) {
  PostScore(EVENT_NEW_SCORE_ACCEPT, answer);
}

void CRankPacketProcess::PostTopScoreAccept(const TopScoreAcceptStruct& answer) {
  PostTopList(EVENT_TOP_SCORE_ACCEPT, answer);
}

void CRankPacketProcess::PostNewTopScoreAccept(const TopScoreAcceptStruct& answer) {
  PostTopList(EVENT_NEW_TOP_SCORE_ACCEPT, answer);
}

void CRankPacketProcess::PostVersionAccept(const VersionAcceptStruct& answer) {
  CEventData record;
  record.PushInt(EVENT_VERSION_ACCEPT);
  record.PushInt(answer.version);
  qor::GetEventMgr()->PushEvent(record);
}

void CRankPacketProcess::PostTimeAccept(const TimeAcceptStruct& answer) {
  CEventData record;
  record.PushInt(EVENT_TIME_ACCEPT);
  // Each 16-bit value is widened to its own word because GetEvent reads them back with ReadInt.
  // The record is seven words: the type and six values.
  for (uint16_t v : answer.values) record.PushInt(v);
  qor::GetEventMgr()->PushEvent(record);
}
