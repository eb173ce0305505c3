#pragma once

#include <EGL/egl.h>

// The one OpenGL ES 2 context of the process, with its EGL display and a 1 x 1
// pbuffer surface that is current together with it. Every filter, pass and
// renderer draws into framebuffer objects of its own; nothing is drawn to the
// pbuffer.
//
// The context is shared by whichever thread renders through a nesting counter:
// acquire makes it current on the calling thread and counts up, release counts
// down and lets go of it at 0, releaseAll lets go at once. None of this locks:
// every caller holds the GPU render lock (GPURenderGlobals.h) for the whole of
// its GPU work and ends with releaseAll, best through ScopedGpuRender, so the
// context is never left current on a thread that has finished (Mesa refuses a
// context to a second thread while it is current on another).
//
// Failures are never silent: a context that cannot be made or made current is
// logged and reported through the results, so that no pass carries on and
// hands back an image it never drew.
class GPUImageOpenGLESContext
{
public:
    virtual ~GPUImageOpenGLESContext();

    // The instance, made on the first call with null handles and counter 0.
    static GPUImageOpenGLESContext* getInstance();

    // The EGL context, creating display, surface and context on the first
    // call; null when that failed (logged once; later calls do not retry).
    EGLContext ensureEglContext();

    // Counts up and makes the context current on the calling thread, on every
    // call. False (logged) when there is no context or it could not be made
    // current here; the count goes up either way, so releases still pair.
    static bool acquire();

    // Counts down; at 0 or below the calling thread lets go of the context.
    static void release();

    // When the count is not 0: sets it to 0 and lets go of the context on the
    // calling thread. Nothing at all when the count is 0.
    static void releaseAll();

    // The largest texture edge the GL accepts (queried once, inside its own
    // acquire and release), lowered to the limit set by
    // setMaxTextureSizeLimit when that is smaller. 0 when there is no context.
    // Every tiling decision reads the size through here.
    static int getMaxTextureSize();

    // Lowers what getMaxTextureSize reports, so tiling can be exercised at
    // small sizes; 0 removes the limit.
    static void setMaxTextureSizeLimit(int limit);

    // Destroys the EGL objects and the instance. Part of the GPU shut-down
    // (stopGpuRendering); the caller holds the GPU render lock.
    static void shutdown();

    // Whether an instance exists and its context was made.
    static bool hasContext();

    int getNestingCount() const noexcept { return nestingCount; }
    EGLDisplay getDisplay() const noexcept { return display; }
    EGLSurface getSurface() const noexcept { return surface; }
    EGLContext getContext() const noexcept { return context; }

private:
    GPUImageOpenGLESContext() = default;

    bool makeCurrent();
    void releaseFromThread();

    EGLContext context = EGL_NO_CONTEXT;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    int nestingCount = 0;
    bool setupFailed = false;
    bool displayInitialised = false;
    int queriedMaxTextureSize = 0;
    int maxTextureSizeLimit = 0;
};

// Holds the shared context for a scope: acquires it on construction and
// releases it on destruction (the release pairs even when acquire failed).
class ScopedGpuContext
{
public:
    ScopedGpuContext() : acquired(GPUImageOpenGLESContext::acquire()) {}
    ~ScopedGpuContext() { GPUImageOpenGLESContext::release(); }
    ScopedGpuContext(const ScopedGpuContext&) = delete;
    ScopedGpuContext& operator=(const ScopedGpuContext&) = delete;

    // Whether the context is current on this thread.
    bool isCurrent() const noexcept { return acquired; }

private:
    const bool acquired;
};
