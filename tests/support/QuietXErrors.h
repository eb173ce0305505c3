#pragma once

// Top-level windows of the framework (alert boxes) opened by a test or a
// demo. On a display without a window manager the framework reads window
// properties through atoms the server does not know yet, and Xlib's own error
// handler then ends the process. The framework's applications install
// handlers of their own that only note such errors; this does the same, while
// it lives, for a program that is not one of them. The X libraries stay
// loaded to the end, as in the application.
#include <dlfcn.h>

#include "platform/SxXLibraries.h"

class ScopedQuietXErrors
{
public:
    ScopedQuietXErrors()
    {
        sxKeepXLibrariesLoaded();
        if (void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NODELETE))
            setHandler = reinterpret_cast<SetHandler>(dlsym(library, "XSetErrorHandler"));
        if (setHandler != nullptr)
            previous = setHandler(&noteOnly);
    }

    ~ScopedQuietXErrors()
    {
        if (setHandler != nullptr)
            setHandler(previous);
    }

    ScopedQuietXErrors(const ScopedQuietXErrors&) = delete;
    ScopedQuietXErrors& operator=(const ScopedQuietXErrors&) = delete;

private:
    // Xlib's int (*)(Display*, XErrorEvent*), without Xlib's headers.
    using Handler = int (*)(void*, void*);
    using SetHandler = Handler (*)(Handler);

    static int noteOnly(void*, void*) { return 0; }

    SetHandler setHandler = nullptr;
    Handler previous = nullptr;
};
