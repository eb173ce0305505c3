/*
 * Runs the app component's online side against a loopback HTTP server and checks what it fetches,
 * shows and shuts down. The fixture writes the server's address into the settings file and
 * prepares the update feed before a test creates its component. Replies and posted calls need a
 * running message loop, so the tests drive it with pumpFor and pumpUntil, then read the server's
 * recorded requests. Quit requests are counted by a component that overrides requestQuit.
 */
#include "app/OnlineFeature.h"
#include "tests/app/AppComponentFixtures.h"

#include <thread>

#include "foundation/SxPropertySet.h"
#include "panels/SxAdvertisementClass.h"
#include "panels/SxNewsController.h"
#include "platform/SxPlatformFolders.h"
#include "widgets/SxImageButton.h"
#include "platform/SxUpdateKit.h"
#include "tests/support/ComponentSearch.h"
#include "tests/support/SxLoopbackHttpServer.h"

namespace
{
const char* onlineFeedPath = "/Updates/velumbraProWinRSS.xml";

// Records on which thread the quit requests arrive.
class QuitRecordingComponent : public TestAppComponent
{
  public:
    void requestQuit() override
    {
        ++quitRequests;
        // Sampled inside the call, because the answer depends on the thread that makes it.
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    }
    // A plain int will do: the test joins the other thread before reading it.
    int quitRequests = 0;
    bool onMessageThread = false;
};

class OnlineServicesTest : public AppComponentTest
{
  protected:
    // Everything here must be in place before a test makes its component, which reads the host
    // from the settings file.
    void SetUp() override
    {
        AppComponentTest::SetUp();
        // The settings the component opens: the loopback server as the host.
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile settings(SxPlatformFolders::getSettingsFile("Velumbra Test"), options);
        settings.setValue("makerWebHost", server.hostAndPort());
        // setValue changes only the copy in memory; this writes the file at once instead of after
        // the save delay.
        settings.saveIfNeeded();
        SxUpdateKit::setAppDetails("Dovomar Software", "Velumbra Test", GenericAppComponent::versionNumber);
        SxUpdateKit::getStateFile().deleteFile();
        // The dialog test expects "You're up to date!" from this answer, so 1.8.14 must not become
        // newer than the app's versionNumber.
        server.answer(onlineFeedPath, 200,
                      "<rss><channel><item><version>1.8.14</version><link>https://x/d</link></item></channel></rss>");
    }
    void TearDown() override
    {
        // Deleted after each test as well as before it, so no state carries over to the next.
        SxUpdateKit::getStateFile().deleteFile();
        AppComponentTest::TearDown();
    }
    // Built with the fixture, so it is there before SetUp asks for its address, and it outlives
    // the components the tests hold as locals.
    SxLoopbackHttpServer server;
};
} // namespace

TEST_F(OnlineServicesTest, StartsTheKitQuietlyAndRoutesItsShutdownRequestToTheMessageThread)
{
    auto component = std::make_unique<QuitRecordingComponent>();
    component->setSize(1280, 800);
    component->initialiseComponent();
    // A request that never comes can only be shown by giving it time to arrive.
    pumpFor(300);
    // Automatic checks are off until the user ticks them: nothing is fetched.
    EXPECT_EQ(server.requestCount(), 0);

    EXPECT_EQ(SxUpdateKit::askCanShutdown(), 1);
    std::thread kitThread([] { SxUpdateKit::askToShutDown(); });
    // No messages are pumped between the request and the next check, so a direct call would
    // already have counted 1.
    kitThread.join();
    EXPECT_EQ(component->quitRequests, 0); // posted, not called on the kit's thread
    ASSERT_TRUE(pumpUntil([&] { return component->quitRequests == 1; }, 5000));
    EXPECT_TRUE(component->onMessageThread);

    component->shutdownComponent();
    EXPECT_EQ(SxUpdateKit::askCanShutdown(), 0); // the kit is stopped with the component
}

// A shutdown request the kit sent while the component still lived arrives
// after it has gone: it is dropped.
TEST_F(OnlineServicesTest, AShutdownRequestArrivingAfterTheComponentHasGoneIsDropped)
{
    auto component = std::make_unique<QuitRecordingComponent>();
    component->initialiseComponent();
    std::thread kitThread([] { SxUpdateKit::askToShutDown(); });
    kitThread.join();
    // Destroyed without shutdownComponent, so the destructor alone has to detach from the kit; the
    // posted request is still undelivered.
    component.reset();
    pumpFor(100);
    EXPECT_EQ(SxUpdateKit::askCanShutdown(), 0);
}

TEST_F(OnlineServicesTest, CheckForUpdatesAsksTheFeedOnTheMakerHostAndShowsTheKitDialog)
{
    auto component = makeComponent();
    juce::ApplicationCommandTarget::InvocationInfo info(GenericAppComponent::checkForUpdatesCommand);
    EXPECT_TRUE(component->perform(info));
    EXPECT_TRUE(component->perform(info));
    ASSERT_TRUE(pumpUntil([] {
        // Polled while the check runs, so the dialog, or its title, may not exist yet.
        auto* dialog = SxUpdateKit::getDialogContent();
        auto* title = dialog != nullptr ? dynamic_cast<juce::Label*>(findDescendantNamed(*dialog, "updateKitTitle")) : nullptr;
        return title != nullptr && title->getText() == "You're up to date!";
    }));
    ASSERT_TRUE(pumpUntil([] { return SxUpdateKit::getDialogRaiseCount() == 1; }));
    // Two commands, one request: the second raised the open dialog instead of asking again. The
    // assertion also guards the index below.
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests()[0].path, onlineFeedPath);
    component->shutdownComponent();
    EXPECT_EQ(SxUpdateKit::getDialogContent(), nullptr);
}

TEST_F(OnlineServicesTest, TheNewsButtonShowsWithItsBadgeAndNoticesWaitForTheSaveCount)
{
    juce::MemoryOutputStream png;
    juce::Image picture(juce::Image::RGB, 30, 20, true);
    juce::PNGImageFormat().writeImageToStream(picture, png);
    // The length is passed because PNG data holds zero bytes, which would end a C string early.
    server.answer("/p.png", {200, std::string((const char*) png.getData(), png.getDataSize()), "image/png"});
    juce::StringArray lines;
    // Eleven items exceed the badge's limit, so the item count and the badge number can be told
    // apart.
    for (int id = 1; id <= 11; ++id)
    {
        const std::string path = "/news_inapp/" + std::to_string(id) + ".newsObject";
        SxPropertySet item;
        item.setValue("newsID", id);
        item.setValue("imageURL", server.url("/p.png"));
        server.answer(path, 200, item.createXml()->toString().toStdString());
        lines.add(server.url(path));
    }
    server.answer("/news_inapp/desktop.newslist", 200, lines.joinIntoString("\n").toStdString());

    auto component = makeComponent();
    component->buildUserInterface();
    auto* button = dynamic_cast<SxNotifyButton*>(findDescendantNamed(*component, "newsButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
    component->getOnlineFeature().startOnlineContent();
    ASSERT_TRUE(pumpUntil([&] { return button->isVisible(); }));
    EXPECT_EQ(component->getOnlineFeature().getNewsController()->getShownItems().size(), 11u);
    EXPECT_EQ(button->getCount(), 9) << "the badge stops at 9";

    // Notices are checked on a new photo only when the save count is above 5.
    const ScratchFolder scratch;
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 60, 40)));
    pumpFor(100);
    EXPECT_TRUE(server.requestsFor("/notify/WinOS.dovoNotification").empty());
    // Six is the lowest count above 5.
    component->getSettings()->setValue("currentSaveCount_v2", 6);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo2.png", 60, 40)));
    // The server sees the request before the reply has been handled, so the wait also covers the
    // end of the check.
    EXPECT_TRUE(pumpUntil([&] { return server.requestsFor("/notify/WinOS.dovoNotification").size() == 1
                                       && !component->getOnlineFeature().getNoticesController()->isChecking(); }, 5000));
    component->shutdownComponent();
}
