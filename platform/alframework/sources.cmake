# The audio framework's sources that build on every platform (the native
# build and the Windows build check add their own log quieting).
set(alframework_sources
  ALDeviceList.cpp
  ALLibrary.cpp
  CWaves.cpp
  WaveParser.cpp)
