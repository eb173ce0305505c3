/*
 * Checks where settings, data, crash dumps and runtime files go for given values of HOME and the
 * XDG variables, and that asking for a folder also creates it. Each test sets the variables for a
 * scope, calls SxPlatformFolders, and then looks at the returned path and at the disk. The runtime
 * folder has stricter rules than the others: its mode must be 0700, and a link in its place is
 * refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/SxPlatformFolders.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/ScratchFolder.h"

namespace
{
// Uses lstat, so that a link is reported by its own mode and not by its target's. The mask drops
// the file type and keeps the permission and special bits; -1 equals no mode, so a missing folder
// fails the comparison.
int folderMode(const juce::File& folder)
{
    struct stat info;
    return ::lstat(folder.getFullPathName().toRawUTF8(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}
} // namespace

// Each XDG variable counts only as an absolute path; unset, empty or
// relative, its default below the home folder holds.
TEST(SxPlatformFolders, FoldersFollowTheXdgRules)
{
    ScratchFolder scratch;
    const std::string home = scratch.folder.getFullPathName().toStdString();
    const std::string other = home + "/elsewhere";
    // The defaults hang below HOME, so this keeps the folders made here inside the scratch folder.
    ScopedEnvironment homeVariable("HOME", home.c_str());

    const std::string defaultSettings = home + "/.config/Velumbra Pro/Velumbra Pro.plist";
    const std::string defaultData = home + "/.local/share/Velumbra Pro";
    const std::string defaultCrash = home + "/.local/share/DovomarCommon/CrashDumps";
    struct Case
    {
        std::optional<std::string> config, data; // nullopt: unset
        std::string settingsFile, dataFolder, crashFolder;
    };
    // The two variables are judged apart: in the last case the absolute config path is used while
    // the relative "data" falls back to its default.
    const Case cases[] = {
        {other + "/config", other + "/data", other + "/config/Velumbra Pro/Velumbra Pro.plist",
         other + "/data/Velumbra Pro", other + "/data/DovomarCommon/CrashDumps"},
        {std::nullopt, std::nullopt, defaultSettings, defaultData, defaultCrash},
        {"relative/config", "relative/data", defaultSettings, defaultData, defaultCrash},
        {"", "", defaultSettings, defaultData, defaultCrash},
        {other + "/config", "data", other + "/config/Velumbra Pro/Velumbra Pro.plist", defaultData, defaultCrash},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.config.value_or("(unset)") + " / " + c.data.value_or("(unset)"));
        // A null pointer unsets the variable, which is a different case from the empty string.
        ScopedEnvironment config("XDG_CONFIG_HOME", c.config ? c.config->c_str() : nullptr);
        ScopedEnvironment data("XDG_DATA_HOME", c.data ? c.data->c_str() : nullptr);

        EXPECT_EQ(SxPlatformFolders::getSettingsFile("Velumbra Pro").getFullPathName().toStdString(), c.settingsFile);
        EXPECT_EQ(SxPlatformFolders::getUserDataFolder("Velumbra Pro").getFullPathName().toStdString(), c.dataFolder);
        EXPECT_EQ(SxPlatformFolders::getCrashReportFolder().getFullPathName().toStdString(), c.crashFolder);
        // The folders are made; the settings file is left to the settings store.
        const juce::File settingsFile(c.settingsFile);
        // Only the parent is there: a getter that created the settings file as well would fail the
        // next line.
        EXPECT_TRUE(settingsFile.getParentDirectory().isDirectory());
        EXPECT_FALSE(settingsFile.exists());
        EXPECT_TRUE(juce::File(c.dataFolder).isDirectory());
        EXPECT_TRUE(juce::File(c.crashFolder).isDirectory());
    }
}

TEST(SxPlatformFolders, RuntimeFolderIsPrivateAndFallsBackToTheDataFolder)
{
    ScratchFolder scratch;
    const juce::File runtime = scratch.file("run");
    // The folder has to exist beforehand, as a missing XDG_RUNTIME_DIR leads to the fallback
    // below.
    runtime.createDirectory();

    {
        ScopedEnvironment variable("XDG_RUNTIME_DIR", runtime.getFullPathName().toRawUTF8());
        const juce::File folder = SxPlatformFolders::getRuntimeFolder("Velumbra Pro");
        EXPECT_EQ(folder, runtime.getChildFile("Velumbra Pro"));
        EXPECT_EQ(folderMode(folder), 0700);

        // A folder of ours left with a looser mode is tightened.
        ASSERT_EQ(::chmod(folder.getFullPathName().toRawUTF8(), 0755), 0);
        EXPECT_EQ(SxPlatformFolders::getRuntimeFolder("Velumbra Pro"), folder);
        EXPECT_EQ(folderMode(folder), 0700);

        // A link in its place is not followed.
        folder.deleteRecursively();
        // The link leads to a real folder, so following it would succeed unnoticed. The answer is
        // the empty File, not the fallback.
        ASSERT_EQ(::symlink(scratch.folder.getFullPathName().toRawUTF8(), folder.getFullPathName().toRawUTF8()), 0);
        EXPECT_EQ(SxPlatformFolders::getRuntimeFolder("Velumbra Pro"), juce::File());
        ::unlink(folder.getFullPathName().toRawUTF8());
    }

    // Unset, relative or missing: a private folder in the data folder.
    const juce::File fallback = SxPlatformFolders::getUserDataFolder("Velumbra Pro").getChildFile("Runtime");
    // Kept in a variable because the loop holds a bare pointer to its text.
    const juce::String missing = scratch.file("missing").getFullPathName();
    // The cast gives the list one element type, const char*; a plain nullptr would keep it from
    // being deduced.
    for (const char* value : {static_cast<const char*>(nullptr), "relative/run", missing.toRawUTF8()})
    {
        ScopedEnvironment variable("XDG_RUNTIME_DIR", value);
        EXPECT_EQ(SxPlatformFolders::getRuntimeFolder("Velumbra Pro"), fallback);
        EXPECT_EQ(folderMode(fallback), 0700);
    }
}
