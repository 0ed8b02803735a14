/*
 * Forwards typed reads and writes to the shared datagram and returns its success flags. A failed
 * read keeps later ones answering false until SetReadPosition or a successful Set, so a caller can
 * read several fields and test only the last result.
 */
#include "CNetPacket.h"

CNetPacket::CNetPacket() : m_datagram(new qor::CDatagram), m_sender(UNASSIGNED_SYSTEM_ADDRESS) {}

bool CNetPacket::Set(const void* data, int32_t length) {
  if (!data || length <= 0) return false;
  // Filled before it replaces the old one, so an exception leaves the packet unchanged. Other
  // packets sharing the old datagram keep it.
  boost::shared_ptr<qor::CDatagram> datagram(new qor::CDatagram(length));
  datagram->WriteBytes(length, data);
  m_datagram = datagram;
  return true;
}

int32_t CNetPacket::GetSize() const { return m_datagram ? m_datagram->GetSize() : 0; }
const uint8_t* CNetPacket::GetData() const { return m_datagram ? m_datagram->GetData() : nullptr; }

void CNetPacket::SetReadPosition(int32_t position) {
  if (m_datagram) m_datagram->SetReadPosition(position);
}

bool CNetPacket::ReadBool(bool* value) {
  uint8_t byte = m_datagram->ReadByte();
  // Any non-zero byte counts as true, including the 0xFF of a failed read, so the result must be
  // checked. A null destination still consumes the byte.
  if (value) *value = byte != 0;
  return ReadSucceeded();
}

bool CNetPacket::ReadByte(uint8_t* value) {
  uint8_t byte = m_datagram->ReadByte();
  if (value) *value = byte;
  return ReadSucceeded();
}

bool CNetPacket::ReadShort(uint16_t* value) {
  uint16_t word = m_datagram->ReadShort();
  if (value) *value = word;
  return ReadSucceeded();
}

bool CNetPacket::ReadInt(uint32_t* value) {
  uint32_t word = m_datagram->ReadInt();
  if (value) *value = word;
  return ReadSucceeded();
}

bool CNetPacket::ReadFloat(float* value) {
  float number = m_datagram->ReadFloat();
  // A failed read stores -1.0, which can also be a genuine value.
  if (value) *value = number;
  return ReadSucceeded();
}

bool CNetPacket::ReadWString(std::u16string* value) {
  const char16_t* text = m_datagram->ReadWString();
  // Copied at once, as the text lies in the thread's reused buffer.
  if (value) *value = text;
  return ReadSucceeded();
}

bool CNetPacket::WriteBool(bool value) { return WriteByte(value ? 1 : 0); }

bool CNetPacket::WriteByte(uint8_t value) {
  m_datagram->WriteByte(value);
  return m_datagram->IsSuccessWrite();
}

bool CNetPacket::WriteShort(uint16_t value) {
  m_datagram->WriteShort(value);
  return m_datagram->IsSuccessWrite();
}

bool CNetPacket::WriteInt(uint32_t value) {
  m_datagram->WriteInt(value);
  return m_datagram->IsSuccessWrite();
}

bool CNetPacket::WriteFloat(float value) {
  m_datagram->WriteFloat(value);
  return m_datagram->IsSuccessWrite();
}

bool CNetPacket::WriteWString(const std::u16string& value) {
  // Passed as a zero-terminated string, so a zero unit inside the value ends what is written.
  m_datagram->WriteWString(value.c_str());
  return m_datagram->IsSuccessWrite();
}
