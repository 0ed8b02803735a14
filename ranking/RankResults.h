// The result records OrunaRankMgr hands to the game: plain structures in the
// system's ANSI code page.
#pragma once
#include <cstdint>

struct PlayerScoreStruct {
  static constexpr int kNameSize = 16;  // at most 15 characters and a NUL

  PlayerScoreStruct() : score(0), value(0), flag(false) {
    for (char& c : name) c = 0;
  }

  char name[kNameSize];
  uint32_t score;
  uint32_t value;  // the server's second value, carried unchanged
  bool flag;       // the server's flag, carried unchanged
};

struct TopPlayerScoreStruct {
  static constexpr uint32_t kMaxEntries = 10;

  TopPlayerScoreStruct() : count(0) {}

  uint32_t count;  // entries the last list held (at most ten)
  PlayerScoreStruct entries[kMaxEntries];
};

struct TimeStruct {
  static constexpr int kValueCount = 6;

  TimeStruct() {
    for (uint32_t& v : values) v = 0;
  }

  uint32_t values[kValueCount];  // in the order the server sends them
};
