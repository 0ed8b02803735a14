/*
 * Converts the timeline from a hand-edited text table to the binary form. ReadTimeline checks the
 * rows and returns them in order; WriteTimeline packs such a list into bytes and writes them in
 * one go without checking the order again. Both report trouble by throwing std::runtime_error.
 */
#include "Timeline.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::vector<TimelineEntry> ReadTimeline(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<TimelineEntry> entries;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Without a '#', find returns npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream row(line);
    TimelineEntry e;
    long long seconds;
    if (!(row >> seconds)) continue;  // blank or comment-only line
    std::string rest;
    // Exactly three columns are allowed, so a fourth word is an error. seconds is read as a long
    // long so that the range is checked before it is narrowed to 32 bits.
    if (!(row >> e.mirevaSpeed >> e.knifeSpeed) || (row >> rest) || seconds < 0 || seconds > 0xFFFFFFFFLL)
      throw std::runtime_error(path + ":" + std::to_string(number) + ": expected seconds, Mireva speed, knife speed");
    e.seconds = uint32_t(seconds);
    // Equal times are refused as well.
    if (!entries.empty() && e.seconds <= entries.back().seconds)
      throw std::runtime_error(path + ":" + std::to_string(number) + ": seconds must ascend");
    entries.push_back(e);
  }
  if (entries.empty()) throw std::runtime_error(path + ": the timeline needs at least one entry");
  return entries;
}

void WriteTimeline(const std::string& path, const std::vector<TimelineEntry>& entries) {
  std::vector<unsigned char> bytes;
  // Shifting sends the low byte first on any machine.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back((v >> (8 * i)) & 255);
  };
  auto f32 = [&](float f) {
    uint32_t v;
    // Copies the bit pattern of the float; a cast would convert its value instead.
    std::memcpy(&v, &f, 4);
    u32(v);
  };
  u32(uint32_t(entries.size()));
  for (const auto& e : entries) {
    u32(e.seconds);
    f32(e.mirevaSpeed);
    f32(e.knifeSpeed);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    if (f) std::fclose(f);
    throw std::runtime_error("cannot write " + path);
  }
  std::fclose(f);
}
