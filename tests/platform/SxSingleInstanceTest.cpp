#include <gtest/gtest.h>

#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <juce_events/juce_events.h>

#include "platform/SxOsPath.h"
#include "platform/SxPlatformFolders.h"
#include "platform/SxSingleInstance.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/ScratchFolder.h"

namespace
{
const juce::String appName = "Velumbra Pro";

// A runtime folder of this test's own, as the application finds it.
struct RuntimeFixture
{
    ScratchFolder scratch{"runtime"};
    ScopedEnvironment variable{"XDG_RUNTIME_DIR", scratch.folder.getFullPathName().toRawUTF8()};
    juce::File folder = SxPlatformFolders::getRuntimeFolder(appName);
};

// Sends raw bytes to the socket the way any local program could; true when
// the primary instance answered that it took them.
bool sendRaw(const juce::File& socketFile, const std::string& bytes)
{
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketFile.getFullPathName().toStdString();
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        ::close(connection);
        return false;
    }
    size_t sent = 0;
    while (sent < bytes.size())
    {
        const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    ::shutdown(connection, SHUT_WR);
    char reply = 0;
    const bool accepted = ::recv(connection, &reply, 1, 0) == 1;
    ::close(connection);
    return accepted;
}
} // namespace

// The first instance becomes primary; a second start, in another process,
// finds the lock taken and hands over its command line with its relative
// paths made absolute against its own working folder.
TEST(SxSingleInstance, SecondStartHandsItsCommandLineToThePrimary)
{
    RuntimeFixture runtime;
    ASSERT_NE(runtime.folder, juce::File());
    SxSingleInstance primary(appName, runtime.folder);
    ASSERT_EQ(primary.tryBecomePrimary(), SxSingleInstance::Role::primary);
    EXPECT_TRUE(primary.getLockFile().existsAsFile());

    const juce::File working = runtime.scratch.file("pictures");
    working.createDirectory();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        SxSingleInstance second(appName);
        const bool handedOver =
            second.tryBecomePrimary() == SxSingleInstance::Role::secondary
            && second.sendToPrimary(SxSingleInstance::buildHandOffCommandLine(
                {"my photo.jpg", "-r", "../up;one.png", "/abs/path.tif", SxOsPath::fromBytes("caf\xe9.png")}, working));
        ::_exit(handedOver ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    ASSERT_TRUE(primary.waitForReceived(5000));
    const juce::String root = runtime.scratch.folder.getFullPathName();
    // A Latin-1 name arrives with its byte.
    const juce::StringArray received = primary.takeReceived();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(SxOsPath::toBytes(received[0]), ("\"" + root + "/pictures/my photo.jpg\" -r " + root +
                                               "/up;one.png /abs/path.tif " + root + "/pictures/caf").toStdString() +
                                                  "\xe9.png");
    EXPECT_TRUE(primary.takeReceived().isEmpty());

    // A second instance object in this process is secondary too; an empty
    // command line is delivered as it is.
    SxSingleInstance third(appName, runtime.folder);
    EXPECT_EQ(third.tryBecomePrimary(), SxSingleInstance::Role::secondary);
    EXPECT_TRUE(third.sendToPrimary(SxSingleInstance::buildHandOffCommandLine({}, working)));
    ASSERT_TRUE(primary.waitForReceived(5000));
    EXPECT_EQ(primary.takeReceived(), juce::StringArray(""));
}

// Only messages under 64 KiB that start with the application's name and "/"
// are taken. (The listener also refuses peers of another user by their
// SO_PEERCRED credentials; a test cannot connect as another user.)
TEST(SxSingleInstance, RefusesMessagesWithoutThePrefixOrText)
{
    RuntimeFixture runtime;
    SxSingleInstance primary(appName, runtime.folder);
    ASSERT_EQ(primary.tryBecomePrimary(), SxSingleInstance::Role::primary);

    const std::string prefix = "Velumbra Pro/";
    const auto sized = [&prefix](size_t total) { return prefix + std::string(total - prefix.size(), 'a'); };
    struct Case
    {
        const char* what;
        std::string bytes;
        bool taken;
    };
    const Case cases[] = {
        {"prefix and a path", prefix + "/tmp/x.jpg", true},
        {"a path in UTF-8", prefix + "/tmp/\xc3\x96lbild.jpg", true},
        {"a Latin-1 name", prefix + "/tmp/caf\xe9.png", true},
        {"bytes that are not UTF-8 (the framework loops on them for ever)", prefix + "\xff\xff\xbf//tmp/b", true},
        {"a cut-off sequence at the end", prefix + "/tmp/x\xc3", true},
        {"a zero byte", prefix + std::string("/tmp/x\0y", 8), false},
        {"one byte under 64 KiB", sized(SxSingleInstance::maxMessageBytes - 1), true},
        {"64 KiB", sized(SxSingleInstance::maxMessageBytes), false},
        {"far over 64 KiB", sized(1 << 20), false},
        {"another application", "Velumbra Lite//tmp/x.jpg", false},
        {"name without the slash", "Velumbra Pro /tmp/x.jpg", false},
        {"name only, in other case", "velumbra pro/x", false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sendRaw(primary.getSocketFile(), c.bytes), c.taken);
        const juce::StringArray received = primary.takeReceived();
        ASSERT_EQ(received.size(), c.taken ? 1 : 0);
        if (c.taken)
        {
            // The command line holds the path's bytes exactly.
            EXPECT_EQ(SxOsPath::toBytes(received[0]), c.bytes.substr(prefix.size()));
        }
    }
    // sendToPrimary reports a refused message as not handed over.
    SxSingleInstance second(appName, runtime.folder);
    EXPECT_EQ(second.tryBecomePrimary(), SxSingleInstance::Role::secondary);
    EXPECT_FALSE(second.sendToPrimary(juce::String::repeatedString("x", SxSingleInstance::maxMessageBytes)));
}

// A crashed instance leaves its socket and lock files behind; the lock, freed
// with the process, decides, and the next start listens again.
TEST(SxSingleInstance, FilesLeftByAnEndedInstanceDoNotBlockTheNextStart)
{
    RuntimeFixture runtime;
    {
        SxSingleInstance probe(appName, runtime.folder);
        const juce::File socketFile = probe.getSocketFile();
        // A socket bound by an instance that is gone: the file stays, nobody listens.
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socketFile.getFullPathName().toStdString().copy(address.sun_path, sizeof(address.sun_path) - 1);
        ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ::close(stale);
        probe.getLockFile().replaceWithText("12345");
        ASSERT_TRUE(socketFile.exists());
        // With the lock free but nobody listening, a hand-off fails rather than hangs.
        EXPECT_FALSE(probe.sendToPrimary("x", 200));
    }

    auto primary = std::make_unique<SxSingleInstance>(appName, runtime.folder);
    ASSERT_EQ(primary->tryBecomePrimary(), SxSingleInstance::Role::primary);
    SxSingleInstance second(appName, runtime.folder);
    ASSERT_EQ(second.tryBecomePrimary(), SxSingleInstance::Role::secondary);
    EXPECT_TRUE(second.sendToPrimary("/tmp/after.jpg"));
    ASSERT_TRUE(primary->waitForReceived(5000));
    EXPECT_EQ(primary->takeReceived(), juce::StringArray("/tmp/after.jpg"));

    // The primary instance gone, the next start is primary.
    primary.reset();
    EXPECT_FALSE(runtime.folder.getChildFile(appName + ".socket").exists());
    SxSingleInstance next(appName, runtime.folder);
    EXPECT_EQ(next.tryBecomePrimary(), SxSingleInstance::Role::primary);
}

// With a callback set, command lines arrive on the message thread.
TEST(SxSingleInstance, CallbackRunsOnTheMessageThread)
{
    RuntimeFixture runtime;
    juce::MessageManager::getInstance();
    {
        SxSingleInstance primary(appName, runtime.folder);
        ASSERT_EQ(primary.tryBecomePrimary(), SxSingleInstance::Role::primary);
        juce::StringArray delivered;
        bool onMessageThread = true;
        primary.setCallback([&](const juce::String& line) {
            delivered.add(line);
            onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        });

        SxSingleInstance second(appName, runtime.folder);
        ASSERT_EQ(second.tryBecomePrimary(), SxSingleInstance::Role::secondary);
        ASSERT_TRUE(second.sendToPrimary("/tmp/one.jpg"));
        ASSERT_TRUE(second.sendToPrimary("/tmp/two.jpg"));
        for (int i = 0; i < 500 && delivered.size() < 2; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        EXPECT_EQ(delivered, juce::StringArray("/tmp/one.jpg", "/tmp/two.jpg"));
        EXPECT_TRUE(onMessageThread);
        EXPECT_TRUE(primary.takeReceived().isEmpty());
    }
    juce::MessageManager::deleteInstance();
}

// Without a private runtime folder there is nobody to hand over to: the
// application runs on alone.
TEST(SxSingleInstance, WithoutARuntimeFolderTheInstanceRunsAlone)
{
    SxSingleInstance alone(appName, juce::File());
    EXPECT_EQ(alone.tryBecomePrimary(), SxSingleInstance::Role::unavailable);
    EXPECT_FALSE(alone.sendToPrimary("x", 100));
}
