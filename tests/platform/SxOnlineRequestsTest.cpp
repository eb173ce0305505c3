/*
 * Runs the newsletter signup and the crash report against a loopback server and compares the
 * requests it recorded with the exact text expected. The signup is a GET with its values in the
 * query; the crash report is a multipart POST. The crash test is one sequence whose steps build on
 * each other: dumps are put into the crash folder, a check asks for consent through a callback and
 * sends, and later checks depend on what the earlier ones stored in Crashes.plist.
 */
#include <gtest/gtest.h>

#include "platform/SxOnlineRequests.h"
#include "platform/SxPlatformFolders.h"
#include "tests/support/SxLoopbackHttpServer.h"

TEST(SxOnlineRequests, SignupSendsTheAddressAndMessageExactlyAsTyped)
{
    SxLoopbackHttpServer server;
    server.answer(SxOnlineRequests::signupPath, 200, "ok");
    struct Case
    {
        const char* email;
        const char* message;
        const char* query;
    };
    // What the user typed must stay inside its own parameter: the '&' and '=' of "& more=1" are
    // escaped, or they would add a parameter. A '+' becomes %2b because form decoding reads a bare
    // '+' as a blank. Text that is no address is sent all the same.
    const Case cases[] = {
        {"jane.doe@mail.example", "InApp Email Signup:Velumbra Pro",
         "email=jane.doe%40mail.example&message=InApp%20Email%20Signup%3aVelumbra%20Pro"},
        {"a+b~c@x.example", "Velumbra Pro", "email=a%2bb%7ec%40x.example&message=Velumbra%20Pro"},
        {"not an address & more=1", "", "email=not%20an%20address%20%26%20more%3d1&message="},
        {"J\xc3\xb6rg@x.example", "m", "email=J%c3%b6rg%40x.example&message=m"},
    };
    for (const auto& c : cases)
    {
        // Each case counts from zero, so that request 0 below is its own.
        server.clearRequests();
        EXPECT_TRUE(SxOnlineRequests::submitNewsletterSignup(server.hostAndPort(), juce::String::fromUTF8(c.email),
                                                             c.message));
        ASSERT_EQ(server.requestCount(), 1);
        const auto request = server.requests()[0];
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.path, SxOnlineRequests::signupPath);
        EXPECT_EQ(request.query, c.query);
        EXPECT_TRUE(request.body.empty());
    }
    // Not the maker host's form: nothing is sent.
    EXPECT_EQ(SxOnlineRequests::signupUrl("bad host", "a@b", "m"), "");
    EXPECT_EQ(SxOnlineRequests::signupUrl("dovomar.example", "a@b", "m"),
              "https://dovomar.example/style/js/newsletterparams.php?email=a%40b&message=m");
}

TEST(SxOnlineRequests, SendsTheNewestOfTwoNewCrashDumpsOnceAndRecordsBoth)
{
    SxLoopbackHttpServer server;
    server.answer(SxOnlineRequests::crashReportPath, 200, "thanks");
    const juce::File folder = SxPlatformFolders::getCrashReportFolder();
    const juce::File older = folder.getChildFile("2026-12-01.dmp");
    const juce::File newer = folder.getChildFile("nested").getChildFile("2026-12-02.dmp");
    older.replaceWithText("older dump");
    newer.getParentDirectory().createDirectory();
    // The line ending is given because the framework would otherwise write "\r\n", and the body is
    // searched below for these exact bytes.
    newer.replaceWithText("newer dump\nline two", false, false, "\n");
    // The times are set an hour apart, as two files written in a row could carry the same one and
    // leave no newest.
    older.setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::hours(2));
    newer.setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::hours(1));

    int asked = 0;
    // The callback counts its calls and consents, since the count is above zero once raised. It is
    // asked once for the two dumps together.
    EXPECT_TRUE(SxOnlineRequests::checkForCrashDumps(server.hostAndPort(), "Velumbra Pro", [&] { return ++asked > 0; }));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(server.requestCount(), 1);
    const auto request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, SxOnlineRequests::crashReportPath);
    EXPECT_EQ(request.headerCount("Host"), 1);
    EXPECT_EQ(request.header("Connection"), "keep-alive");
    EXPECT_NE(request.header("Content-Type").find("multipart/form-data; boundary="), std::string::npos);

    // The four parts in order, with their values.
    const std::string& body = request.body;
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"name=\"message\"", "Velumbra Pro"},
        {"name=\"filename\"", "2026-12-02.dmp"},
        {"name=\"sysinfo\"", "OS Name : Linux\r\nOS Architecture : x64\r\nOS Type : "
                                   + std::to_string((int) juce::SystemStats::getOperatingSystemType()) + "\r\n--"},
        {"name=\"crashdump\"; filename=\"2026-12-02.dmp\"", "newer dump\nline two"},
    };
    // Each search starts at the previous part's name, so a part that comes out of order is not
    // found and the test stops.
    std::size_t position = 0;
    for (const auto& part : parts)
    {
        const std::size_t at = body.find(part.first, position);
        ASSERT_NE(at, std::string::npos) << part.first;
        const std::size_t value = body.find(part.second, at);
        EXPECT_NE(value, std::string::npos) << part.second;
        position = at;
    }
    // The older dump is recorded but its content is not sent.
    EXPECT_EQ(body.find("older dump"), std::string::npos);
    EXPECT_NE(body.find("App Architecture : x64\r\nCPU Vendor : "), std::string::npos);

    // Both are recorded: the next check finds nothing and asks nothing.
    const juce::String stored = SxPlatformFolders::getCommonFolder().getChildFile("Crashes.plist").loadFileAsString();
    EXPECT_TRUE(stored.contains("2026-12-01.dmp") && stored.contains("2026-12-02.dmp"));
    EXPECT_FALSE(SxOnlineRequests::checkForCrashDumps(server.hostAndPort(), "Velumbra Pro", [&] { return ++asked > 0; }));
    EXPECT_EQ(asked, 1);

    // A third dump that the user chooses not to send is recorded all the same.
    folder.getChildFile("2026-12-03.dmp").replaceWithText("third");
    // This callback counts too but declines, so the count rises to 2 while the server still has
    // its one request.
    EXPECT_FALSE(SxOnlineRequests::checkForCrashDumps(server.hostAndPort(), "Velumbra Pro", [&] { ++asked; return false; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(SxPlatformFolders::getCommonFolder().getChildFile("Crashes.plist").loadFileAsString().contains("2026-12-03.dmp"));
    // Takes the dumps away with their nested folder, so that no later check finds them.
    folder.deleteRecursively();
}
