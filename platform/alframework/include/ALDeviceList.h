// The output devices OpenAL reports, in its own order, and which of them is
// the default.
#pragma once
#include <string>
#include <vector>

class ALDeviceList {
 public:
  ALDeviceList();
  int GetNumDevices() const;
  // The device's name as alcOpenDevice takes it; NULL for an index out of range.
  char* GetDeviceName(int index);
  // Index of OpenAL's default output device (0 when it is not in the list).
  int GetDefaultDevice() const;

 private:
  std::vector<std::string> m_devices;
  int m_defaultIndex = 0;
};
