// Splits a line into tokens at blanks and line feeds; double quotes group
// blanks into one token. A line starting with "{" is first cut in place to
// the text between the brace and the first "}".
#pragma once
#include <cstddef>

// Size of the token buffer the three-argument form assumes.
constexpr size_t kTokenBufferSize = 64;

// Copies token number index (from 0) into out, NUL-terminated and cut to
// outSize - 1 characters. A line that breaks the rules (a "{" without "}",
// too few tokens, an unclosed quote) gives what could be read, or an empty
// token, and a log line. Returns out.
char* GetToken(char* out, size_t outSize, char* line, int index);
// The same for an out buffer of kTokenBufferSize bytes.
char* GetToken(char* out, char* line, int index);
