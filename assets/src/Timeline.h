// The difficulty timeline: a commented text table turned into "script.lsf".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TimelineEntry {
  uint32_t seconds;
  float mirevaSpeed, knifeSpeed;
};

// Reads "seconds mireva-speed knife-speed" rows; '#' starts a comment.
// Throws std::runtime_error on a malformed row or an out-of-order table.
std::vector<TimelineEntry> ReadTimeline(const std::string& path);
// The little-endian binary form: u32 count, then per entry u32, f32, f32.
void WriteTimeline(const std::string& path, const std::vector<TimelineEntry>& entries);
