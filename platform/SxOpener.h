#pragma once

#include <juce_core/juce_core.h>

// Opens web pages, files and folders with the desktop's own programs by
// starting "xdg-open" with an argument vector (posix_spawnp, no shell between).
// JUCE's URL::launchInDefaultBrowser, Process::openDocument,
// File::startAsProcess and File::revealToUser go through "/bin/sh -c" on
// Linux, where a quote in a name becomes a command: the shell does not use them.
//
// The environment variable VELUMBRA_OPENER names another program in place of
// xdg-open (the tests point it at a script that records its arguments).
class SxOpener
{
public:
    // The settings key of the maker's web host and its value when unset.
    static constexpr const char* makerWebHostKey = "makerWebHost";
    static constexpr const char* defaultMakerWebHost = "dovomar.example";

    // Opens an http, https or mailto address (the scheme in any case). Any
    // other address is refused and logged. False when refused or when the
    // opener cannot be started.
    static bool openUrl(const juce::String& url);

    // Opens an existing file with its program, or an existing folder in the
    // file manager. False when it does not exist or the opener cannot start.
    static bool openFile(const juce::File& file);

    // True for the addresses openUrl accepts.
    static bool isAllowedUrl(const juce::String& url);

    // "https://" + host + path for a page on the maker's web host. host is a
    // host name ("dovomar.example", letters, digits, '-' and '.') with an
    // optional ":port" (1 to 65535); anything else gives an empty string. A
    // path without its leading '/' gets one.
    static juce::String makerPageUrl(const juce::String& host, const juce::String& path);

    // Opens makerPageUrl(host, path); false when the host is refused.
    static bool openMakerPage(const juce::String& host, const juce::String& path);

    // The program that opens things: $VELUMBRA_OPENER when set, else "xdg-open".
    static juce::String getOpenerProgram();

    // Starts the opener with the one argument; the child is reaped in the
    // background. False when it cannot be started.
    static bool spawnOpener(const juce::String& argument);
};
