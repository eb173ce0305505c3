/*
 * Owns the process-wide GPU state behind one pointer, which is set by startGpuRendering and
 * cleared by stopGpuRendering. The accessors reach it through requireGlobals, which aborts when it
 * is null. Passes look up their kept programs and objects by key and fill the slot on first use.
 * ScopedGpuRender takes the lock and counts its nesting, so the GL context is released when the
 * outermost guard ends.
 */
#include "gpu/GPURenderGlobals.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/ProgramCache.h"

namespace
{
struct GpuGlobals
{
    juce::CriticalSection renderLock;
    ProgramCache programCache;
    std::map<juce::String, std::unique_ptr<GLProgram>> keptPrograms;
    std::map<juce::String, std::unique_ptr<GpuKeptObject>> keptObjects;
    int guardDepth = 0; // ScopedGpuRender nesting of the thread holding the lock
};

GpuGlobals* globals = nullptr;

GpuGlobals& requireGlobals()
{
    if (globals == nullptr)
    {
        std::fputs("GPU objects used before startGpuRendering or after stopGpuRendering\n", stderr);
        std::abort();
    }
    return *globals;
}
} // namespace

void startGpuRendering()
{
    if (globals == nullptr)
        globals = new GpuGlobals();
}

void stopGpuRendering()
{
    if (globals == nullptr)
        return;
    {
        // The inner block ends this scope before the delete below, since the lock is a member of
        // the object being deleted.
        const juce::ScopedLock scope(globals->renderLock);
        // GL objects can only be deleted with the context current.
        const bool current = GPUImageOpenGLESContext::hasContext() && GPUImageOpenGLESContext::acquire();
        // Kept objects delete their GL objects themselves when they can.
        globals->keptObjects.clear();
        if (current)
        {
            globals->programCache.clear();
            globals->keptPrograms.clear();
        }
        else
        {
            // Without a context there are no GL objects to delete; free the records only.
            globals->programCache.abandonAll();
            for (auto& entry : globals->keptPrograms)
                if (entry.second != nullptr)
                    entry.second->abandon();
            globals->keptPrograms.clear();
        }
        GPUImageOpenGLESContext::releaseAll();
        GPUImageOpenGLESContext::shutdown();
    }
    delete globals;
    globals = nullptr;
}

bool isGpuRenderingStarted() noexcept
{
    return globals != nullptr;
}

juce::CriticalSection& getGpuRenderLock()
{
    return requireGlobals().renderLock;
}

ProgramCache& getProgramCache()
{
    return requireGlobals().programCache;
}

std::unique_ptr<GLProgram>& getKeptProgram(const juce::String& key)
{
    // Looking up an unknown key inserts an empty slot; std::map keeps the reference valid while
    // other keys are added.
    return requireGlobals().keptPrograms[key];
}

std::unique_ptr<GpuKeptObject>& getKeptObject(const juce::String& key)
{
    return requireGlobals().keptObjects[key];
}

GLProgram* getKeptQuadProgram(const juce::String& key, const juce::String& fragmentText)
{
    auto& slot = getKeptProgram(key);
    if (slot == nullptr)
    {
        auto program = std::make_unique<GLProgram>(defaultVertexText, fragmentText, key);
        program->addAttribute("position");
        program->addAttribute("inputTextureCoordinate");
        // A failed link leaves the slot empty, so the next call builds again; after a success
        // fragmentText is ignored and the kept program returned.
        if (!program->link())
            return nullptr;
        slot = std::move(program);
    }
    return slot.get();
}

ScopedGpuRender::ScopedGpuRender() : lock(getGpuRenderLock())
{
    lock.enter();
    ++requireGlobals().guardDepth;
}

ScopedGpuRender::~ScopedGpuRender()
{
    // A nested guard takes the depth from 2 to 1 and keeps the context; at 0 it is released before
    // the unlock, so the next thread can make it current.
    if (--requireGlobals().guardDepth == 0)
        GPUImageOpenGLESContext::releaseAll();
    lock.exit();
}
