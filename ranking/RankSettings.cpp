#include "RankSettings.h"

#include <cstdlib>

#include "StringConvert.h"

// The build provides the default password (ORUNARANK_DEFAULT_PASSWORD, made
// at configure time unless given), so none is written in the source. A build
// without one has no default: ORUNARANK_PASSWORD must then be set.
#ifndef ORUNARANK_DEFAULT_PASSWORD
#define ORUNARANK_DEFAULT_PASSWORD ""
#endif

namespace {
const char kDefaultHost[] = "localhost";
const unsigned short kDefaultPort = 60050;
const char kHostVariable[] = "ORUNARANK_HOST";
const char kPortVariable[] = "ORUNARANK_PORT";
const char kPasswordVariable[] = "ORUNARANK_PASSWORD";

std::string FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && value[0] ? value : fallback;
}

unsigned short PortFromEnvironment() {
  const char* value = std::getenv(kPortVariable);
  if (!value || !value[0]) return kDefaultPort;
  unsigned long port = 0;
  for (const char* c = value; *c; ++c) {
    if (*c < '0' || *c > '9') return kDefaultPort;
    port = port * 10 + static_cast<unsigned long>(*c - '0');
    if (port > 65535) return kDefaultPort;
  }
  return port == 0 ? kDefaultPort : static_cast<unsigned short>(port);
}
}  // namespace

RankSettings LoadRankSettings() {
  RankSettings settings;
  settings.host = ToWideString(FromEnvironment(kHostVariable, kDefaultHost));
  settings.port = PortFromEnvironment();
  settings.password = ToWideString(FromEnvironment(kPasswordVariable, ORUNARANK_DEFAULT_PASSWORD));
  return settings;
}
