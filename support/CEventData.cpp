/*
 * Appends strings to the record's words and reads them back through one position that each
 * successful read advances.
 */
#include "CEventData.h"

void CEventData::PushWString(const std::u16string& text) {
  for (char16_t unit : text) m_words.push_back(uint32_t(unit));
  m_words.push_back(0);
}

uint32_t CEventData::ReadInt() {
  if (m_readPosition >= m_words.size()) {
    m_readFailed = true;
    return 0;
  }
  return m_words[m_readPosition++];
}

uint8_t CEventData::ReadChar() { return uint8_t(ReadInt() & 0xFFu); }

std::u16string CEventData::ReadWString() {
  std::u16string text;
  if (m_readPosition >= m_words.size()) {
    m_readFailed = true;
    return text;
  }
  while (m_readPosition < m_words.size()) {
    char16_t unit = char16_t(m_words[m_readPosition++] & 0xFFFFu);
    if (unit == 0) return text;
    text.push_back(unit);
  }
  m_readFailed = true;
  return text;
}

void CEventData::SetReadPosition(uint32_t position) {
  // Stored without clamping: a position past the last word is accepted, and the next read sets the
  // flag again.
  m_readPosition = position;
  m_readFailed = false;
}
