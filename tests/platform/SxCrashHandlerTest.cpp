#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/SxCrashHandler.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/ScratchFolder.h"

namespace
{
void writeToAddress8()
{
    // Not a null pointer, so the sanitizers let the store through to the fault.
    volatile int* const address = reinterpret_cast<volatile int*>(static_cast<uintptr_t>(8));
    *address = 1;
}
} // namespace

// A crash in a child process writes the report into the crash folder, starts
// the program again with only the notice argument, and ends the child by the
// same signal. (Under AddressSanitizer the handler replaces ASan's own for
// SIGSEGV, as it does in the application.)
TEST(SxCrashHandler, ACrashWritesAReportRestartsForTheNoticeAndEndsByTheSignal)
{
    struct Case
    {
        const char* what;
        int signal;
        std::function<void()> crash;
        const char* reportLines;
    };
    const Case cases[] = {
        {"abort", SIGABRT, [] { ::raise(SIGABRT); }, "Signal : 6 (SIGABRT)\n"},
        {"bad store", SIGSEGV, writeToAddress8, "Signal : 11 (SIGSEGV)\nCode : 1\nAddress : 0x8\n"},
        {"raised FPE", SIGFPE, [] { ::raise(SIGFPE); }, "Signal : 8 (SIGFPE)\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch("crash");
        const juce::File reports = scratch.file("DovomarCommon/CrashDumps");
        const juce::File record = scratch.file("restart-arguments");
        const juce::File program = writeRecordingProgram(scratch.file("restart program"), record);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            SxCrashHandler::Settings settings;
            settings.reportFolder = reports;
            settings.appName = "Velumbra Pro";
            settings.version = "1.2.3";
            settings.restartProgram = program.getFullPathName();
            if (!SxCrashHandler::install(settings))
                ::_exit(3);
            c.crash();
            ::_exit(4); // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), c.signal);

        const auto files = reports.findChildFiles(juce::File::findFiles, false);
        ASSERT_EQ(files.size(), 1);
        const juce::String name = files[0].getFileName();
        EXPECT_TRUE(name.startsWith("Velumbra Pro-")) << name;
        EXPECT_TRUE(name.endsWith("-" + juce::String(child) + ".txt")) << name;
        const juce::String report = files[0].loadFileAsString();
        EXPECT_TRUE(report.startsWith("Velumbra Pro crashed\nVersion : 1.2.3\nOS Name : Linux ")) << report;
        EXPECT_TRUE(report.contains(c.reportLines)) << report;
        // The backtrace: at least one frame of this test program.
        const juce::String backtrace = report.fromFirstOccurrenceOf("Backtrace :\n", false, false);
        EXPECT_TRUE(backtrace.contains("velumbra_platform_tests")) << report;

        ASSERT_TRUE(waitForFile(record));
        EXPECT_EQ(record.loadFileAsString(), juce::String(SxCrashHandler::noticeArgument) + "\n--end--\n");
    }
}

TEST(SxCrashHandler, OnlyTheLoneNoticeArgumentAsksForTheNotice)
{
    const char* notice[] = {"/usr/bin/velumbra", "--velumbra-crash-notice"};
    const char* photo[] = {"/usr/bin/velumbra", "photo.jpg"};
    const char* more[] = {"/usr/bin/velumbra", "--velumbra-crash-notice", "photo.jpg"};
    EXPECT_TRUE(SxCrashHandler::isCrashNoticeRequest(2, notice));
    EXPECT_FALSE(SxCrashHandler::isCrashNoticeRequest(2, photo));
    EXPECT_FALSE(SxCrashHandler::isCrashNoticeRequest(3, more));
    EXPECT_FALSE(SxCrashHandler::isCrashNoticeRequest(1, notice));
    // JUCE's parameter array leaves out the program.
    EXPECT_TRUE(SxCrashHandler::isCrashNoticeRequest(juce::StringArray("--velumbra-crash-notice")));
    EXPECT_FALSE(SxCrashHandler::isCrashNoticeRequest(juce::StringArray("--velumbra-crash-notice", "x.jpg")));
}
