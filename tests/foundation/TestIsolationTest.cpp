#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

// Parallel test processes must never share the per-user data folder.
TEST(TestIsolation, UserDataFolderIsPrivateToTheProcess)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
    const juce::String home(getenv("VELUMBRA_TEST_HOME"));
    EXPECT_TRUE(home.startsWith("/tmp/velumbra-test-"));
    EXPECT_TRUE(folder.getFullPathName().startsWith(home)) << folder.getFullPathName();
}
