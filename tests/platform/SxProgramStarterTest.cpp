/*
 * Checks which files may be started as programs and that arguments reach them unchanged. A
 * recording script is the one startable file; after the refusals it is started for real and the
 * file it writes is compared.
 */
#include <gtest/gtest.h>

#include "platform/SxProgramStarter.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/ScratchFolder.h"

// Only executable regular files start; each argument arrives whole, with no
// shell reading quotes, ';' or blanks.
TEST(SxProgramStarter, StartsOnlyExecutableFilesWithTheArgumentsUntouched)
{
    ScratchFolder scratch("starter");
    const juce::File record = scratch.file("record");
    const juce::File program = writeRecordingProgram(scratch.file("the receiver"), record);
    const juce::File plain = scratch.file("plain");
    // A working script in all but its mode: it lacks the execute permission.
    plain.replaceWithText("#!/bin/sh\ntouch started\n");
    const struct
    {
        juce::File file;
        // The scratch folder is the telling case: folders carry execute bits too, so the
        // permission alone must not decide.
        bool executable;
    } cases[] = {{program, true}, {plain, false}, {scratch.folder, false}, {scratch.file("missing"), false},
                 {juce::File(), false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.getFullPathName().toStdString());
        EXPECT_EQ(SxProgramStarter::isExecutableFile(c.file), c.executable);
        if (!c.executable)
        {
            EXPECT_FALSE(SxProgramStarter::startDetached(c.file, {"x"}));
        }
    }

    const juce::StringArray arguments{"/home/a user/My Pictures/x.png", "it's; touch pwned \"q\""};
    ASSERT_TRUE(SxProgramStarter::startDetached(program, arguments));
    // The program runs detached, so its record may appear only after startDetached has returned.
    ASSERT_TRUE(waitForFile(record));
    // One line for each argument: an argument split at its blanks would add lines before the end
    // mark.
    EXPECT_EQ(record.loadFileAsString(), arguments.joinIntoString("\n") + "\n--end--\n");
    EXPECT_FALSE(scratch.file("pwned").exists());
    EXPECT_FALSE(juce::File::getCurrentWorkingDirectory().getChildFile("pwned").exists());
}
