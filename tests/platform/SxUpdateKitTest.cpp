/*
 * Tests the update kit at two levels: version packing and feed judging as plain calls, then whole
 * checks against an HTTP server on loopback. In a whole check the kit fetches the feed, judges it
 * against the running version and puts the verdict into a dialog, which the tests read through its
 * named child components. The kit is static state shared by the tests, so the fixture sets it up
 * before each one and cleans it up afterwards. Dialog changes need the message loop, so the tests
 * pump it while they wait.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/SxUpdateKit.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/support/ComponentSearch.h"
#include "tests/support/SxLoopbackHttpServer.h"

namespace
{
// Major, minor and patch packed as major * 65536 + minor * 256 + patch: 65536 + 2048 + 14 = 67598.
// Packed versions compare as plain integers.
constexpr int updateKitRunning = 67598; // 1.8.14
const char* updateKitFeedPath = "/Updates/velumbraProWinRSS.xml";

// The version asked for stands in the second item, behind a fixed 1.0.0. A reader that took the
// first item would report the wrong version and the wrong link.
std::string updateKitFeed(const std::string& version)
{
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\" xmlns:kit=\"urn:example\"><channel><title>Updates</title>"
           "<item><title>Old</title><kit:version>1.0.0</kit:version><link>https://dovomar.example/old</link></item>"
           "<item><title>Current</title><kit:version>" + version + "</kit:version>"
           "<link>https://dovomar.example/download</link></item></channel></rss>";
}

class SxUpdateKitTest : public testing::Test
{
protected:
    // One JUCE initialiser serves the whole suite, so the message manager outlives the single
    // tests and their dialogs.
    static void SetUpTestSuite() { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    static void TearDownTestSuite() { gui.reset(); }
    void SetUp() override
    {
        SxUpdateKit::setDialogsOnDesktop(false);
        SxUpdateKit::setAppDetails("Dovomar Software", "Velumbra Pro", updateKitRunning);
        // The state file outlasts a test; a ticked box or a check time left in it would change
        // what the next test sees.
        SxUpdateKit::getStateFile().deleteFile();
        SxUpdateKit::setAppcastUrl(server.url(updateKitFeedPath).toRawUTF8());
    }
    void TearDown() override
    {
        SxUpdateKit::cleanup();
        SxUpdateKit::getStateFile().deleteFile();
    }

    // Runs the message loop in 5 ms slices on the calling thread until done() holds; false after
    // the timeout. The condition is tested first, so one that already holds costs no wait.
    static bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 15000)
    {
        const auto start = juce::Time::getMillisecondCounter();
        while (!done())
        {
            // The unsigned difference stays right when the millisecond counter wraps round to
            // zero.
            if (juce::Time::getMillisecondCounter() - start > (juce::uint32) timeoutMs)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
        return true;
    }
    // Empty both without a dialog and without a label of that name, so a wait can poll it before
    // the dialog is up.
    static juce::String dialogText(const char* name)
    {
        auto* content = SxUpdateKit::getDialogContent();
        auto* label = content != nullptr ? dynamic_cast<juce::Label*>(findDescendantNamed(*content, name)) : nullptr;
        return label != nullptr ? label->getText() : juce::String();
    }

    SxLoopbackHttpServer server;
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};
} // namespace

TEST(SxUpdateKitFeed, PacksVersionsAndJudgesFeeds)
{
    EXPECT_EQ(SxUpdateKit::packVersion("1.8.14"), 67598);
    EXPECT_EQ(SxUpdateKit::packVersion(" 2 "), 131072);
    EXPECT_EQ(SxUpdateKit::packVersion("1.9"), 67840);
    // Minor and patch must each fit in a byte: 1.8.256 would otherwise pack to 67840, the same
    // number as 1.9. A major of 99999 would overflow the int.
    for (const char* bad : {"", "1.8.256", "1.2.3.4", "1..2", "-1.0", "1.8.x", "99999.0"})
        EXPECT_EQ(SxUpdateKit::packVersion(bad), -1) << bad;
    EXPECT_EQ(SxUpdateKit::versionText(67598), "1.8.14");

    using Kind = SxUpdateKit::FeedVerdict::Kind;
    struct Case
    {
        std::string feed;
        Kind kind;
        int newest;
    };
    // A failed verdict carries -1 as its newest version, even where a version such as 2.0 could be
    // read from the feed.
    const Case cases[] = {
        {updateKitFeed("1.9.0"), Kind::newer, 67840},
        {updateKitFeed("1.8.14"), Kind::upToDate, 67598},
        {updateKitFeed("1.8.2"), Kind::upToDate, 67586},
        {updateKitFeed("soon"), Kind::upToDate, 65536}, // only the old item counts
        {"<rss><channel><item><version>2.0</version></item></channel></rss>", Kind::failed, -1}, // no page
        {"<rss><channel></channel></rss>", Kind::failed, -1},
        {"<html><body>Not found</body></html>", Kind::failed, -1},
        {"<rss><channel><item><version>9.0", Kind::failed, -1},
        {"<s>\xff", Kind::failed, -1}, // read past its buffer by the framework's parser
        {"<rss><channel><item><version>9.0</version><link>https://dovomar.example/\xc3</link></item></channel></rss>",
         Kind::failed, -1}, // not UTF-8 text
    };
    for (const auto& c : cases)
    {
        const auto verdict = SxUpdateKit::readFeed(juce::MemoryBlock(c.feed.data(), c.feed.size()), updateKitRunning);
        EXPECT_EQ(verdict.kind, c.kind) << c.feed;
        EXPECT_EQ(verdict.newestVersion, c.newest) << c.feed;
    }
    // The page must come from the item with the newest version, not from the old item before it.
    const std::string newer = updateKitFeed("1.9.0");
    EXPECT_EQ(SxUpdateKit::readFeed(juce::MemoryBlock(newer.data(), newer.size()), updateKitRunning).downloadPage,
              "https://dovomar.example/download");
}

TEST_F(SxUpdateKitTest, AnInteractiveCheckReadsTheFeedAndShowsItsVerdict)
{
    struct Case
    {
        int status;
        std::string body;
        const char* title;
        const char* textPart;
    };
    // The last case sends a good feed with status 500: the status alone makes the check fail,
    // whatever the body holds.
    const Case cases[] = {
        {200, updateKitFeed("1.9.0"), "A new version of Velumbra Pro is available!", "1.9.0 is now available (you have 1.8.14)"},
        {200, updateKitFeed("1.8.14"), "You're up to date!", "1.8.14 is currently the newest"},
        {200, "<rss><channel><item>", "Update Error!", "error occurred"},
        {500, updateKitFeed("1.9.0"), "Update Error!", "error occurred"},
    };
    for (const auto& c : cases)
    {
        server.clearRequests();
        server.answer(updateKitFeedPath, c.status, c.body);
        SxUpdateKit::checkUpdateWithUi();
        // The title is empty until the dialog exists and then shows the progress text; the verdict
        // is there once it is neither.
        ASSERT_TRUE(pumpUntil([] { return dialogText("updateKitTitle") != "Checking for updates..."
                                              && dialogText("updateKitTitle").isNotEmpty(); }));
        EXPECT_EQ(dialogText("updateKitTitle"), c.title);
        EXPECT_TRUE(dialogText("updateKitText").contains(c.textPart)) << dialogText("updateKitText");
        ASSERT_EQ(server.requestCount(), 1);
        EXPECT_EQ(server.requests()[0].method, "GET");
        EXPECT_EQ(server.requests()[0].path, updateKitFeedPath);
        SxUpdateKit::cleanup();
        EXPECT_EQ(SxUpdateKit::getDialogContent(), nullptr);
        // The next round starts from a cleaned-up kit, so the feed address is given again.
        SxUpdateKit::setAppcastUrl(server.url(updateKitFeedPath).toRawUTF8());
    }
}

TEST_F(SxUpdateKitTest, OpensTheDownloadPageOnlyWhenAsked)
{
    const juce::File record = juce::File::createTempFile("opened");
    const juce::File program = writeRecordingProgram(juce::File::createTempFile(".sh"), record);
    ScopedEnvironment opener("VELUMBRA_OPENER", program.getFullPathName().toRawUTF8());
    server.answer(updateKitFeedPath, 200, updateKitFeed("1.9.0"));

    // The secondary button goes first and must close the dialog without opening the page. The
    // record is read after both rounds and must hold a single address.
    for (const char* button : {"updateKitSecondaryButton", "updateKitPrimaryButton"})
    {
        SxUpdateKit::checkUpdateWithUi();
        // Waiting for the title also ensures that there is dialog content to search for the
        // button. The click is delivered through the message loop, hence the second wait.
        ASSERT_TRUE(pumpUntil([] { return dialogText("updateKitTitle").startsWith("A new version"); }));
        dynamic_cast<juce::Button*>(findDescendantNamed(*SxUpdateKit::getDialogContent(), button))->triggerClick();
        ASSERT_TRUE(pumpUntil([] { return SxUpdateKit::getDialogContent() == nullptr; }));
    }
    ASSERT_TRUE(waitForFile(record));
    EXPECT_EQ(record.loadFileAsString(), "https://dovomar.example/download\n--end--\n");
    program.deleteFile();
    record.deleteFile();
}

TEST_F(SxUpdateKitTest, TwoQuickChecksFromTwoThreadsShowOneDialog)
{
    // The delay keeps the first check under way while the second thread asks.
    SxLoopbackHttpServer::Answer slow{200, updateKitFeed("1.8.14")};
    slow.delayMs = 300;
    server.answer(updateKitFeedPath, slow);

    std::thread first([] { SxUpdateKit::checkUpdateWithUi(); });
    std::thread second([] { SxUpdateKit::checkUpdateWithUi(); });
    // This thread runs the message loop and is blocked in join(), so checkUpdateWithUi() must
    // return without waiting for a message to be handled, or the test would hang here.
    first.join();
    second.join();
    ASSERT_TRUE(pumpUntil([] { return dialogText("updateKitTitle") == "You're up to date!"; }));
    EXPECT_EQ(SxUpdateKit::getDialogRaiseCount(), 1);
    EXPECT_EQ(server.requestCount(), 1);

    // A third check while the answer is shown raises the same dialog again.
    auto* shown = SxUpdateKit::getDialogContent();
    SxUpdateKit::checkUpdateWithUi();
    // The raise count goes from 1 to 2 while the request count stays at 1: the answer already
    // shown is not fetched again.
    ASSERT_TRUE(pumpUntil([] { return SxUpdateKit::getDialogRaiseCount() == 2; }));
    EXPECT_EQ(SxUpdateKit::getDialogContent()->getName(), shown->getName());
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(SxUpdateKitTest, AutomaticChecksStayOffUntilTickedThenRunOnceADay)
{
    server.answer(updateKitFeedPath, 200, updateKitFeed("1.9.0"));

    // Off by default: starting the kit asks nothing.
    SxUpdateKit::init();
    SxUpdateKit::cleanup();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(SxUpdateKit::areAutomaticChecksOn());

    // The box of the dialog turns them on, in the kit's own file.
    server.answer(updateKitFeedPath, 200, updateKitFeed("1.8.14"));
    SxUpdateKit::setAppcastUrl(server.url(updateKitFeedPath).toRawUTF8());
    SxUpdateKit::checkUpdateWithUi();
    ASSERT_TRUE(pumpUntil([] { return dialogText("updateKitTitle") == "You're up to date!"; }));
    auto* box = dynamic_cast<juce::Button*>(findDescendantNamed(*SxUpdateKit::getDialogContent(), "updateKitAutomaticChecks"));
    ASSERT_NE(box, nullptr);
    box->triggerClick();
    // The result of this wait is not tested; the state file's content, read next, decides.
    pumpUntil([] { return SxUpdateKit::areAutomaticChecksOn(); }, 2000);
    EXPECT_TRUE(SxUpdateKit::getStateFile().loadFileAsString().contains("automaticChecks=\"1\""));
    SxUpdateKit::cleanup();

    // The interactive check just now counts: no quiet check within the day.
    server.clearRequests();
    SxUpdateKit::setAppcastUrl(server.url(updateKitFeedPath).toRawUTF8());
    SxUpdateKit::init();
    SxUpdateKit::cleanup();
    EXPECT_EQ(server.requestCount(), 0);

    // A day later: one quiet check; an up-to-date answer shows nothing, a
    // newer version shows the dialog.
    struct Case
    {
        std::string feed;
        bool dialog;
    };
    for (const Case& c : {Case{updateKitFeed("1.8.14"), false}, Case{updateKitFeed("1.9.0"), true}})
    {
        // The state file is edited while the kit is stopped, so that init() finds the changed
        // time. 25 hours are 90,000,000 ms, past the 86,400,000 of a day.
        auto state = juce::parseXML(SxUpdateKit::getStateFile());
        ASSERT_NE(state, nullptr);
        state->setAttribute("lastCheckTime", juce::String(juce::Time::currentTimeMillis() - 25 * 3600 * 1000ll));
        state->writeTo(SxUpdateKit::getStateFile());
        server.clearRequests();
        server.answer(updateKitFeedPath, 200, c.feed);
        SxUpdateKit::setAppcastUrl(server.url(updateKitFeedPath).toRawUTF8());
        SxUpdateKit::init();
        ASSERT_TRUE(server.waitForRequests(1));
        // The request's arrival does not mean that its answer has been handled. These 300 ms let a
        // dialog come up, or show that none does.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
        EXPECT_EQ(SxUpdateKit::getDialogContent() != nullptr, c.dialog);
        if (c.dialog)
        {
            EXPECT_EQ(dialogText("updateKitTitle"), "A new version of Velumbra Pro is available!");
        }
        SxUpdateKit::cleanup();
    }
}

TEST_F(SxUpdateKitTest, KeepsTheShutdownCallbacksAndRefusesPlainHttpFeeds)
{
    // Without a callback the answer is 0; once one is set, its own return value comes back.
    EXPECT_EQ(SxUpdateKit::askCanShutdown(), 0);
    int asked = 0;
    SxUpdateKit::setCanShutdownCallback([] { return 1; });
    SxUpdateKit::setShutdownRequestCallback([&asked] { ++asked; });
    EXPECT_EQ(SxUpdateKit::askCanShutdown(), 1);
    SxUpdateKit::askToShutDown();
    EXPECT_EQ(asked, 1);
    SxUpdateKit::cleanup();
    // cleanup() must have dropped the callback: it refers to the local counter, which therefore
    // stays at 1.
    SxUpdateKit::askToShutDown();
    EXPECT_EQ(asked, 1);

    // http to a host that is not loopback is never sent.
    SxUpdateKit::setAppcastUrl("http://dovomar.example/Updates/velumbraProWinRSS.xml");
    SxUpdateKit::checkUpdateWithUi();
    // The refusal reaches the user under the same title as a feed that cannot be read.
    ASSERT_TRUE(pumpUntil([] { return dialogText("updateKitTitle") == "Update Error!"; }));
}
