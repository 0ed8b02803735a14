// The game's log sink: level 0 marks an error, 2 information.
#pragma once

// GCC and Clang check the arguments against the format.
#if defined(__GNUC__)
#define LOG_FORMAT_CHECK __attribute__((format(printf, 2, 3)))
#else
#define LOG_FORMAT_CHECK
#endif

void Log(int level, const char* format, ...) LOG_FORMAT_CHECK;
