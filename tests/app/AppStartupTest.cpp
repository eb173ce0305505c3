// The application's start-up: the core's, the GPU's and the layers' steps
// together.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppStartup.h"
#include "foundation/SxImageRegistry.h"
#include "foundation/SxStartup.h"
#include "image/SxImageRgbaBytes.h"

// The sticker pictures are registered at every start of the application,
// though it makes no sticker: right after the wizard pages, before the
// process globals, and found by the name-based loaders.
TEST(AppStartup, RegistersTheStickerPicturesAfterTheWizardPages)
{
    const ScopedAppStartup startup;
    const juce::StringArray steps = SxStartup::getStepsRun();
    EXPECT_EQ(steps.indexOf("sticker images"), steps.indexOf("image registry") + 1);
    EXPECT_LT(steps.indexOf("sticker images"), steps.indexOf("process globals"));

    const SxImageRegistry& registry = getImageRegistry();
    ASSERT_GE(registry.getNumImages(), 19);
    EXPECT_EQ(registry.getName(registry.getNumImages() - 19), "align_center");
    EXPECT_EQ(registry.getName(registry.getNumImages() - 1), "tool_text_wrap");
    std::unique_ptr<SxImageRgbaBytes> rotate(loadColorImageByName("FUNSTUFFROTATE"));
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->getWidth(), 377);
    EXPECT_EQ(rotate->getHeight(), 430);
}
