/*
 * Holds wave files in memory and hands out their sample data, size, rate and OpenAL format by id.
 * An id is an index into the table of waves. LoadWaveFile fills a slot, the getters look it up
 * through Find, and DeleteWaveFile empties it for reuse.
 */
#include "CWaves.h"

#include "WaveParser.h"

#include <cstdio>
#include <new>

namespace {

// Enough for every effect a program keeps loaded at once.
constexpr size_t kMaxWaves = 1024;

class FileSource : public wave::Source {
 public:
  // fseek and ftell, which both C runtimes have: a RIFF file longer than a
  // long reaches (2 GB on Windows) reads as empty and is refused.
  explicit FileSource(FILE* file) : m_file(file) {
    // If seeking or ftell fails the size stays 0, and ReadAt then refuses every read of a byte or
    // more.
    if (fseek(file, 0, SEEK_END) == 0) {
      long end = ftell(file);
      if (end > 0) m_size = uint64_t(end);
    }
  }
  uint64_t Size() const override { return m_size; }
  bool ReadAt(uint64_t offset, void* out, size_t count) override {
    // Testing the offset first keeps the subtraction from wrapping. With size 100 and offset 90, a
    // count of 20 exceeds the remaining 10 and is refused.
    if (offset > m_size || count > m_size - offset) return false;
    // The cast loses nothing, since the size came from a long and the offset is no larger.
    if (fseek(m_file, long(offset), SEEK_SET) != 0) return false;
    return fread(out, 1, count, m_file) == count;
  }

 private:
  FILE* m_file;
  uint64_t m_size = 0;
};

}  // namespace

struct CWaves::Wave {
  wave::Format format;
  std::unique_ptr<unsigned char[]> data;
  unsigned long size = 0;
};

CWaves::CWaves() = default;
CWaves::~CWaves() = default;

// Null for an id out of range and for a slot whose wave was deleted.
CWaves::Wave* CWaves::Find(WAVEID id) const {
  if (id < 0 || size_t(id) >= m_waves.size()) return nullptr;
  return m_waves[size_t(id)].get();
}

WAVERESULT CWaves::LoadWaveFile(const char* path, WAVEID* id) {
  if (!path || !id) return WR_INVALIDPARAM;
  // Takes the first empty slot, so ids are reused: with 0, 1 and 2 loaded and 1 deleted, the next
  // wave gets 1.
  size_t slot = 0;
  while (slot < m_waves.size() && m_waves[slot]) ++slot;
  if (slot == kMaxWaves) return WR_TOOMANYWAVES;

  FILE* file = std::fopen(path, "rb");
  if (!file) return WR_INVALIDFILENAME;
  FileSource source(file);
  wave::Layout layout;
  WAVERESULT result = wave::Parse(source, layout);
  std::unique_ptr<Wave> loaded;
  if (result == WR_OK) {
    loaded.reset(new (std::nothrow) Wave);
    if (loaded) loaded->data.reset(new (std::nothrow) unsigned char[layout.dataSize]);
    if (!loaded || !loaded->data) result = WR_OUTOFMEMORY;
  }
  if (result == WR_OK && !source.ReadAt(layout.dataOffset, loaded->data.get(), layout.dataSize))
    result = WR_BADWAVEFILE;
  // Closed before the result is examined, so success and failure share this one call.
  std::fclose(file);
  if (result != WR_OK) return result;

  loaded->format = layout.format;
  loaded->size = layout.dataSize;
  // The table changes only after everything has succeeded; a failed load leaves it and the
  // caller's id untouched.
  if (slot == m_waves.size()) m_waves.emplace_back();
  m_waves[slot] = std::move(loaded);
  *id = WAVEID(slot);
  return WR_OK;
}

// The table keeps ownership of the data, so the pointer is valid only until the wave is deleted or
// the CWaves object is destroyed.
WAVERESULT CWaves::GetWaveData(WAVEID id, void** data) {
  Wave* wave = Find(id);
  if (!wave) return WR_INVALIDWAVEID;
  if (!data) return WR_INVALIDPARAM;
  *data = wave->data.get();
  return WR_OK;
}

WAVERESULT CWaves::GetWaveSize(WAVEID id, unsigned long* bytes) {
  Wave* wave = Find(id);
  if (!wave) return WR_INVALIDWAVEID;
  if (!bytes) return WR_INVALIDPARAM;
  *bytes = wave->size;
  return WR_OK;
}

WAVERESULT CWaves::GetWaveFrequency(WAVEID id, unsigned long* hertz) {
  Wave* wave = Find(id);
  if (!wave) return WR_INVALIDWAVEID;
  if (!hertz) return WR_INVALIDPARAM;
  *hertz = wave->format.rate;
  return WR_OK;
}

WAVERESULT CWaves::GetWaveALBufferFormat(WAVEID id, LPALGETENUMVALUE getEnumValue, ALenum* format) {
  Wave* wave = Find(id);
  if (!wave) return WR_INVALIDWAVEID;
  if (!getEnumValue || !format) return WR_INVALIDPARAM;
  const char* name = wave::BufferFormatName(wave->format);
  // The caller's function turns the format name into a number. Both 0 and -1 count as an unknown
  // name, and the output is then left unwritten.
  ALenum value = name ? getEnumValue(name) : 0;
  if (value == 0 || value == -1) return WR_NOTSUPPORTEDYET;
  *format = value;
  return WR_OK;
}

WAVERESULT CWaves::DeleteWaveFile(WAVEID id) {
  if (!Find(id)) return WR_INVALIDWAVEID;
  // The slot itself stays in the table, so the other ids keep their meaning. Deleting the same id
  // again returns WR_INVALIDWAVEID until a new load takes the slot.
  m_waves[size_t(id)].reset();
  return WR_OK;
}
