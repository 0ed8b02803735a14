// Builds a minidump of the calling process in memory.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

namespace minidump {

// The dump for one fatal event on the calling thread (threadId), with the
// registers of exception (null: the caller's own position).
std::vector<uint8_t> buildDump(DWORD threadId, const EXCEPTION_POINTERS* exception);

}  // namespace minidump
