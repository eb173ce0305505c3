#pragma once

// The shell's two requests of its own to the maker's web host: the
// newsletter sign-up and the crash report, and the bookkeeping of crash
// dumps already seen. Both requests run on the calling thread and drop their
// answer; a failure is not reported.
#include <juce_core/juce_core.h>

#include <functional>

class SxOnlineRequests
{
public:
    static constexpr const char* signupPath = "/style/js/newsletterparams.php";
    static constexpr const char* crashReportPath = "/style/js/emailcrashvtwo.php";

    // The sign-up address: "email" then "message", each encoded with
    // SxOnlineAddress::encodeQueryText. Empty when the host is refused.
    static juce::String signupUrl(const juce::String& hostAndPort, const juce::String& email,
                                  const juce::String& message);
    // GET of signupUrl; true when the host answered 2xx.
    static bool submitNewsletterSignup(const juce::String& hostAndPort, const juce::String& email,
                                       const juce::String& message);

    // "Linux": the system's name in reports.
    static juce::String operatingSystemName();
    // The report's system lines joined by CR LF, without a line end after the
    // last: architecture, processor, memory, OS name and type.
    static juce::String systemInformation();

    // POST of a multipart form ("message", "filename", "sysinfo", then the
    // file part "crashdump" as text/plain) with a keep-alive header; true when
    // the host answered 2xx.
    static bool sendCrashReport(const juce::String& hostAndPort, const juce::String& appName, const juce::File& dump);

    // Lists every file under folder (recursively); the names that do not
    // occur in seenNames are appended to it; answers the most recently
    // modified of those new files (a null file when there is none).
    static juce::File collectNewCrashDumps(const juce::File& folder, juce::String& seenNames);

    // The crash check: new dumps in the crash folder are recorded in
    // "Crashes.plist" ("crashDumpNames") in the common folder, whatever the
    // answer; when there was one, askToSend is asked and, on true, the newest
    // is sent. True when a report was sent.
    static bool checkForCrashDumps(const juce::String& hostAndPort, const juce::String& appName,
                                   const std::function<bool()>& askToSend);
};
