// The minidump file layout: little-endian records, referred to by offsets
// (RVAs) from the start of the file.
#pragma once
#include <cstdint>

namespace minidump {

constexpr uint32_t kSignature = 0x504d444d;  // "MDMP"
constexpr uint32_t kVersion = 0xa793;
constexpr uint32_t kThreadListStream = 3;
constexpr uint32_t kModuleListStream = 4;
constexpr uint32_t kMemoryListStream = 5;
constexpr uint32_t kExceptionStream = 6;
constexpr uint32_t kSystemInfoStream = 7;
constexpr uint32_t kMiscInfoStream = 15;
constexpr uint32_t kMiscInfoSize = 24;
constexpr uint32_t kMiscProcessId = 0x1;
constexpr uint32_t kLinuxMapsStream = 0x47670009;  // /proc/self/maps as text
constexpr uint16_t kArchitectureAmd64 = 9;
constexpr uint16_t kArchitectureArm64 = 0x8003;
constexpr uint32_t kPlatformLinux = 0x8201;
constexpr uint32_t kCvSignatureElfBuildId = 0x4270454c;  // "BpEL"
constexpr uint32_t kContextAmd64 = 0x00100000;
constexpr uint32_t kContextAmd64Size = 1232;

}  // namespace minidump
