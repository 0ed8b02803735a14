// The ranking library's exported face. A game takes the process-wide manager
// from GetOrunaRankMgr, calls Connect, then once per frame Update and
// GetEvent until it returns false; after EVENT_CONNECTED the send calls
// succeed, and after each answer event the matching result call returns the
// fresh record. Every call belongs on one thread, the game's.
#pragma once
#include <cstdint>

#include "GameEventType.h"
#include "QorApi.h"
#include "RankResults.h"

class QOR_API OrunaRankMgr {
 public:
  static OrunaRankMgr* GetInstance();

  // Zeroes every result and restarts the connection (building it on first use).
  OrunaRankMgr();
  // As DisConnect.
  ~OrunaRankMgr();
  OrunaRankMgr(const OrunaRankMgr&) = delete;
  OrunaRankMgr& operator=(const OrunaRankMgr&) = delete;

  // Forgets the reported state and the version and restarts the peer without
  // connecting.
  void Init();
  // As Init, then a connection attempt to the configured server; the outcome
  // arrives as EVENT_CONNECTED or EVENT_CONNECT_FAILED.
  void Connect();
  // Receives, processes at most one ranking message and posts the connection
  // events: answers first, then 102 or 104, then 103.
  void Update();
  // Takes the oldest event and fills its result record; false, with *type
  // untouched, when there is none or its type is not one the game handles.
  bool GetEvent(eGameEventType* type);

  bool IsConnected() const;
  bool IsConnectFailed() const;

  // Each sends one request while connected and returns true; false (nothing
  // sent) before the connection is up. The score calls send name and score.
  bool SendScoreRequest(const PlayerScoreStruct& score);
  bool SendNewScoreRequest(const PlayerScoreStruct& score);
  bool SendTopScoreRequest();
  bool SendNewTopScoreRequest();
  bool SendVersionRequest();
  bool SendTimeRequest();

  // Point into the manager; valid for its life, changed only by GetEvent.
  const PlayerScoreStruct* GetPlayerScore() const;
  const TopPlayerScoreStruct* GetTopPlayerScore() const;
  const PlayerScoreStruct* GetNewPlayerScore() const;
  const TopPlayerScoreStruct* GetNewTopPlayerScore() const;
  uint32_t GetVersion() const;
  const TimeStruct* GetTime() const;

  // Ends the connection; the next Update posts EVENT_DISCONNECTED if
  // EVENT_CONNECTED had been posted. A second call does nothing.
  void DisConnect();
  void Close();

 private:
#if QOR_INSIDE_LIBRARY
  QOR_LOCAL bool SendRequest(uint32_t type, const PlayerScoreStruct* score);

  QOR_LOCAL static OrunaRankMgr* ms_instance;
#endif

  bool m_lastConnected;
  bool m_lastConnectFailed;
  PlayerScoreStruct m_playerScore;
  TopPlayerScoreStruct m_topPlayerScore;
  uint32_t m_version;
  TimeStruct m_time;
  PlayerScoreStruct m_newPlayerScore;
  TopPlayerScoreStruct m_newTopPlayerScore;
};

QOR_API OrunaRankMgr* GetOrunaRankMgr();
