/*
 * In AddressSanitizer builds, opens six X libraries with RTLD_NODELETE and drops the handles; a
 * missing one is skipped.
 */
#include "platform/SxXLibraries.h"

#include <dlfcn.h>

void sxKeepXLibrariesLoaded()
{
#if defined(__SANITIZE_ADDRESS__)
    for (const char* name : {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXinerama.so.1", "libXrender.so.1",
                             "libXrandr.so.2"})
        dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
}
