#pragma once

// The start-up sequence of a program built on the shell: the steps of every
// subsystem (the core's, the GPU's, the layers') are added and run, and shut
// down again, in reverse, when the object goes. One at a time per process.
struct ScopedAppStartup
{
    ScopedAppStartup();
    ~ScopedAppStartup();

    ScopedAppStartup(const ScopedAppStartup&) = delete;
    ScopedAppStartup& operator=(const ScopedAppStartup&) = delete;
};
