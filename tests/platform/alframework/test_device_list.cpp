// ALDeviceList and the loader over OpenAL Soft's null back end.
#include "ALDeviceList.h"
#include "ALLibrary.h"

#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// OpenAL Soft reads its back-end choice once, on first use.
const bool kNullBackEnd = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

TEST(ALDeviceList, ListsOpenALsDevicesAndOpensTheDefault) {
  ASSERT_TRUE(kNullBackEnd);
  ALDeviceList list;
  ASSERT_GE(list.GetNumDevices(), 1);
  int index = list.GetDefaultDevice();
  ASSERT_GE(index, 0);
  ASSERT_LT(index, list.GetNumDevices());
  char* name = list.GetDeviceName(index);
  ASSERT_NE(nullptr, name);
  EXPECT_STREQ(alcGetString(nullptr, ALC_DEFAULT_ALL_DEVICES_SPECIFIER), name);
  ALCdevice* device = alcOpenDevice(name);
  ASSERT_NE(nullptr, device);
  EXPECT_TRUE(alcCloseDevice(device));
  EXPECT_EQ(nullptr, list.GetDeviceName(-1));
  EXPECT_EQ(nullptr, list.GetDeviceName(list.GetNumDevices()));
}

TEST(ALLibrary, LoadingSucceeds) {
  EXPECT_TRUE(LoadOAL10Library(nullptr));
  EXPECT_TRUE(LoadOAL10Library("libopenal.so.1"));
  UnloadOAL10Library();
}

}  // namespace
