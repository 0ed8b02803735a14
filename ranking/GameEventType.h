// Message and event numbers of the ranking client: the same numbers serve as
// message types on the wire, as message struct types and as the event types
// OrunaRankMgr::GetEvent reports.
#pragma once

enum eGameEventType {
  EVENT_RANK = 101,            // root container of every message; first byte of every packet
  EVENT_CONNECTED = 102,       // event only
  EVENT_CONNECT_FAILED = 103,  // event only
  EVENT_DISCONNECTED = 104,    // event only
  EVENT_SCORE_REQUEST = 105,
  EVENT_SCORE_ACCEPT = 106,
  EVENT_TOP_SCORE_REQUEST = 107,
  EVENT_TOP_SCORE_ACCEPT = 108,
  EVENT_VERSION_REQUEST = 109,
  EVENT_VERSION_ACCEPT = 110,
  EVENT_TIME_REQUEST = 111,
  EVENT_TIME_ACCEPT = 112,
  EVENT_NEW_SCORE_REQUEST = 113,
  EVENT_NEW_SCORE_ACCEPT = 114,
  EVENT_NEW_TOP_SCORE_REQUEST = 115,
  EVENT_NEW_TOP_SCORE_ACCEPT = 116
};
