/*
 * Checks the life of the one shared EGL context: when it is made, which calls leave it current on
 * a thread, and how its nesting counter moves. Acquire and release change the counter, and the
 * context is let go when it returns to 0; ScopedGpuRender does the same for whatever is still held
 * when the outermost guard ends. The last test repeats this on three threads that draw in turn.
 */
#include "tests/gpu/GpuTestSupport.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <atomic>
#include <thread>

using GPUContextTest = GpuTest;

TEST_F(GPUContextTest, InstanceStartsEmptyAndContextIsMadeOnce)
{
    const ScopedGpuRender render;
    auto* context = GPUImageOpenGLESContext::getInstance();
    // Taking the guard above must neither make a context nor count as an acquire, so both values
    // are still at their start here.
    EXPECT_EQ(context->getContext(), EGL_NO_CONTEXT);
    EXPECT_EQ(context->getNestingCount(), 0);

    const EGLContext made = context->ensureEglContext();
    ASSERT_NE(made, EGL_NO_CONTEXT);
    const EGLDisplay display = context->getDisplay();
    const EGLSurface surface = context->getSurface();
    // A second call has to return the existing handles. A new context would not have the textures
    // and programs made in the first.
    EXPECT_EQ(context->ensureEglContext(), made);
    EXPECT_EQ(context->getDisplay(), display);
    EXPECT_EQ(context->getSurface(), surface);
    // One instance: the context made through it is the one the instance has.
    EXPECT_EQ(GPUImageOpenGLESContext::getInstance()->getContext(), made);
}

TEST_F(GPUContextTest, NestingCounterDecidesWhenTheThreadLetsGo)
{
    const ScopedGpuRender render;
    auto* context = GPUImageOpenGLESContext::getInstance();

    ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
    ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
    // Two acquires need two releases: the first leaves the count at 1 with the context still
    // current, the second brings it to 0 and unbinds it.
    GPUImageOpenGLESContext::release();
    EXPECT_EQ(context->getNestingCount(), 1);
    EXPECT_EQ(eglGetCurrentContext(), context->getContext());
    GPUImageOpenGLESContext::release();
    EXPECT_EQ(context->getNestingCount(), 0);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

    for (int i = 0; i < 5; ++i)
        GPUImageOpenGLESContext::acquire();
    // However deep the nesting, here five levels, one call brings the count to 0 and unbinds the
    // context.
    GPUImageOpenGLESContext::releaseAll();
    EXPECT_EQ(context->getNestingCount(), 0);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

    // An unmatched release goes below 0 and the thread still holds nothing.
    GPUImageOpenGLESContext::release();
    EXPECT_EQ(context->getNestingCount(), -1);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    GPUImageOpenGLESContext::releaseAll();
}

TEST_F(GPUContextTest, ScopedRenderLetsGoOfTheContextWhenTheOutermostGuardEnds)
{
    {
        const ScopedGpuRender outer;
        {
            const ScopedGpuRender inner;
            // This acquire is deliberately left without a release. The inner guard's end must not
            // undo it, but the outer guard's end must, leaving the count at 0.
            ASSERT_TRUE(GPUImageOpenGLESContext::acquire());
        }
        EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT) << "an inner guard must not take the context away";
    }
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_EQ(GPUImageOpenGLESContext::getInstance()->getNestingCount(), 0);
}

TEST_F(GPUContextTest, MaximumTextureSizeCanBeLoweredButNotRaised)
{
    const ScopedGpuRender render;
    const int real = GPUImageOpenGLESContext::getMaxTextureSize();
    // OpenGL ES 2.0 guarantees at least 64.
    EXPECT_GE(real, 64);
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(100);
    EXPECT_EQ(GPUImageOpenGLESContext::getMaxTextureSize(), 100);
    // The smaller of limit and real size wins, so twice the real size changes nothing. A limit of
    // 0 means no limit; the setting is static, so it outlasts this test unless it is put back.
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(real * 2);
    EXPECT_EQ(GPUImageOpenGLESContext::getMaxTextureSize(), real);
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
    EXPECT_EQ(GPUImageOpenGLESContext::getMaxTextureSize(), real);
}

#include "tests/gpu/TestFilters.h"
#include "gpu/GPUImageRawDataInput.h"

// Three threads take turns at the GPU, each under the render lock and each
// letting go of the context at the end; every render reads back exactly.
TEST_F(GPUContextTest, RendersOnThreeThreadsInTurnReadBackExactly)
{
    std::atomic<int> exact{0}, leftCurrent{0};
    auto work = [&](int seed) {
        for (int round = 0; round < 3; ++round)
        {
            // The seeds are 10 to 12, 20 to 22 and 30 to 32, so no two renders share a picture and
            // one thread's pixels cannot pass for another's.
            const SxImageRgbaBytes image = makeRandomImage(33, 17, seed * 10 + round);
            SxImageRgbaBytes out(33, 17);
            {
                // The guard is declared first in its block and so is destroyed last, after the
                // input and the filter.
                const ScopedGpuRender render;
                CopyTestFilter filter;
                filter.useProgramCache = true;
                filter.init();
                GPUImageRawDataInput input;
                input.uploadBytes(image.getData(), SxStrokePoint(33, 17));
                input.addTarget(&filter);
                input.processData();
                if (filter.readPixelsIntoImage(&out) && sameBytes(out, image))
                    ++exact;
                input.cleanUp();
                filter.cleanUp();
            }
            // Checked after the guard's block has ended. An EGL context can be current on one
            // thread at a time, so one left bound here would keep the other threads from using it.
            if (eglGetCurrentContext() != EGL_NO_CONTEXT)
                ++leftCurrent;
        }
    };
    std::thread t1(work, 1), t2(work, 2), t3(work, 3);
    t1.join();
    t2.join();
    t3.join();
    // Three threads with three rounds each make nine renders.
    EXPECT_EQ(exact.load(), 9);
    EXPECT_EQ(leftCurrent.load(), 0);
}
