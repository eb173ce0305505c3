#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

// One running instance per user. JUCE's own lock lies in /var/tmp for every
// user and its hand-off to the running instance does nothing on Linux, so the
// application allows more than one instance to JUCE and decides here instead:
//
// - The instance that holds the lock "juceAppLock_<appName>" (an flock'ed file
//   in the private runtime folder) is the primary one. It listens on the Unix
//   socket "<appName>.socket" beside the lock.
// - A later start finds the lock taken, sends "<appName>/" followed by its
//   command line to the primary one and ends without opening a window.
//
// The listener accepts only peers of the same user (SO_PEERCRED) and messages
// under 64 KiB that start with "<appName>/" followed by the command line's
// bytes (paths as SxOsPath::toBytes gives them, so a name that is not UTF-8
// arrives as it was; no zero byte); everything else is dropped. The lock
// alone decides who is primary: a socket file left by a crashed instance is
// replaced by the next primary one.
class SxSingleInstance
{
public:
    enum class Role
    {
        undecided,  // tryBecomePrimary has not run
        primary,    // this instance holds the lock and listens
        secondary,  // another instance holds the lock: hand over and quit
        unavailable // no private runtime folder or socket: run on alone
    };

    // Messages this long or longer are refused.
    static constexpr int maxMessageBytes = 64 * 1024;

    // The lock and the socket live in SxPlatformFolders::getRuntimeFolder.
    explicit SxSingleInstance(const juce::String& appName);
    // ... or in the given folder; File() means there is none (unavailable).
    SxSingleInstance(const juce::String& appName, const juce::File& runtimeFolder);
    // Stops listening; the primary instance removes its socket file and lets
    // the lock go (the lock file stays: removing it could let two instances
    // lock two different files of the same name).
    ~SxSingleInstance();

    SxSingleInstance(const SxSingleInstance&) = delete;
    SxSingleInstance& operator=(const SxSingleInstance&) = delete;

    // Takes the lock and, when it is free, starts listening. Asked again, gives
    // the role decided the first time.
    Role tryBecomePrimary();
    Role getRole() const;

    // Sends "<appName>/" + commandLine to the primary instance, waiting up to
    // timeoutMs for it to listen (it may hold the lock but not be listening
    // yet). False when no primary instance takes the message.
    bool sendToPrimary(const juce::String& commandLine, int timeoutMs = 3000) const;

    // Received command lines (without the "<appName>/" prefix) are delivered to
    // the callback on the JUCE message thread (through MessageManager::callAsync)
    // once one is set; until then, and for a shell that prefers to poll, they
    // wait in a queue that takeReceived empties.
    void setCallback(std::function<void(const juce::String& commandLine)> callback);
    juce::StringArray takeReceived();
    // Waits until at least one command line is queued or the time is up.
    bool waitForReceived(int timeoutMs);

    juce::File getLockFile() const;
    juce::File getSocketFile() const;

    // The command line in a message the listener received: the text after
    // "<appName>/", read with SxOsPath::fromBytes; false for a message without
    // that prefix or with a zero byte.
    static bool readHandOffMessage(const void* data, std::size_t size, const juce::String& appName,
                                   juce::String& commandLine);

    // The hand-off text of a second start: its arguments in the form
    // JUCEApplication::getCommandLineParameters gives them (an argument with a
    // space in double quotes, arguments separated by one space), with every
    // argument that is not an option ("-r", ...) and not an absolute path made
    // absolute against workingFolder, as the running instance has its own
    // working folder.
    static juce::String buildHandOffCommandLine(const juce::StringArray& arguments,
                                                const juce::File& workingFolder);

private:
    struct Listener;

    const juce::String appName;
    const juce::File folder;
    Role role = Role::undecided;
    int lockDescriptor = -1;
    std::unique_ptr<Listener> listener;
};
