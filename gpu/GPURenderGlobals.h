#pragma once

#include <memory>

#include <juce_core/juce_core.h>

class GLProgram;
class ProgramCache;

// The process-wide objects of the GPU code: the GPU render lock, the program
// cache and the programs that passes make once and keep. They are built by
// startGpuRendering during start-up and freed by stopGpuRendering at exit, in
// the order the start-up sequence chooses; nothing here is built by a static
// initialiser. Using them outside that span stops the program with a message.

void startGpuRendering();

// Deletes every kept program (making the context current for that when it
// exists), destroys the GL context and frees the lock. Call it once no other
// thread renders any more.
void stopGpuRendering();

bool isGpuRenderingStarted() noexcept;

// The re-entrant lock that serialises all GPU work of the process. Take it
// through ScopedGpuRender.
juce::CriticalSection& getGpuRenderLock();

ProgramCache& getProgramCache();

// A program that a pass makes on its first use and keeps until
// stopGpuRendering, found by the pass's own key. Empty until the pass stores one.
std::unique_ptr<GLProgram>& getKeptProgram(const juce::String& key);

// An object that GPU code makes on its first use and keeps until
// stopGpuRendering, found by its user's own key: dab images, sheets and the
// renderers that hold GL objects. They are destroyed before the programs,
// with the context current when there is one; a restart starts without them.
class GpuKeptObject
{
public:
    virtual ~GpuKeptObject() = default;
};

std::unique_ptr<GpuKeptObject>& getKeptObject(const juce::String& key);

// The kept program of a full-image pass: the default vertex text with the
// given fragment text and the attributes "position" and
// "inputTextureCoordinate", made and linked on its first use. Null (logged)
// when it cannot be built.
GLProgram* getKeptQuadProgram(const juce::String& key, const juce::String& fragmentText);

// Holds the GPU render lock for its lifetime and, when the outermost guard of
// the thread ends, lets go of the GL context (releaseAll) before it unlocks,
// so the context is never left current on a thread whose GPU work is over.
// Every GPU user (an effect render, a test, the start-up probe) runs inside one.
class ScopedGpuRender
{
public:
    ScopedGpuRender();
    ~ScopedGpuRender();

    ScopedGpuRender(const ScopedGpuRender&) = delete;
    ScopedGpuRender& operator=(const ScopedGpuRender&) = delete;

private:
    juce::CriticalSection& lock;
};
