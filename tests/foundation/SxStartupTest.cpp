/*
 * Checks that start-up steps run in stage order, that shutdown undoes them in reverse, and that a
 * second start begins from fresh process-wide objects. Steps added by the first test append to a
 * shared event list, which is compared with the expected order after each phase. The start-up
 * state belongs to the whole process, so each test has to end with a shutdown, called directly or
 * by a scoped object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/SxDecodedImageCache.h"
#include "foundation/SxImageRegistry.h"
#include "foundation/SxStartup.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
std::vector<std::string> events;

void addRecordingStep(int stage, const std::string& name)
{
    // Both lambdas copy the name, because they run after this function has returned.
    SxStartup::addStep(
        stage, name, [name] { events.push_back("up " + name); }, [name] { events.push_back("down " + name); });
}
} // namespace

TEST(SxStartupTest, StepsRunByStageThenByOrderAddedAndShutDownInReverse)
{
    events.clear();
    // Added first but expected last: the stage decides before the order of adding does.
    addRecordingStep(SxStartupStage::shell, "shell");
    addRecordingStep(SxStartupStage::gpu, "gpu lock");
    addRecordingStep(SxStartupStage::gpu, "program cache");
    addRecordingStep(SxStartupStage::addOnImages, "add-on images");
    // Given without a shutdown action, so it counts among the steps run but leaves no "down" event
    // later.
    SxStartup::addStep(SxStartupStage::layers, "no shutdown action", [] { events.push_back("up layers"); });

    SxStartup::initialise();
    EXPECT_TRUE(SxStartup::isUp());
    EXPECT_EQ(events, (std::vector<std::string>{"up add-on images", "up gpu lock", "up program cache", "up layers",
                                                "up shell"}));
    // The core's steps come first in their stages.
    EXPECT_EQ(SxStartup::getStepsRun(),
              juce::StringArray({"resource tables", "image registry", "sticker images", "add-on images",
                                 "process globals", "image caches", "resource pack", "gpu lock", "program cache",
                                 "no shutdown action", "shell"}));

    SxStartup::initialise(); // already up: nothing runs twice
    EXPECT_EQ(events.size(), 5u);

    // A step added while up runs at once and is shut down first.
    addRecordingStep(SxStartupStage::resourceTables, "late");
    // Although its stage is the one of the very first core step, a late step runs immediately, and
    // shutdown follows the order in which steps ran, not their stages.
    EXPECT_EQ(events.back(), "up late");

    events.clear();
    SxStartup::shutdown();
    EXPECT_FALSE(SxStartup::isUp());
    EXPECT_EQ(events, (std::vector<std::string>{"down late", "down shell", "down program cache", "down gpu lock",
                                                "down add-on images"}));
    EXPECT_TRUE(SxStartup::getStepsRun().isEmpty());
}

TEST(SxStartupTest, ShutdownReleasesProcessObjectsAndAStartAfterItBuildsThemAgain)
{
    {
        // The inner block ends this start before the next one begins.
        const SxStartup::Scoped started;
        getImageRegistry().addImage("extra", nullptr, 0);
        // The test keeps no pointer to the image, so nothing here could release it later.
        getProcessColorImageCache().addImage(new SxImageRgbaBytes(1, 1), "held");
    }
    // The registry and the caches were rebuilt empty (the cached image was
    // released at shutdown; LeakSanitizer would report it otherwise).
    const SxStartup::Scoped again;
    // Only the core's six steps are left: steps added before an earlier shutdown do not come back,
    // even when the test above ran in the same process.
    EXPECT_EQ(SxStartup::getStepsRun(), juce::StringArray({"resource tables", "image registry", "sticker images",
                                                            "process globals", "image caches", "resource pack"}));
    // Searches by name instead of comparing a count, since the start-up steps may register images
    // of their own.
    for (int i = 0; i < getImageRegistry().getNumImages(); ++i)
        EXPECT_NE(getImageRegistry().getName(i), "extra");
    EXPECT_EQ(getProcessColorImageCache().getNumImages(), 0);
}
