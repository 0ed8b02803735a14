#include "XmlNesting.h"

#include <cctype>
#include <cstring>

namespace qor {

namespace {

// Position just past the first occurrence of token at or after from, or size.
size_t SkipPast(const char* text, size_t size, size_t from, const char* token) {
  size_t length = std::strlen(token);
  for (size_t i = from; i + length <= size; ++i)
    if (std::memcmp(text + i, token, length) == 0) return i + length;
  return size;
}

bool StartsWith(const char* text, size_t size, size_t at, const char* token) {
  size_t length = std::strlen(token);
  return at + length <= size && std::memcmp(text + at, token, length) == 0;
}

// Like the parser: a tag name starts with a letter, '_' or any byte above 126.
bool StartsName(unsigned char c) { return c > 126 || std::isalpha(c) || c == '_'; }

}  // namespace

bool XmlNestingWithin(const char* text, size_t size, int maxDepth) {
  int depth = 0;
  size_t i = 0;
  while (i < size) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    if (StartsWith(text, size, i, "<!--")) {
      i = SkipPast(text, size, i + 4, "-->");
    } else if (StartsWith(text, size, i, "<![CDATA[")) {
      i = SkipPast(text, size, i + 9, "]]>");
    } else if (StartsWith(text, size, i, "</")) {
      if (depth > 0) --depth;
      i = SkipPast(text, size, i + 2, ">");
    } else if (i + 1 < size && StartsName(static_cast<unsigned char>(text[i + 1]))) {
      // An element's start tag: quoted attribute values may hold '>'.
      size_t j = i + 1;
      char quote = 0;
      bool closed = false, empty = false;
      for (; j < size; ++j) {
        char c = text[j];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          closed = true;
          empty = text[j - 1] == '/';
          break;
        }
      }
      if (!closed) return true;  // the text ends inside the tag
      if (!empty && ++depth > maxDepth) return false;
      i = j + 1;
    } else {
      // Declarations, processing instructions and unknown tags do not nest.
      i = SkipPast(text, size, i + 1, ">");
    }
  }
  return true;
}

}  // namespace qor
