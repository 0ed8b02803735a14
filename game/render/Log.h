// The game's log sink: level 0 marks an error, 2 information.
#pragma once

void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
