// InternetGetConnectedState over getifaddrs: online when any interface other
// than loopback is up and running.
#include <wininet.h>

#include <ifaddrs.h>
#include <net/if.h>

BOOL InternetGetConnectedState(LPDWORD flags, DWORD) {
  bool online = false;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
      const unsigned state = entry->ifa_flags;
      if ((state & IFF_UP) && (state & IFF_RUNNING) && !(state & IFF_LOOPBACK)) {
        online = true;
        break;
      }
    }
    freeifaddrs(list);
  }
  if (flags) *flags = online ? INTERNET_CONNECTION_LAN : INTERNET_CONNECTION_OFFLINE;
  return online ? TRUE : FALSE;
}
