/*
 * Keeps image textures that can be looked up by name. Add walks the list and hands back a member
 * that already has the name; otherwise it loads a new one and links it. Find makes the same walk
 * but never loads. Initialize has to run first, because it prepares the pool the list nodes live
 * in and attaches the list to it. The members are separate heap objects, so Terminate deletes them
 * one by one before it drops the nodes.
 */
#include "TexMgr.h"

#include <cstring>
#include <new>

#include "Log.h"

bool TexMgr::Initialize() {
  m_poolStart = m_storage;
  m_poolSize = kPoolSize;
  // A single header at the start describes the rest of the storage as one block: 40960 bytes less
  // the header itself.
  auto* block = reinterpret_cast<MemBlockHeader*>(m_storage);
  *block = MemBlockHeader{0, kPoolSize - kHeaderSize, 0, {0, 0, 0}};
  Attach(this);
  Log(2, "MemCommon::initialize complete.");
  Log(2, "MemCommon::create complete. max buffer is [%d]bytes.", int(kPoolSize));
  Log(2, "TexMgr::initialize complete.");
  Log(2, "TexMgr::maximum number of member is [%d]", int(kLoggedMaximum));
  return true;
}

TexMember* TexMgr::Add(RenderDevice* device, const char* name, const char* directory, uint16_t, uint32_t, uint32_t,
                       FilePAK* archive) {
  if (!name || !m_pool) return nullptr;
  for (MemLinkerNode* node = Head(); node; node = Next(node)) {
    TexMember* member = MemberOf(node);
    if (member && std::strcmp(member->GetName(), name) == 0) {
      Log(2, "TexMgr::can not add member object. this [%s]file already exist.", name);
      return member;
    }
  }

  auto* member = new (std::nothrow) TexMember();
  if (!member) return nullptr;
  member->Initialize();
  bool loaded = false;
  if (archive) {
    FilePAKEntry entry = {};
    FILE* file = nullptr;
    if (archive->Find(&entry, name, &file))
      loaded = member->Create(device, name, directory, 0, 0, 0, 0, 0, file, entry.begin, entry.size);
  } else {
    loaded = member->Create(device, name, directory, 0, 0, 0, 0, 0, nullptr, 0, 0);
  }
  if (!loaded) {
    // Dropped: the modes get no handle for it and skip its quads, instead
    // of drawing them with whatever texture was bound before.
    Log(0, "TexMgr::can not load [%s] texture file.", name);
    // The member is not in the list yet, so Terminate would never reach it; it has to be released
    // here.
    member->Terminate();
    delete member;
    return nullptr;
  }

  // Linking comes last, so a texture that failed to load is never in the list for Find to return.
  if (!MemLinker::Add(member)) {
    Log(0, "TexMgr::can not add member object.");
    member->Terminate();
    delete member;
    return nullptr;
  }
  return member;
}

TexMember* TexMgr::Find(const char* name) {
  for (MemLinkerNode* node = Head(); name && node; node = Next(node)) {
    TexMember* member = MemberOf(node);
    if (member && std::strcmp(member->GetName(), name) == 0) {
      Log(2, "TexMgr::find [%s] texture file.", name);
      return member;
    }
  }
  Log(0, "TexMgr::can not find [%s] texture file.", name ? name : "");
  return nullptr;
}

bool TexMgr::Terminate() {
  // The walk reads the nodes, so DeleteAll may only follow it.
  for (MemLinkerNode* node = Head(); node; node = Next(node)) {
    if (TexMember* member = MemberOf(node)) {
      member->Terminate();
      delete member;
      // node->member counts from 1 and m_slots from 0, so member 1 sits in slot 0.
      m_slots[node->member - 1] = nullptr;
    }
  }
  m_poolStart = nullptr;
  m_poolSize = 0;
  Log(2, "MemCommon::terminate complete.");
  DeleteAll();
  Log(2, "TexMgr::terminate complete.");
  return true;
}
