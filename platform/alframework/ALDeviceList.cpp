/*
 * Lists the OpenAL playback devices once, at construction, and answers all later queries from that
 * copy. The position of a name in the list is its device index, and the default device is found by
 * comparing names.
 */
#include "ALDeviceList.h"

#include "AudioDiagnostics.h"

#include <AL/alc.h>

#include <cstring>

namespace {

// A list of NUL-terminated names ended by an empty one.
std::vector<std::string> SplitNameList(const ALCchar* list) {
  // The bytes "A", NUL, "B", NUL, NUL give the two names A and B; a null list gives none.
  std::vector<std::string> names;
  while (list && *list) {
    names.emplace_back(list);
    list += std::strlen(list) + 1;
  }
  return names;
}

}  // namespace

ALDeviceList::ALDeviceList() {
  QuietAudioDiagnostics();  // this list makes the game's first OpenAL call
  ALCenum listName = ALC_DEVICE_SPECIFIER;
  ALCenum defaultName = ALC_DEFAULT_DEVICE_SPECIFIER;
  // Both queries switch together, because the default name is searched for in the list and must be
  // of the same kind.
  if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT")) {
    listName = ALC_ALL_DEVICES_SPECIFIER;
    defaultName = ALC_DEFAULT_ALL_DEVICES_SPECIFIER;
  }
  m_devices = SplitNameList(alcGetString(nullptr, listName));
  const ALCchar* fallback = alcGetString(nullptr, defaultName);
  for (size_t i = 0; fallback && i < m_devices.size(); ++i) {
    if (m_devices[i] == fallback) {
      m_defaultIndex = static_cast<int>(i);
      break;
    }
  }
}

int ALDeviceList::GetNumDevices() const { return static_cast<int>(m_devices.size()); }

char* ALDeviceList::GetDeviceName(int index) {
  if (index < 0 || index >= GetNumDevices()) return nullptr;
  // Points into the list's own string, so the caller must not free it.
  return m_devices[static_cast<size_t>(index)].data();
}

int ALDeviceList::GetDefaultDevice() const { return m_defaultIndex; }
