// The C runtime's low-level file calls: the descriptor under a stdio stream
// and the flush that puts its data on the disk.
#pragma once
#include <stdio.h>

// Writes the descriptor's data through to the disk: 0, or -1 with errno set.
int _commit(int fd);
// The descriptor of a stream (declared by stdio.h on Windows).
int _fileno(FILE* stream);
