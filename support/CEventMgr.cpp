/*
 * Queues copies of event records under one lock, and keeps the newest push in m_lastPushed even
 * after it has been popped.
 */
#include "CEventMgr.h"

#include "CScopedLock.h"

namespace qor {

namespace {

// The one record type whose consecutive pushes collapse into the newest.
constexpr uint32_t kCollapsingType = 2;

}  // namespace

CEventMgr* CEventMgr::GetInstance() {
  static CEventMgr instance;
  return &instance;
}

CEventMgr* GetEventMgr() { return CEventMgr::GetInstance(); }

CEventMgr::CEventMgr() { SetInstance(this); }

CEventMgr::~CEventMgr() { SetInstance(nullptr); }

void CEventMgr::PushEvent(const CEventData& record) {
  CScopedLock guard(&m_lock);
  // Pops take from the front, so while the queue is not empty its back is the last pushed record,
  // the one to replace.
  if (!m_queue.empty() && record.GetType() == kCollapsingType && m_lastPushed.GetType() == kCollapsingType) {
    m_queue.pop_back();
  }
  m_queue.push_back(record);
  // The copy brings the source's read position along.
  m_queue.back().SetReadPosition(0);
  m_lastPushed = record;
}

bool CEventMgr::PopEvent(CEventData& record) {
  CScopedLock guard(&m_lock);
  if (m_queue.empty()) return false;
  record = m_queue.front();
  m_queue.pop_front();
  return true;
}

}  // namespace qor
