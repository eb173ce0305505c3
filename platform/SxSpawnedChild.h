#pragma once

#include <sys/types.h>

// Waits for a child process the program started (and does not wait for
// itself) on a thread of its own, so that it leaves no zombie behind.
void sxReapChildAside(pid_t child);
