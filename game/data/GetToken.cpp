#include "GetToken.h"

#include <cstring>

#include "Log.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\n'; }

}  // namespace

char* GetToken(char* out, size_t outSize, char* line, int index) {
  if (!out || outSize == 0) return out;
  out[0] = '\0';
  if (!line || index < 0) return out;

  if (line[0] == '{') {
    char* close = std::strchr(line, '}');
    if (!close) {
      Log(0, "GetToken::no closing brace in [%s]", line);
      return out;
    }
    size_t inner = size_t(close - line) - 1;
    std::memmove(line, line + 1, inner);
    line[inner] = '\0';
  }

  // Walk to the start of the token: every blank or line feed outside quotes
  // ends one token, so two blanks in a row hold an empty one.
  const char* p = line;
  bool quoted = false;
  for (int separators = 0; separators < index; ++p) {
    if (*p == '\0') {
      Log(0, "GetToken::no token [%d] in the line", index);
      return out;
    }
    if (*p == '"')
      quoted = !quoted;
    else if (!quoted && IsSeparator(*p))
      ++separators;
  }

  size_t length = 0;
  bool cut = false;
  auto put = [&](char c) {
    if (length + 1 < outSize)
      out[length++] = c;
    else
      cut = true;
  };
  while (*p && !IsSeparator(*p)) {
    if (*p != '"') {
      put(*p++);
      continue;
    }
    // A quoted run: the quote is dropped, the next character is taken as it
    // is, and everything up to the closing quote belongs to the token.
    ++p;
    if (*p == '\0') break;
    put(*p++);
    while (*p && *p != '"') put(*p++);
    if (*p == '\0') Log(0, "GetToken::unclosed quote in token [%d]", index);
    break;
  }
  out[length] = '\0';
  if (cut) Log(0, "GetToken::token [%d] longer than [%d] characters cut.", index, int(outSize - 1));

  // A token that began with two quotes keeps the second one: drop it and cut
  // the token at its next quote.
  if (out[0] == '"') {
    std::memmove(out, out + 1, std::strlen(out));
    if (char* q = std::strchr(out, '"')) *q = '\0';
  }
  return out;
}

char* GetToken(char* out, char* line, int index) { return GetToken(out, kTokenBufferSize, line, index); }
