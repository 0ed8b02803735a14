/*
 * Builds a minidump of the running process in one growing byte buffer. buildDump reserves the
 * header and stream directory first, appends the streams behind them while noting type, size and
 * offset, and fills in header and directory last, when those values are known. The register
 * context is written once and shared by the thread and exception streams. The stack bytes are
 * located through the process's memory map, and modules come from the dynamic linker's list.
 */
#include "minidump_writer.h"

#include <elf.h>
#include <link.h>
#include <signal.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "minidump_format.h"

namespace minidump {
namespace {

// Stack kept above the stack pointer, and the red zone below it.
constexpr uint64_t kStackBytes = 256 * 1024;
constexpr uint64_t kRedZone = 128;
constexpr size_t kMapsLimit = 1 << 20;

// Append-only buffer addressed by offsets, which stay valid when the vector reallocates; a pointer
// into bytes lasts only until the next append. The put functions overwrite space that must already
// be reserved, and store in host byte order.
class Writer {
 public:
  uint32_t size() const { return uint32_t(bytes.size()); }
  // Returns the offset of the new space. It is zero-filled, so record fields that buildDump does
  // not set read as zero.
  uint32_t reserve(size_t count) {
    uint32_t at = size();
    bytes.resize(bytes.size() + count, 0);
    return at;
  }
  void align(size_t to) {
    while (bytes.size() % to) bytes.push_back(0);
  }
  void put16(uint32_t at, uint16_t v) { std::memcpy(&bytes[at], &v, 2); }
  void put32(uint32_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
  void put64(uint32_t at, uint64_t v) { std::memcpy(&bytes[at], &v, 8); }
  // The count test matters: with nothing to add, at equals the buffer size and indexing there
  // would be out of range.
  uint32_t append(const void* data, size_t count) {
    uint32_t at = reserve(count);
    if (count) std::memcpy(&bytes[at], data, count);
    return at;
  }
  // MINIDUMP_STRING: byte length, UTF-16 units, a terminating zero unit.
  uint32_t appendString(const std::string& text) {
    align(4);
    uint32_t at = reserve(4 + 2 * text.size() + 2);
    // The length leaves out the terminator: "ab" takes 4 + 4 + 2 = 10 bytes but stores 4. The
    // terminating unit is already zero from reserve.
    put32(at, uint32_t(2 * text.size()));
    // The cast to uint8_t stops a char above 0x7F from being sign-extended into the 16-bit unit.
    for (size_t i = 0; i < text.size(); ++i) put16(uint32_t(at + 4 + 2 * i), uint8_t(text[i]));
    return at;
  }
  std::vector<uint8_t> bytes;
};

struct Stream {
  uint32_t type, size, rva;
};

struct Module {
  uint64_t base = 0, size = 0;
  std::string name;
  std::vector<uint8_t> buildId;
};

// readlink adds no terminating zero, so the string is built from the returned length. On failure a
// fixed name keeps the main module from being dropped for lack of one.
std::string programPath() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, size_t(n)) : std::string("program");
}

// Callback for dl_iterate_phdr, run once per loaded object; returning 0 continues the walk, even
// when an object is skipped.
int collectModule(dl_phdr_info* info, size_t, void* data) {
  auto* modules = static_cast<std::vector<Module>*>(data);
  Module m;
  // The main program is reported first and with an empty name, so a nameless object gets the
  // program's path only while the list is empty. Later nameless ones are skipped.
  m.name = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : (modules->empty() ? programPath() : "");
  if (m.name.empty()) return 0;
  uint64_t low = UINT64_MAX, high = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type == PT_LOAD) {
      low = std::min<uint64_t>(low, ph.p_vaddr);
      high = std::max<uint64_t>(high, ph.p_vaddr + ph.p_memsz);
    } else if (ph.p_type == PT_NOTE && m.buildId.empty()) {
      auto* note = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
      const uint8_t* end = note + ph.p_memsz;
      // Walks the notes: a header, then name and descriptor, both padded to 4 bytes. With a 4-byte
      // name and a 20-byte descriptor the next note starts 12 + 4 + 20 = 36 bytes on. A note
      // reaching past the segment ends the walk before its contents are read.
      while (note + sizeof(ElfW(Nhdr)) <= end) {
        auto* header = reinterpret_cast<const ElfW(Nhdr)*>(note);
        const uint8_t* name = note + sizeof(ElfW(Nhdr));
        const uint8_t* desc = name + ((header->n_namesz + 3) & ~3u);
        if (desc + header->n_descsz > end) break;
        if (header->n_type == NT_GNU_BUILD_ID && header->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0)
          m.buildId.assign(desc, desc + header->n_descsz);
        note = desc + ((header->n_descsz + 3) & ~3u);
      }
    }
  }
  if (low == UINT64_MAX) return 0;
  long page = sysconf(_SC_PAGESIZE);
  // Segments are mapped by whole pages, so the base is rounded down. With 4096-byte pages, load
  // address 0x10000, low 0x1234 and high 0x3000 give base 0x11000 and size 0x2000.
  m.base = (info->dlpi_addr + low) & ~uint64_t(page - 1);
  m.size = info->dlpi_addr + high - m.base;
  modules->push_back(m);
  return 0;
}

// Reads in chunks until end of file, since files under /proc do not report their length. The limit
// is tested before each read, so the result can exceed it by up to 4095 bytes. A file that cannot
// be opened gives an empty string.
std::string readText(const char* path, size_t limit) {
  std::string text;
  if (FILE* f = std::fopen(path, "r")) {
    char buffer[4096];
    size_t n;
    while (text.size() < limit && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// The readable mapping that holds address: [start, end). A stack pointer that
// ran into the guard page below a thread's stack (a stack overflow) lies in
// an unreadable mapping; the stack is then the readable one right above it.
bool mappingOf(uint64_t address, uint64_t* start, uint64_t* end) {
  std::string maps = readText("/proc/self/maps", kMapsLimit);
  size_t line = 0;
  uint64_t guardEnd = 0;
  while (line < maps.size()) {
    size_t next = maps.find('\n', line);
    if (next == std::string::npos) next = maps.size();
    unsigned long long low = 0, high = 0;
    char perms[5] = {};
    if (std::sscanf(maps.c_str() + line, "%llx-%llx %4s", &low, &high, perms) == 3) {
      bool holds = address >= low && address < high;
      // The map is in ascending address order, so the stack above a guard is met after it, and
      // must start exactly where the guard ends. For 0x1000-0x2000 unreadable and 0x2000-0x9000
      // readable, address 0x1800 yields [0x2000, 0x9000).
      if (perms[0] == 'r' && (holds || (guardEnd && low == guardEnd))) {
        *start = low;
        *end = high;
        return true;
      }
      if (holds) guardEnd = high;
    }
    line = next + 1;
  }
  return false;
}

// Where the kernel refuses process_vm_readv (a strict seccomp profile): the
// mapping was found readable, so copy it directly, past a sanitizer's checks.
__attribute__((no_sanitize("address"))) void copyReadable(uint8_t* to, uint64_t from, size_t count) {
  auto* source = reinterpret_cast<const volatile uint8_t*>(from);
  for (size_t i = 0; i < count; ++i) to[i] = source[i];
}

// Codes without a matching signal here are reported as SIGABRT.
uint32_t signalOf(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_STACK_OVERFLOW:
      return SIGSEGV;
    case EXCEPTION_IN_PAGE_ERROR:
      return SIGBUS;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      return SIGILL;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
      return SIGFPE;
    default:
      return SIGABRT;
  }
}

// MINIDUMP_CONTEXT_AMD64 from the stand-in's CONTEXT.
uint32_t appendContext(Writer& w, const CONTEXT& c) {
  w.align(16);
  uint32_t at = w.reserve(kContextAmd64Size);
  w.put32(at + 48, kContextAmd64 | 0x7);  // control, integer, segments
  w.put32(at + 52, c.MxCsr);
  w.put16(at + 56, c.SegCs);
  w.put16(at + 58, c.SegDs);
  w.put16(at + 60, c.SegEs);
  w.put16(at + 62, c.SegFs);
  w.put16(at + 64, c.SegGs);
  w.put16(at + 66, c.SegSs);
  w.put32(at + 68, c.EFlags);
  const uint64_t registers[] = {c.Rax, c.Rcx, c.Rdx, c.Rbx, c.Rsp, c.Rbp, c.Rsi, c.Rdi, c.R8,
                                c.R9,  c.R10, c.R11, c.R12, c.R13, c.R14, c.R15, c.Rip};
  // The array follows the record's register order, so Rax lands at offset 120 and Rip, the 17th,
  // at 120 + 8 * 16 = 248. Reordering it would mislabel registers.
  for (size_t i = 0; i < sizeof registers / sizeof registers[0]; ++i) w.put64(uint32_t(at + 120 + 8 * i), registers[i]);
  return at;
}

}  // namespace

std::vector<uint8_t> buildDump(DWORD threadId, const EXCEPTION_POINTERS* exception) {
  Writer w;
  std::vector<Stream> streams;
  // Must cover the number of streams pushed below: the directory is reserved up front, and an
  // extra entry would overwrite the system information that follows it.
  constexpr uint32_t kStreamCount = 7;
  uint32_t header = w.reserve(32);
  uint32_t directory = w.reserve(12 * kStreamCount);

  // Without an exception context this stays zero. The context record is still written, but a zero
  // Rsp skips the stack capture.
  CONTEXT context{};
  if (exception && exception->ContextRecord) context = *exception->ContextRecord;

  // System information.
  utsname names{};
  uname(&names);
  unsigned major = 0, minor = 0, patch = 0;
  // A release such as "5.15.0-91-generic" gives 5, 15 and 0; numbers that do not parse stay 0.
  std::sscanf(names.release, "%u.%u.%u", &major, &minor, &patch);
  uint32_t csd = w.appendString(std::string(names.sysname) + " " + names.release + " " + names.version);
  w.align(8);
  uint32_t system = w.reserve(56);
#if defined(__aarch64__)
  w.put16(system, kArchitectureArm64);
#else
  w.put16(system, kArchitectureAmd64);
#endif
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  // The count has a single byte in the record, so a failed query or a value above 255 is stored as
  // 1.
  w.bytes[system + 6] = uint8_t(processors > 0 && processors < 256 ? processors : 1);
  w.put32(system + 8, major);
  w.put32(system + 12, minor);
  w.put32(system + 16, patch);
  w.put32(system + 20, kPlatformLinux);
  w.put32(system + 24, csd);
  streams.push_back({kSystemInfoStream, 56, system});

  uint32_t misc = w.reserve(kMiscInfoSize);
  w.put32(misc, kMiscInfoSize);
  w.put32(misc + 4, kMiscProcessId);
  w.put32(misc + 8, uint32_t(getpid()));
  streams.push_back({kMiscInfoStream, kMiscInfoSize, misc});

  // The faulting thread's registers and stack.
  uint32_t contextRva = appendContext(w, context);
  uint64_t stackStart = 0, stackEnd = 0, stackLow = 0, stackSize = 0;
  uint32_t stackRva = 0;
  if (context.Rsp && mappingOf(context.Rsp, &stackStart, &stackEnd)) {
    // Starts below the pointer to include the red zone, but not before the mapping. For mapping
    // [0x10000, 0x20000) and Rsp 0x18000, the copy starts at 0x17F80 and holds 0x8080 bytes. When
    // Rsp lies in the guard page, it starts at the mapping's first byte.
    stackLow = std::max(stackStart, context.Rsp - kRedZone);
    stackSize = std::min(stackEnd - stackLow, kStackBytes);
    w.align(16);
    stackRva = w.reserve(size_t(stackSize));
    // Through the kernel rather than a plain copy: a page that went away, or
    // a sanitizer's poisoned red zones, cannot stop the dump.
    iovec local{&w.bytes[stackRva], size_t(stackSize)};
    iovec remote{reinterpret_cast<void*>(stackLow), size_t(stackSize)};
    // A partial transfer also falls through to the direct copy, which starts again from the first
    // byte.
    if (process_vm_readv(getpid(), &local, 1, &remote, 1, 0) != ssize_t(stackSize))
      copyReadable(&w.bytes[stackRva], stackLow, size_t(stackSize));
  }

  w.align(4);
  uint32_t threads = w.reserve(4 + 48);
  w.put32(threads, 1);
  w.put32(threads + 4, threadId);
  w.put64(threads + 4 + 24, stackLow);
  w.put32(threads + 4 + 32, uint32_t(stackSize));
  w.put32(threads + 4 + 36, stackRva);
  w.put32(threads + 4 + 40, kContextAmd64Size);
  w.put32(threads + 4 + 44, contextRva);
  streams.push_back({kThreadListStream, 4 + 48, threads});

  // Points at the stack bytes already written for the thread instead of storing them twice.
  // Without a stack the list is just its zero count, and the stream size is 4.
  uint32_t memory = w.reserve(4 + 16);
  w.put32(memory, stackSize ? 1 : 0);
  w.put64(memory + 4, stackLow);
  w.put32(memory + 12, uint32_t(stackSize));
  w.put32(memory + 16, stackRva);
  streams.push_back({kMemoryListStream, stackSize ? 4u + 16u : 4u, memory});

  // The exception, in the Linux convention: the signal number as the code.
  w.align(8);
  uint32_t record = w.reserve(168);
  w.put32(record, threadId);
  if (exception && exception->ExceptionRecord) {
    const EXCEPTION_RECORD& e = *exception->ExceptionRecord;
    // An access violation carries the address it touched as its second parameter, which is
    // reported in place of the instruction's address.
    bool fault = e.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && e.NumberParameters >= 2;
    w.put32(record + 8, signalOf(e.ExceptionCode));
    w.put64(record + 24, fault ? uint64_t(e.ExceptionInformation[1]) : uint64_t(uintptr_t(e.ExceptionAddress)));
  } else {
    w.put32(record + 8, SIGABRT);
  }
  w.put32(record + 160, kContextAmd64Size);
  w.put32(record + 164, contextRva);
  streams.push_back({kExceptionStream, 168, record});

  // Modules, with their GNU build identifiers so debuggers match the files.
  std::vector<Module> modules;
  dl_iterate_phdr(collectModule, &modules);
  // Names and build identifiers vary in length and must stay out of the fixed 108-byte module
  // records, so they are written first. Both vectors run parallel to modules.
  std::vector<uint32_t> nameRvas, cvRvas;
  for (const Module& m : modules) {
    nameRvas.push_back(w.appendString(m.name));
    w.align(4);
    uint32_t cv = w.reserve(4 + m.buildId.size());
    w.put32(cv, kCvSignatureElfBuildId);
    // With no identifier, cv + 4 is the end of the buffer and must not be indexed.
    if (!m.buildId.empty()) std::memcpy(&w.bytes[cv + 4], m.buildId.data(), m.buildId.size());
    cvRvas.push_back(cv);
  }
  w.align(4);
  uint32_t moduleList = w.reserve(4 + 108 * modules.size());
  w.put32(moduleList, uint32_t(modules.size()));
  for (size_t i = 0; i < modules.size(); ++i) {
    uint32_t at = uint32_t(moduleList + 4 + 108 * i);
    w.put64(at, modules[i].base);
    w.put32(at + 8, uint32_t(modules[i].size));
    w.put32(at + 20, nameRvas[i]);
    w.put32(at + 76, uint32_t(4 + modules[i].buildId.size()));
    w.put32(at + 80, cvRvas[i]);
  }
  streams.push_back({kModuleListStream, uint32_t(4 + 108 * modules.size()), moduleList});

  std::string maps = readText("/proc/self/maps", kMapsLimit);
  uint32_t mapsRva = w.append(maps.data(), maps.size());
  streams.push_back({kLinuxMapsStream, uint32_t(maps.size()), mapsRva});

  w.put32(header, kSignature);
  w.put32(header + 4, kVersion);
  w.put32(header + 8, uint32_t(streams.size()));
  w.put32(header + 12, directory);
  w.put32(header + 20, uint32_t(std::time(nullptr)));
  for (size_t i = 0; i < streams.size(); ++i) {
    uint32_t at = uint32_t(directory + 12 * i);
    w.put32(at, streams[i].type);
    w.put32(at + 4, streams[i].size);
    w.put32(at + 8, streams[i].rva);
  }
  // bytes is a member, not a local variable, so without the move the whole dump would be copied.
  return std::move(w.bytes);
}

}  // namespace minidump
