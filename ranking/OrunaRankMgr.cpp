/*
 * Gives the game a polled interface to the ranking server. Requests are built as a small
 * RankEventStruct tree, written into a packet and sent through the RankConnection singleton.
 * Update moves incoming packets through the fetch and process stages, which post event records,
 * and adds events for connection changes. GetEvent takes one record off that queue and copies its
 * payload into the members that the getters expose. Callers therefore Connect, call Update
 * regularly, and drain GetEvent before reading a result.
 */
#include "OrunaRankMgr.h"

#include <PacketPriority.h>
#include <RakPeerInterface.h>

#include <cstring>
#include <string>

#include "CEventMgr.h"
#include "GameEventStruct.h"
#include "RankConnection.h"
#include "StringConvert.h"

namespace {

const char kSendChannel = 0;

void PostType(uint32_t type) {
  CEventData record;
  record.PushInt(type);
  qor::GetEventMgr()->PushEvent(record);
}

// Narrowed to the ANSI code page, at most 15 characters and a NUL.
void CopyName(const std::u16string& name, char (&out)[PlayerScoreStruct::kNameSize]) {
  const std::string narrow = ToNarrowString(name);
  // Taking the array by reference keeps sizeof(out) the full buffer size; a pointer parameter
  // would make it the size of a pointer.
  const size_t length = std::min(narrow.size(), sizeof(out) - 1);
  std::memcpy(out, narrow.data(), length);
  out[length] = 0;
}

// Fields are taken in the order PushEntry pushed them, after GetEvent has consumed the type word.
void ReadScore(CEventData& record, PlayerScoreStruct& score) {
  CopyName(record.ReadWString(), score.name);
  score.score = record.ReadInt();
  score.value = record.ReadInt();
  score.flag = record.ReadChar() != 0;
}

// Entries behind the new count keep what earlier lists left; flags are not sent.
void ReadTopList(CEventData& record, TopPlayerScoreStruct& list) {
  // Bounds the writes into list.entries here as well, independently of the limit PostTopList
  // applied when it made the record.
  const uint32_t count = std::min(record.ReadInt(), TopPlayerScoreStruct::kMaxEntries);
  list.count = count;
  for (uint32_t i = 0; i < count; ++i) {
    PlayerScoreStruct& entry = list.entries[i];
    CopyName(record.ReadWString(), entry.name);
    entry.score = record.ReadInt();
    entry.value = record.ReadInt();
  }
}

}  // namespace

OrunaRankMgr* OrunaRankMgr::ms_instance = nullptr;

OrunaRankMgr* OrunaRankMgr::GetInstance() {
  static OrunaRankMgr instance;
  return &instance;
}

OrunaRankMgr* GetOrunaRankMgr() { return OrunaRankMgr::GetInstance(); }

// The first GetInstance call has a side effect, as construction restarts the connection.
OrunaRankMgr::OrunaRankMgr() : m_lastConnected(false), m_lastConnectFailed(false), m_version(0) {
  RankConnection::GetInstance()->Restart();
  ms_instance = this;
}

OrunaRankMgr::~OrunaRankMgr() {
  DisConnect();
  ms_instance = nullptr;
}

void OrunaRankMgr::Init() {
  // Makes Update compare against an unconnected state, so the next connection is reported as
  // EVENT_CONNECTED even if the previous one's end was never posted. Scores, lists and time keep
  // their old contents.
  m_lastConnected = false;
  m_lastConnectFailed = false;
  m_version = 0;
  RankConnection::GetInstance()->Restart();
}

void OrunaRankMgr::Connect() {
  Init();
  RankConnection::GetInstance()->ConnectServer();
}

void OrunaRankMgr::Update() {
  RankConnection* connection = RankConnection::GetInstance();
  connection->Receive();
  connection->GetFetch().Update();
  // Fetch empties its source in one call, but this handles one packet at most, so three packets
  // waiting here need three Updates.
  connection->GetProcess().Update();
  // Posts on a change only. A connection that drops and returns between two Updates looks
  // unchanged and produces no event.
  if (connection->IsConnected() != m_lastConnected) {
    m_lastConnected = connection->IsConnected();
    PostType(m_lastConnected ? EVENT_CONNECTED : EVENT_DISCONNECTED);
  }
  if (connection->IsConnectFailed() != m_lastConnectFailed) {
    m_lastConnectFailed = connection->IsConnectFailed();
    // A cleared failure is remembered without an event, which lets the next failure count as a
    // change again.
    if (m_lastConnectFailed) PostType(EVENT_CONNECT_FAILED);
  }
}

// False means an empty queue or a record of a type not listed here; in the second case the record
// has still been removed. Each result overwrites the previous one of its kind, so read it before
// popping further events.
bool OrunaRankMgr::GetEvent(eGameEventType* type) {
  CEventData record;
  if (!qor::GetEventMgr()->PopEvent(record)) return false;
  record.SetReadPosition(0);
  const uint32_t eventType = record.ReadInt();
  switch (eventType) {
    case EVENT_CONNECTED:
    case EVENT_CONNECT_FAILED:
    case EVENT_DISCONNECTED:
      break;
    case EVENT_SCORE_ACCEPT:
      ReadScore(record, m_playerScore);
      break;
    case EVENT_TOP_SCORE_ACCEPT:
      ReadTopList(record, m_topPlayerScore);
      break;
    case EVENT_VERSION_ACCEPT:
      m_version = record.ReadInt();
      break;
    case EVENT_TIME_ACCEPT:
      for (uint32_t& value : m_time.values) value = record.ReadInt();
      break;
    case EVENT_NEW_SCORE_ACCEPT:
      ReadScore(record, m_newPlayerScore);
      break;
    case EVENT_NEW_TOP_SCORE_ACCEPT:
      ReadTopList(record, m_newTopPlayerScore);
      break;
    default:
      return false;
  }
  // A null type is allowed; the payload has been stored by then either way.
  if (type) *type = static_cast<eGameEventType>(eventType);
  return true;
}

// Asks the connection directly, so it can change before Update posts the matching event.
bool OrunaRankMgr::IsConnected() const { return RankConnection::GetInstance()->IsConnected(); }

bool OrunaRankMgr::IsConnectFailed() const { return RankConnection::GetInstance()->IsConnectFailed(); }

bool OrunaRankMgr::SendScoreRequest(const PlayerScoreStruct& score) { return SendRequest(EVENT_SCORE_REQUEST, &score); }

bool OrunaRankMgr::SendNewScoreRequest(const PlayerScoreStruct& score) {
  return SendRequest(EVENT_NEW_SCORE_REQUEST, &score);
}

bool OrunaRankMgr::SendTopScoreRequest() { return SendRequest(EVENT_TOP_SCORE_REQUEST, nullptr); }

bool OrunaRankMgr::SendNewTopScoreRequest() { return SendRequest(EVENT_NEW_TOP_SCORE_REQUEST, nullptr); }

bool OrunaRankMgr::SendVersionRequest() { return SendRequest(EVENT_VERSION_REQUEST, nullptr); }

bool OrunaRankMgr::SendTimeRequest() { return SendRequest(EVENT_TIME_REQUEST, nullptr); }

// A score may be passed only with EVENT_SCORE_REQUEST or EVENT_NEW_SCORE_REQUEST, since the cast
// below needs Create to return a ScoreRequestStruct. True means the request was passed to the
// peer, not that it arrived.
bool OrunaRankMgr::SendRequest(uint32_t type, const PlayerScoreStruct* score) {
  RankConnection* connection = RankConnection::GetInstance();
  if (!connection->IsConnected()) return false;
  RankEventStruct* root = new RankEventStruct;
  GameEventStruct* request = GameEventStruct::Create(static_cast<uint8_t>(type));
  if (score) {
    ScoreRequestStruct* scoreRequest = static_cast<ScoreRequestStruct*>(request);
    // The length is bounded by the array, so a name that fills it without a NUL is not read past
    // its end.
    const size_t length = strnlen(score->name, sizeof(score->name));
    scoreRequest->name = ToWideString(std::string(score->name, length));
    // Only name and score travel in a request; the caller's value and flag are ignored.
    scoreRequest->score = score->score;
  }
  root->AddChild(request);
  CNetPacket packet;
  root->Write(packet);
  // The packet already holds the serialized bytes, so the tree is no longer needed for sending.
  root->Release();
  // Broadcasting to the unassigned address reaches every connected system, so no server address is
  // needed here. RELIABLE_ORDERED on a single channel keeps requests in sending order.
  connection->GetPeer()->Send(reinterpret_cast<const char*>(packet.GetData()), packet.GetSize(), HIGH_PRIORITY,
                              RELIABLE_ORDERED, kSendChannel, UNASSIGNED_SYSTEM_ADDRESS, true);
  return true;
}

// Points into the manager itself: the caller must not free it, and a later GetEvent changes what
// it shows.
const PlayerScoreStruct* OrunaRankMgr::GetPlayerScore() const { return &m_playerScore; }

const TopPlayerScoreStruct* OrunaRankMgr::GetTopPlayerScore() const { return &m_topPlayerScore; }

const PlayerScoreStruct* OrunaRankMgr::GetNewPlayerScore() const { return &m_newPlayerScore; }

const TopPlayerScoreStruct* OrunaRankMgr::GetNewTopPlayerScore() const { return &m_newTopPlayerScore; }

uint32_t OrunaRankMgr::GetVersion() const { return m_version; }

const TimeStruct* OrunaRankMgr::GetTime() const { return &m_time; }

void OrunaRankMgr::DisConnect() { RankConnection::GetInstance()->Stop(); }

void OrunaRankMgr::Close() { DisConnect(); }
