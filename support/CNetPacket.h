// One message's bytes on their way through the ranking client: a shared
// CDatagram and the address of the peer that sent it. Copies share the
// datagram, its read position and its failure flag included.
#pragma once
#include <RakNetTypes.h>

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "CDatagram.h"

class CNetPacket {
 public:
  // A fresh 256-byte datagram; the sender is UNASSIGNED_SYSTEM_ADDRESS.
  CNetPacket();

  // Replaces the datagram with one holding a copy of the bytes, read from
  // the start. False, with nothing changed, for no data or length 0.
  bool Set(const void* data, int32_t length);
  int32_t GetSize() const;
  const uint8_t* GetData() const;
  void SetReadPosition(int32_t position);

  // Each stores the value when the destination is not null and answers
  // whether no read since the last rewind has failed.
  bool ReadBool(bool* value);
  bool ReadByte(uint8_t* value);
  bool ReadShort(uint16_t* value);
  bool ReadInt(uint32_t* value);
  bool ReadFloat(float* value);
  bool ReadWString(std::u16string* value);

  bool WriteBool(bool value);
  bool WriteByte(uint8_t value);
  bool WriteShort(uint16_t value);
  bool WriteInt(uint32_t value);
  bool WriteFloat(float value);
  bool WriteWString(const std::u16string& value);

  const SystemAddress& GetSender() const { return m_sender; }
  void SetSender(const SystemAddress& sender) { m_sender = sender; }
  const boost::shared_ptr<qor::CDatagram>& GetDatagram() const { return m_datagram; }

 private:
  bool ReadSucceeded() const { return m_datagram->IsSuccessRead(); }

  boost::shared_ptr<qor::CDatagram> m_datagram;
  SystemAddress m_sender;
};
