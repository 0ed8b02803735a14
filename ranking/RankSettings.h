// Where the ranking server is and the password it expects. Each setting comes
// from the environment of the process that loads the library when set there
// (ORUNARANK_HOST, ORUNARANK_PORT, ORUNARANK_PASSWORD), else from the value
// built into the library.
#pragma once
#include <string>

struct RankSettings {
  std::u16string host;
  unsigned short port;
  std::u16string password;
};

// Read afresh on every call, so a changed environment takes effect at the
// next connection attempt. A port that is not a number from 1 to 65535, and
// an empty host or password, fall back to the built-in value.
RankSettings LoadRankSettings();
