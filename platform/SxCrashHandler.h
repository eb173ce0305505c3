#pragma once

#include <juce_core/juce_core.h>

// The crash handler of the application. On SIGSEGV, SIGBUS, SIGFPE, SIGILL or
// SIGABRT it runs on an alternate stack and, with async-signal-safe calls only:
//
// 1. writes a small text report into the crash report folder: the signal, the
//    faulting address, the application's name and version, the operating
//    system and a backtrace;
// 2. starts the program again (fork and execv of /proc/self/exe) with the one
//    argument noticeArgument, which asks the new process only to tell the user
//    ("The Application has encountered an error and will now close.", titled
//    "Exception") and end;
// 3. restores the default action of the signal and raises it again, so the
//    process ends as it would have without the handler.
//
// Every path, name and argument vector is prepared by install. The alternate
// stack is the installing thread's (the main thread's): a stack overflow on
// another thread ends the process without a report.
class SxCrashHandler
{
public:
    // The private argument of the restarted program.
    static constexpr const char* noticeArgument = "--velumbra-crash-notice";
    // The message box the restarted program shows.
    static constexpr const char* noticeTitle = "Exception";
    static constexpr const char* noticeText = "The Application has encountered an error and will now close.";

    struct Settings
    {
        juce::File reportFolder;      // where reports go (created when missing)
        juce::String appName;         // first word of each report file's name
        juce::String version;         // written into the report
        // The program started after a crash; empty means /proc/self/exe.
        // Tests point it at a stand-in that records its arguments.
        juce::String restartProgram;
        bool restart = true;
    };

    // Installs the handler for the five signals; a later call replaces the
    // settings. False when the folder cannot be made or a handler cannot be set.
    static bool install(const Settings& settings);

    // True when the command line asks only for the crash notice.
    static bool isCrashNoticeRequest(int argc, const char* const* argv);
    static bool isCrashNoticeRequest(const juce::StringArray& arguments);
};

// The operating system's name and release as uname gives them
// ("Linux 6.1.0-18-amd64"), for reports.
juce::String getOperatingSystemName();
