#pragma once

#include <functional>

// A gate the preset and project saves pass first thing on their workers, off
// the message thread: empty in the program; a test sets it (before the save
// starts) to hold a save inside its worker while it acts on the message
// thread.
inline std::function<void()>& saveWorkerGate()
{
    static std::function<void()> gate;
    return gate;
}
