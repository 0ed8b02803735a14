// An event record: a sequence of 32-bit words, the record's type first. A
// string is one word per UTF-16 unit and a zero word; a bool is one word
// holding 0 or 1. Reads past the last word set a failure flag and yield 0.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CEventData {
 public:
  void PushInt(uint32_t word) { m_words.push_back(word); }
  void PushWString(const std::u16string& text);

  uint32_t ReadInt();
  // The low byte of the next word.
  uint8_t ReadChar();
  // Units up to and including the first word whose low 16 bits are zero; a
  // string cut off by the end of the record stops there and sets the flag.
  std::u16string ReadWString();

  // The first word (0 for an empty record), whatever the read position.
  uint32_t GetType() const { return m_words.empty() ? 0 : m_words.front(); }
  void SetReadPosition(uint32_t position);
  uint32_t GetReadPosition() const { return m_readPosition; }
  bool IsSuccessRead() const { return !m_readFailed; }
  const std::vector<uint32_t>& GetWords() const { return m_words; }

 private:
  std::vector<uint32_t> m_words;
  uint32_t m_readPosition = 0;
  bool m_readFailed = false;
};
