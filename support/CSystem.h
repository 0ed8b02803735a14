// Facts about the machine, collected once when the object is built, and a
// table of open stdio files addressed by small integer handles (1, 2, 3, ...;
// never reused). Handle 0 means "no file".
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "Singleton.h"

namespace qor {

struct FileSystemAttribute {
  int32_t handle = 0;
  FILE* file = nullptr;
};

class CSystem : public Singleton<CSystem> {
 public:
  static CSystem* GetInstance();
  // Files still open stay open: only their records are freed.
  virtual ~CSystem();

  // Modes "wb", "wt", "ab" and "at"; 0 when the file does not open.
  int32_t OpenWriteBinary(const std::wstring& fileName);
  int32_t OpenWriteText(const std::wstring& fileName);
  int32_t OpenAppendBinary(const std::wstring& fileName);
  int32_t OpenAppendText(const std::wstring& fileName);
  // False for a handle that is not open.
  bool WriteString(const char* text, int32_t handle);
  bool Flush(int32_t handle);
  // The handle leaves the table even when fclose fails.
  bool Close(int32_t handle);

  uint32_t GetProcessorCount() const { return m_processors; }
  const std::wstring& GetOperatingSystemName() const { return m_operatingSystem; }
  uint32_t GetTotalPhysicalMemory() const { return m_totalPhysical; }
  uint32_t GetAvailablePhysicalMemory() const { return m_availablePhysical; }
  const std::wstring& GetModuleDirectory() const { return m_moduleDirectory; }
  const std::wstring& GetDisplayDeviceName() const { return m_displayDevice; }
  uint32_t GetDisplayFrequency() const { return m_displayFrequency; }

  // The name of a Windows version record, empty when it is not one of the
  // known ones.
  static std::wstring OperatingSystemName(uint32_t platformId, uint32_t major, uint32_t minor,
                                          const std::wstring& servicePack);
  // The text before the last '/' (or, without one, the last '\'); empty
  // when the path has neither.
  static std::wstring DirectoryOf(const std::wstring& path);

 private:
  CSystem();
  int32_t Open(const std::wstring& fileName, const char* mode);
  FILE* Find(int32_t handle) const;

  uint32_t m_processors = 0;
  std::wstring m_operatingSystem;
  uint32_t m_totalPhysical = 0;
  uint32_t m_availablePhysical = 0;
  std::wstring m_moduleDirectory;
  std::wstring m_displayDevice;
  uint32_t m_displayFrequency = 0;
  int32_t m_nextHandle = 1;
  std::map<int32_t, std::shared_ptr<FileSystemAttribute>> m_files;
};

CSystem* GetSystem();

}  // namespace qor
