/*
 * Creates the shared EGL context lazily and hands it from thread to thread through a nesting
 * count. acquire leads through makeCurrent to ensureEglContext, which builds display, surface and
 * context once; release and releaseAll lead to releaseFromThread, which unbinds the context but
 * keeps it for the next user. The count, the handles and the failure flag live in one unlocked
 * instance, so callers must serialise their use of it. shutdown discards all of that state, and a
 * later call starts again from nothing.
 */
#include "gpu/GPUImageOpenGLESContext.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "gpu/GPULog.h"

namespace
{
GPUImageOpenGLESContext* instance = nullptr;

juce::String eglErrorText()
{
    // eglGetError resets the stored error as it reads it, so asking twice about one failure would
    // give 0x3000, success, the second time.
    return "EGL error 0x" + juce::String::toHexString(static_cast<int>(eglGetError()));
}

// A display that needs no window system: Mesa's surfaceless platform where it
// exists, the default display otherwise.
EGLDisplay openDisplay()
{
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // eglGetProcAddress may return a pointer even for a function the display cannot support, so
    // both the pointer and the display it yields are checked before falling back.
    if (getPlatformDisplay != nullptr)
    {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY)
            return display;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}
} // namespace

GPUImageOpenGLESContext::~GPUImageOpenGLESContext()
{
    if (display == EGL_NO_DISPLAY)
        return;
    // A context that is still current is only marked for deletion by eglDestroyContext, so it is
    // unbound first. Context and surface then go before eglTerminate, which ends the display they
    // belong to.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT)
        eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE)
        eglDestroySurface(display, surface);
    if (displayInitialised)
        eglTerminate(display);
    eglReleaseThread();
}

GPUImageOpenGLESContext* GPUImageOpenGLESContext::getInstance()
{
    // After shutdown this makes a fresh instance, so a failed set-up may be tried again and any
    // texture size limit is gone.
    if (instance == nullptr)
        instance = new GPUImageOpenGLESContext();
    return instance;
}

EGLContext GPUImageOpenGLESContext::ensureEglContext()
{
    if (context != EGL_NO_CONTEXT)
        return context;
    // Failure is remembered, so a machine without a usable display does not repeat the set-up and
    // its log line on every acquire.
    if (setupFailed)
        return EGL_NO_CONTEXT;

    // Whatever was already opened stays in the members, and the destructor frees it.
    auto fail = [this](const juce::String& step) {
        logGpuFailure("cannot create the OpenGL ES context: " + step + " failed (" + eglErrorText() + ")");
        setupFailed = true;
        return EGL_NO_CONTEXT;
    };

    display = openDisplay();
    if (display == EGL_NO_DISPLAY)
        return fail("opening a display");

    EGLint major = 0, minor = 0;
    if (eglInitialize(display, &major, &minor) != EGL_TRUE)
        return fail("eglInitialize");
    displayInitialised = true;

    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE)
        return fail("eglBindAPI");

    // The colour sizes are minimums, so a config with more than 8 bits a channel can match as
    // well.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_SAMPLE_BUFFERS, EGL_DONT_CARE,
                                       EGL_RED_SIZE, 8,
                                       EGL_GREEN_SIZE, 8,
                                       EGL_BLUE_SIZE, 8,
                                       EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig also returns EGL_TRUE when nothing matches, so the count has to be checked
    // too.
    if (eglChooseConfig(display, configAttributes, &config, 1, &configCount) != EGL_TRUE || configCount < 1)
        return fail("choosing an RGBA 8-bit ES 2 pbuffer config");

    const EGLint surfaceAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE)
        return fail("eglCreatePbufferSurface");

    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext made = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (made == EGL_NO_CONTEXT)
        return fail("eglCreateContext");
    context = made;

    if (eglMakeCurrent(display, surface, surface, context) != EGL_TRUE)
    {
        // The handle is cleared because a non-null context counts as ready: ensureEglContext would
        // return it and hasContext would report true.
        eglDestroyContext(display, context);
        context = EGL_NO_CONTEXT;
        return fail("eglMakeCurrent");
    }

    eglSwapInterval(display, 0);
    eglGetError(); // a pbuffer may not take a swap interval; that is of no account
    return context;
}

bool GPUImageOpenGLESContext::makeCurrent()
{
    if (ensureEglContext() == EGL_NO_CONTEXT)
        return false;
    // Needed even though set-up already binds the context: that happened on the thread that
    // created it, and this may be another one.
    if (eglMakeCurrent(display, surface, surface, context) != EGL_TRUE)
    {
        logGpuFailure("cannot make the OpenGL ES context current on this thread (" + eglErrorText() + ")");
        return false;
    }
    return true;
}

void GPUImageOpenGLESContext::releaseFromThread()
{
    ensureEglContext();
    if (display != EGL_NO_DISPLAY && displayInitialised)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool GPUImageOpenGLESContext::acquire()
{
    auto* self = getInstance();
    ++self->nestingCount;
    return self->makeCurrent();
}

void GPUImageOpenGLESContext::release()
{
    auto* self = getInstance();
    // Two nested acquires count 2, then 1 with the context still bound, then 0 and it is let go.
    // Each release needs its own acquire: an extra one leaves -1, and the next acquire would only
    // bring the count back to 0.
    --self->nestingCount;
    if (self->nestingCount > 0)
        return;
    self->releaseFromThread();
}

void GPUImageOpenGLESContext::releaseAll()
{
    auto* self = getInstance();
    if (self->nestingCount == 0)
        return;
    self->nestingCount = 0;
    self->releaseFromThread();
}

int GPUImageOpenGLESContext::getMaxTextureSize()
{
    auto* self = getInstance();
    // 0 means not known yet, so a failed query is not cached as an answer. Inside a caller's
    // acquire the pair below leaves the context bound; outside one it is let go again.
    if (self->queriedMaxTextureSize == 0)
    {
        if (acquire())
        {
            GLint size = 0;
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
            self->queriedMaxTextureSize = size > 0 ? size : 0;
        }
        release();
    }
    const int limit = self->maxTextureSizeLimit;
    // If the GL reports 4096, a limit of 1024 gives 1024 and a limit of 8192 gives 4096. An
    // unknown size stays 0 whatever the limit.
    if (limit > 0 && limit < self->queriedMaxTextureSize)
        return limit;
    return self->queriedMaxTextureSize;
}

void GPUImageOpenGLESContext::setMaxTextureSizeLimit(int limit)
{
    getInstance()->maxTextureSizeLimit = limit > 0 ? limit : 0;
}

void GPUImageOpenGLESContext::shutdown()
{
    delete instance;
    instance = nullptr;
}

bool GPUImageOpenGLESContext::hasContext()
{
    // Reads the pointer directly, because getInstance would create an instance just to answer the
    // question.
    return instance != nullptr && instance->context != EGL_NO_CONTEXT;
}
