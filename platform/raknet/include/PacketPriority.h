// How a message is queued and delivered.
#pragma once

// Every priority is sent at once from the caller's thread; the order of
// messages on one ordering channel is kept whatever their priorities.
enum PacketPriority { SYSTEM_PRIORITY, HIGH_PRIORITY, MEDIUM_PRIORITY, LOW_PRIORITY, NUMBER_OF_PRIORITIES };

enum PacketReliability {
  UNRELIABLE,            // may be lost, duplicated never, order not kept
  UNRELIABLE_SEQUENCED,  // may be lost; an older one arriving late is dropped
  RELIABLE,              // arrives once
  RELIABLE_ORDERED,      // arrives once, in send order on its channel
  RELIABLE_SEQUENCED     // delivered as RELIABLE_ORDERED
};
