#include <gtest/gtest.h>

#include "foundation/SxBase64.h"
#include "foundation/SxStartup.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/GpuStartup.h"

// The GPU steps run at their stage with the rest of the start-up, and the
// shut-down takes the GPU objects and then the alphabet down again.
TEST(GpuStartup, StepsStartAndStopTheGpuObjects)
{
    addGpuStartupSteps();
    {
        const SxStartup::Scoped started;
        EXPECT_TRUE(isBase64AlphabetStarted());
        EXPECT_TRUE(isGpuRenderingStarted());
        const juce::StringArray steps = SxStartup::getStepsRun();
        EXPECT_GT(steps.indexOf("GPU rendering"), steps.indexOf("base64 alphabet"));
        EXPECT_GT(steps.indexOf("base64 alphabet"), steps.indexOf("resource pack"));

        const ScopedGpuRender render;
        EXPECT_TRUE(GPUImageOpenGLESContext::acquire());
        GPUImageOpenGLESContext::release();
    }
    EXPECT_FALSE(isGpuRenderingStarted());
    EXPECT_FALSE(isBase64AlphabetStarted());
    EXPECT_FALSE(GPUImageOpenGLESContext::hasContext());
}
