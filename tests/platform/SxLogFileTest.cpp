#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/SxLogFile.h"
#include "tests/support/ScratchFolder.h"

namespace
{
class LogLines : public juce::Logger
{
public:
    void logMessage(const juce::String& message) override { lines.add(message); }
    juce::StringArray lines;
};
} // namespace

// While the log lives the framework's lines, from any thread, go whole into
// its file after what earlier runs wrote (in a folder it makes); then the
// logger that was there before has them again.
TEST(SxLogFile, KeepsTheFrameworksLinesWholeAndGivesTheLoggerBack)
{
    ScratchFolder scratch{"log"};
    const juce::File file = scratch.file("not yet/Velumbra Pro.log");
    LogLines before;
    juce::Logger::setCurrentLogger(&before);
    {
        const SxLogFile log(file);
        juce::Logger::writeToLog("FinishedTotal : 1.250");
    }
    {
        const SxLogFile log(file);
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t)
            writers.emplace_back([t] {
                for (int i = 0; i < 200; ++i)
                    juce::Logger::writeToLog("thread " + juce::String(t) + " line " + juce::String(i) + " end");
            });
        for (auto& writer : writers)
            writer.join();
    }
    juce::Logger::writeToLog("after");
    juce::Logger::setCurrentLogger(nullptr);

    EXPECT_EQ(before.lines, juce::StringArray({"after"}));
    juce::StringArray lines;
    lines.addLines(file.loadFileAsString());
    lines.removeEmptyStrings();
    ASSERT_EQ(lines.size(), 2 + 1 + 800) << file.loadFileAsString().substring(0, 400);
    EXPECT_TRUE(lines[0].startsWith("---- "));
    EXPECT_EQ(lines[1], "FinishedTotal : 1.250");
    EXPECT_TRUE(lines[2].startsWith("---- "));
    for (int i = 3; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith("thread ") && lines[i].endsWith(" end")) << lines[i];
}

// A log that grew past its limit keeps its newest lines when the next run opens it.
TEST(SxLogFile, CutsAnOversizedLogToItsEnd)
{
    ScratchFolder scratch{"log"};
    const juce::File file = scratch.file("Velumbra Pro.log");
    const juce::String padding = juce::String::repeatedString("-", 100);
    juce::String old;
    for (int i = 0; i < 3000; ++i)
        old << padding << " old line " << i << "\n";
    ASSERT_GT(old.length(), SxLogFile::maxStartBytes);
    file.replaceWithText(old, false, false, "\n");
    {
        const SxLogFile log(file);
        juce::Logger::writeToLog("new");
    }
    const juce::String text = file.loadFileAsString();
    EXPECT_LE(file.getSize(), SxLogFile::maxStartBytes + 200);
    EXPECT_FALSE(text.contains(" old line 0\n"));
    EXPECT_TRUE(text.contains(" old line 2999\n"));
    EXPECT_TRUE(text.trimEnd().endsWith("\nnew"));
}
