#pragma once

#include <string>

// The programs' one malloc setting. A painting allocates and frees images of
// tens of megabytes (48 MB each at 12 megapixels, also inside the GL driver);
// glibc hands every such block out as fresh memory from the system and gives
// it back on free, so the first write of each costs about twelve thousand
// page faults. glibc's huge-page tunable makes malloc ask the kernel for
// transparent huge pages, which cuts that to a few dozen and halves the
// processor time of a 12-megapixel render outside the GPU passes. Tunables
// are read only when a program starts: a program calls
// sxRestartWithHugePageMalloc first thing in main, which starts the program
// again in place with the tunable set. Libraries never call it.

// The GLIBC_TUNABLES value that adds the huge-page tunable to existing (the
// variable's value, or null when unset); empty when existing already sets it.
std::string sxTunablesWithHugePages(const char* existing);

// Starts the running program again (the same process, arguments and
// environment) with the huge-page tunable added, unless it is set already.
// Returns only when nothing had to be done or the restart failed; the program
// then goes on as it is.
void sxRestartWithHugePageMalloc() noexcept;
