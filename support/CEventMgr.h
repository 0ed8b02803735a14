// The process-wide first-in first-out queue of event records. Push and pop
// hold the queue's lock, so a producer and a consumer may run on different
// threads.
#pragma once
#include <list>

#include "CEventData.h"
#include "CMutex.h"
#include "Singleton.h"

namespace qor {

class CEventMgr : public Singleton<CEventMgr> {
 public:
  static CEventMgr* GetInstance();
  virtual ~CEventMgr();

  // Queues a copy, read from its first word. A record of type 2 pushed right
  // after another of type 2 replaces it while it is still queued.
  void PushEvent(const CEventData& record);
  // False, with the record untouched, when the queue is empty; otherwise the
  // oldest record moves into `record`.
  bool PopEvent(CEventData& record);

 private:
  CEventMgr();

  std::list<CEventData> m_queue;
  CEventData m_lastPushed;
  CMutex m_lock;
};

CEventMgr* GetEventMgr();

}  // namespace qor
