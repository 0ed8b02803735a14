// The saved best survival time, "./DAT/ADV.PAK": 16 bytes, the time text
// (HH:MM:SS'mmm, no terminator) and the packed time as a little-endian u32,
// every text byte and the packed time's low byte XORed with one key byte.
#pragma once
#include <cstdint>

// The scramble key is a build setting: files carry over only between builds
// made with the same value.
#ifndef VELTRAMOS_BEST_TIME_KEY
#define VELTRAMOS_BEST_TIME_KEY 0x5C
#endif

namespace besttime {

constexpr uint8_t kKey = VELTRAMOS_BEST_TIME_KEY;
constexpr int kTextLength = 12;
constexpr int kRecordLength = kTextLength + 4;
constexpr const char* kPath = "./DAT/ADV.PAK";
// Written first and renamed over kPath, so a crash mid-write keeps the old
// best; always a fresh file, whatever stood at this path before.
constexpr const char* kTemporaryPath = "./DAT/ADV.PAK.new";
constexpr const char* kDefaultText = "00:00:00'000";

// XORs the 12 text bytes and the packed time with the key; applying it
// twice gives the input back.
void Scramble(char* text, uint32_t* packed);

// The title's read: 12 bytes into text, descrambled; text[12] is left as
// it was. Without a readable file (also when something other than a
// regular file stands at the path) the text becomes the default and the
// result is false. A short file leaves the positions it does not supply
// as they were (descrambled with the rest).
bool ReadText(char (&text)[13]);

// The result screen's read: the text as above and the packed time; without
// a file the default text and 0. A packed time cut short reads as 0 before
// descrambling.
bool Read(char (&text)[13], uint32_t* packed);

// Writes the 16 bytes to the temporary file, on the disk, then renames it
// over the best-time file. Writes nothing when the best-time file is there
// but cannot be opened for writing (a read-only file) or is not a regular
// file (a FIFO, a device). False when the time
// was not saved: one line on stderr then names the file and the reason, and
// the old file stays whole.
bool Write(const char* text, uint32_t packed);
// The two steps of Write on their own; a failed rename removes the
// temporary file.
bool WriteTemporary(const char* text, uint32_t packed);
bool ReplaceWithTemporary();

}  // namespace besttime
