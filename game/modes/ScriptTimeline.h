// The difficulty timeline of a run: from given wall-clock seconds on, Mireva's
// move speed and the knife speed. Loaded once from "script.lsf" in the archive.
#pragma once
#include <windows.h>

#include "ScriptEntry.h"

class FilePAK;

class ScriptTimeline {
 public:
  bool Init();
  // Reads "script.lsf" from the open archive, or "mireva.txt" from the working
  // directory when there is no archive.
  bool Load(FilePAK* archive);
  bool Reset();
  bool Update();
  bool Release();

  // The entry in force. An empty table (nothing loaded, or a missing or
  // unusable "script.lsf") plays with one built-in entry.
  const ScriptEntry& Current() const;
  DWORD GetCount() const { return m_count; }
  DWORD GetIndex() const { return m_index; }

 private:
  bool LoadArchive(FilePAK& archive);
  bool LoadText();
  bool Allocate(DWORD count);

  ScriptEntry* m_entries = nullptr;
  DWORD m_count = 0;
  DWORD m_index = 0;
  DWORD m_startTime = 0;
};
