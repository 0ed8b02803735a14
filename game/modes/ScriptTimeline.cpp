// The timeline advances at most one entry per playing tick, on the wall clock.
#include "ScriptTimeline.h"

#include <mmsystem.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "File.h"
#include "FilePAK.h"
#include "GetToken.h"
#include "Log.h"

namespace {

const char kArchiveEntry[] = "script.lsf";
const char kTextFile[] = "mireva.txt";
const int kLineSize = 256;
const int kTokenSize = 64;
const DWORD kFieldSize = 4;
// More entries than this (18 hours at one a second) mark a damaged table.
const DWORD kMaxEntries = 65536;

// Used while the table is empty: the gentle opening pace, kept for the whole run.
const ScriptEntry kBuiltInEntry = {0, 0.8f, 0.55f};

// A NaN or infinite speed hides Mireva and stops every volley, so the run
// could never end.
bool AllSpeedsFinite(const ScriptEntry* entries, DWORD count) {
  for (DWORD i = 0; i < count; ++i)
    if (!std::isfinite(entries[i].mirevaSpeed) || !std::isfinite(entries[i].knifeSpeed)) return false;
  return true;
}

}  // namespace

bool ScriptTimeline::Init() {
  m_entries = nullptr;
  m_count = 0;
  return true;
}

bool ScriptTimeline::Allocate(DWORD count) {
  delete[] m_entries;
  m_entries = nullptr;
  m_count = 0;
  if (count == 0) {
    Log(0, "ScriptTimeline::table has no entries, using the built-in entry.");
    return false;
  }
  if (count <= kMaxEntries) m_entries = new (std::nothrow) ScriptEntry[count];
  if (!m_entries) {
    Log(0, "ScriptTimeline::can't allocate [%u] entries, using the built-in entry.", unsigned(count));
    return false;
  }
  m_count = count;
  return true;
}

bool ScriptTimeline::Load(FilePAK* archive) {
  const bool loaded = archive ? LoadArchive(*archive) : LoadText();
  if (!AllSpeedsFinite(m_entries, m_count)) {
    Log(0, "ScriptTimeline::table holds a speed that is not a finite number, using the built-in entry.");
    Release();
  }
  return loaded;
}

bool ScriptTimeline::LoadArchive(FilePAK& archive) {
  FilePAKEntry entry = {};
  FILE* stream = nullptr;
  if (!archive.Find(&entry, kArchiveEntry, &stream) || !stream) {
    Log(0, "ScriptTimeline::no [%s] in the archive, using the built-in entry.", kArchiveEntry);
    Allocate(0);
    return true;
  }
  File file(stream);  // the archive owns the stream: not closed here
  file.Seek(static_cast<long>(entry.begin), 0);

  // Fields that would lie past the end of the archive entry read as 0, as
  // they would past the end of a loose file.
  DWORD left = entry.size;
  auto take = [&left]() {
    if (left < kFieldSize) return false;
    left -= kFieldSize;
    return true;
  };
  DWORD count = take() ? file.ReadInt() : 0;
  if (!Allocate(count)) return true;
  for (DWORD i = 0; i < m_count; ++i) {
    ScriptEntry& e = m_entries[i];
    e.seconds = take() ? file.ReadInt() : 0;
    e.mirevaSpeed = take() ? file.ReadFloat() : 0.0f;
    e.knifeSpeed = take() ? file.ReadFloat() : 0.0f;
  }
  return true;
}

bool ScriptTimeline::LoadText() {
  File file;
  if (!file.Open(kTextFile, 0, false)) return false;
  char line[kLineSize];
  char token[kTokenSize];
  if (file.ReadLine(line, kLineSize)) {
    GetToken(token, line, 2);
    int count = atoi(token);
    if (Allocate(count > 0 ? static_cast<DWORD>(count) : 0)) {
      for (DWORD i = 0; i < m_count; ++i) {
        ScriptEntry& e = m_entries[i];
        e = ScriptEntry{0, 0.0f, 0.0f};
        if (!file.ReadLine(line, kLineSize)) continue;
        GetToken(token, line, 3);
        e.seconds = static_cast<DWORD>(atoi(token));
        GetToken(token, line, 6);
        e.mirevaSpeed = static_cast<float>(atof(token));
        GetToken(token, line, 9);
        e.knifeSpeed = static_cast<float>(atof(token));
      }
    }
  } else {
    Allocate(0);
  }
  file.Close();
  Reset();
  return true;
}

bool ScriptTimeline::Reset() {
  m_startTime = timeGetTime();
  m_index = 0;
  return true;
}

bool ScriptTimeline::Update() {
  if (m_count == 0) return true;
  const DWORD elapsed = timeGetTime() - m_startTime;
  const DWORD next = (m_index + 1 == m_count) ? m_index : m_index + 1;
  if (m_entries[next].seconds * 1000u < elapsed) {
    ++m_index;
    if (m_index == m_count) m_index = m_count - 1;
  }
  return true;
}

const ScriptEntry& ScriptTimeline::Current() const {
  if (m_count == 0) return kBuiltInEntry;
  return m_entries[m_index];
}

bool ScriptTimeline::Release() {
  delete[] m_entries;
  m_entries = nullptr;
  m_count = 0;
  return true;
}
