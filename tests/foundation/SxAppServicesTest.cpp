/*
 * Tests the process-wide application services: settable names, the user data folder derived from
 * name and environment, number helpers, and rectangle fitting. Names and environment variables
 * outlive a single test, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/SxAppServices.h"

TEST(SxAppServices, NamesHaveTheProductDefaultsAndCanBeSet)
{
    EXPECT_EQ(SxAppServices::getAppName(), "Velumbra Pro");
    EXPECT_EQ(SxAppServices::getLegacyAppName(), "Tessarine");
    SxAppServices::setAppName("Other");
    SxAppServices::setLegacyAppName("Older");
    EXPECT_EQ(SxAppServices::getAppName(), "Other");
    EXPECT_EQ(SxAppServices::getLegacyAppName(), "Older");
    // The user data folder test expects the default name in its path, so the changed names must
    // not remain.
    SxAppServices::resetToDefaults();
    EXPECT_EQ(SxAppServices::getAppName(), "Velumbra Pro");
}

TEST(SxAppServices, UserDataFolderFollowsXdgDataHomeAndIsCreated)
{
    // The copy in a juce::String survives the later setenv, which may invalidate the pointer from
    // getenv. The check for /tmp/ stops the test before a folder is created in a real user's data.
    const juce::String data(std::getenv("XDG_DATA_HOME"));
    ASSERT_TRUE(data.startsWith("/tmp/"));
    const auto folder = SxAppServices::getUserDataFolder();
    EXPECT_EQ(folder.getFullPathName(), juce::File(data).getChildFile("Velumbra Pro").getFullPathName());
    EXPECT_TRUE(folder.isDirectory());

    // A relative setting is not a valid XDG value: the home's .local/share holds.
    setenv("XDG_DATA_HOME", "relative/path", 1);
    const juce::String home(std::getenv("HOME"));
    EXPECT_EQ(SxAppServices::getUserDataFolder().getFullPathName(),
              juce::File(home).getChildFile(".local/share/Velumbra Pro").getFullPathName());
    setenv("XDG_DATA_HOME", data.toRawUTF8(), 1);
}

TEST(SxAppServices, MinMaxHelpersAndTheNaNRule)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(maxInt(3, -4), 3);
    EXPECT_EQ(minInt(3, -4), -4);
    EXPECT_EQ(maxFloat(1.5f, 2.5f), 2.5f);
    EXPECT_EQ(minFloat(1.5f, 2.5f), 1.5f);
    // With a NaN the second argument is returned.
    EXPECT_EQ(maxFloat(nan, 2.0f), 2.0f);
    EXPECT_EQ(minFloat(nan, 2.0f), 2.0f);
    // NaN is unequal even to itself, so EXPECT_EQ could not confirm it.
    EXPECT_TRUE(std::isnan(maxFloat(2.0f, nan)));
    EXPECT_TRUE(std::isnan(minFloat(2.0f, nan)));
}

TEST(SxAppServices, ProcessorCountIsCached)
{
    const int count = getProcessorCount();
    EXPECT_GE(count, 1);
    EXPECT_EQ(getProcessorCount(), count);
}

TEST(SxAppServices, FillRectKeepingAspectCoversTheTargetCentred)
{
    struct Case
    {
        SxFloatRect rect, target, expected;
    };
    // Edges are inclusive, so a width is right - left + 1 and 0 to -1 is empty. In the first case
    // 200 by 100 already has the target's height of 100; the 100 spare columns are split evenly,
    // giving -50 to 149.
    const Case cases[] = {
        {{0, 0, 199, 99}, {0, 0, 99, 99}, {-50, 0, 149, 99}},  // wide over square
        {{0, 0, 99, 199}, {0, 0, 99, 99}, {0, -50, 99, 149}},  // tall over square
        {{5, 5, 14, 14}, {10, 20, 29, 39}, {10, 20, 29, 39}},  // same aspect: the target
        {{0, 0, -1, 50}, {0, 0, 99, 99}, {0, 0, -1, 50}},      // zero width: unchanged
    };
    for (const auto& c : cases)
    {
        SxFloatRect r = c.rect;
        fillRectKeepingAspect(r, c.target);
        EXPECT_EQ(r, c.expected) << r.left << " " << r.top << " " << r.right << " " << r.bottom;
    }
}
