#pragma once

// The update kit: reads the update feed (an RSS "appcast" on the maker's web
// host) and tells the user whether a newer version exists, offering to open
// its download page. It never downloads, installs or runs anything, so it
// never asks the program to shut down; the two callbacks are kept for a kit
// that would.
//
// Automatic checks are off until the user ticks the box of the kit's dialog;
// then the kit checks once a day at start-up, quietly (it shows its dialog
// only for a newer version). Its state (the box, the time of the last check)
// lies in a file of its own under the company and product names.
//
// The six calls may come from any thread. The dialog lives on the message
// thread; a check while it is open brings it to the front.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SxUpdateKit
{
public:
    using CanShutdownCallback = std::function<int()>;
    using ShutdownRequestCallback = std::function<void()>;

    static void setCanShutdownCallback(CanShutdownCallback callback);
    static void setShutdownRequestCallback(ShutdownRequestCallback callback);
    // The feed's address as UTF-8 text; https, or http on a loopback host.
    static void setAppcastUrl(const char* utf8Url);
    // Starts the kit: a quiet check on a thread of its own when automatic
    // checks are on and the last one is a day old or more.
    static void init();
    // An interactive check: the dialog opens at once ("Checking...") and
    // shows the answer; when it is already open it is brought to the front.
    static void checkUpdateWithUi();
    // Waits for the kit's threads, closes its dialog, forgets the callbacks.
    static void cleanup();

    // Who asks: the state file lies in the data folder under company and
    // product; runningVersion is packed like packVersion's answer.
    static void setAppDetails(const juce::String& company, const juce::String& product, int runningVersion);

    // The registered callbacks, called as the kit would (0 and nothing
    // without one).
    static int askCanShutdown();
    static void askToShutDown();

    static juce::File getStateFile();
    static bool areAutomaticChecksOn();
    static void setAutomaticChecks(bool on);

    // Message thread: the dialog's content while open (else nullptr), and
    // how often a check found it open and raised it.
    static juce::Component* getDialogContent();
    // Whether the dialog's window goes on the desktop (true; tests drive it
    // off the desktop).
    static void setDialogsOnDesktop(bool onDesktop);
    static int getDialogRaiseCount();

    // "1.8.14" -> 65536 x 1 + 256 x 8 + 14 = 67598. One to three numbers,
    // the first 0 .. 32767, the others 0 .. 255; -1 for anything else.
    static int packVersion(const juce::String& text);
    static juce::String versionText(int packed);

    struct FeedVerdict
    {
        enum class Kind
        {
            upToDate,
            newer,
            failed
        };
        Kind kind = Kind::failed;
        int newestVersion = -1;
        juce::String downloadPage;
    };
    // The newest item of the feed (the answer's bytes, read by the checked XML
    // parser) against the running version. An item is an <item> with a
    // <version> (any namespace prefix) and a <link>; a feed that is not
    // well-formed RSS or has no such item fails.
    static FeedVerdict readFeed(const juce::MemoryBlock& feed, int runningVersion);

    // Builds the dialog content for a verdict without a check (for pictures
    // of the three dialogs); the caller owns it.
    static std::unique_ptr<juce::Component> makeDialogContent(FeedVerdict verdict);
};
