// A light pre-scan of XML text for its element nesting, so that a hostile
// file cannot drive the recursive parser into exhausting the stack.
#pragma once
#include <cstddef>

namespace qor {

// False when elements nest deeper than maxDepth anywhere in the text.
bool XmlNestingWithin(const char* text, size_t size, int maxDepth);

}  // namespace qor
