#include "tests/app/AppComponentFixtures.h"

#include <thread>

#include "platform/SxPlatformFolders.h"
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
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    }
    int quitRequests = 0;
    bool onMessageThread = false;
};

class OnlineServicesTest : public AppComponentTest
{
  protected:
    void SetUp() override
    {
        AppComponentTest::SetUp();
        // The settings the component opens: the loopback server as the host.
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile settings(SxPlatformFolders::getSettingsFile("Velumbra Test"), options);
        settings.setValue("makerWebHost", server.hostAndPort());
        settings.saveIfNeeded();
        SxUpdateKit::setAppDetails("Dovomar Software", "Velumbra Test", GenericAppComponent::versionNumber);
        SxUpdateKit::getStateFile().deleteFile();
        server.answer(onlineFeedPath, 200,
                      "<rss><channel><item><version>1.8.14</version><link>https://x/d</link></item></channel></rss>");
    }
    void TearDown() override
    {
        SxUpdateKit::getStateFile().deleteFile();
        AppComponentTest::TearDown();
    }
    SxLoopbackHttpServer server;
};
} // namespace

TEST_F(OnlineServicesTest, StartsTheKitQuietlyAndRoutesItsShutdownRequestToTheMessageThread)
{
    auto component = std::make_unique<QuitRecordingComponent>();
    component->setSize(1280, 800);
    component->initialiseComponent();
    pumpFor(300);
    // Automatic checks are off until the user ticks them: nothing is fetched.
    EXPECT_EQ(server.requestCount(), 0);

    EXPECT_EQ(SxUpdateKit::askCanShutdown(), 1);
    std::thread kitThread([] { SxUpdateKit::askToShutDown(); });
    kitThread.join();
    EXPECT_EQ(component->quitRequests, 0); // posted, not called on the kit's thread
    ASSERT_TRUE(pumpUntil([&] { return component->quitRequests == 1; }, 5000));
    EXPECT_TRUE(component->onMessageThread);

    component->shutdownComponent();
    EXPECT_EQ(SxUpdateKit::askCanShutdown(), 0); // the kit is stopped with the component
}

TEST_F(OnlineServicesTest, CheckForUpdatesAsksTheFeedOnTheMakerHostAndShowsTheKitDialog)
{
    auto component = makeComponent();
    juce::ApplicationCommandTarget::InvocationInfo info(GenericAppComponent::checkForUpdatesCommand);
    EXPECT_TRUE(component->perform(info));
    EXPECT_TRUE(component->perform(info));
    ASSERT_TRUE(pumpUntil([] {
        auto* dialog = SxUpdateKit::getDialogContent();
        auto* title = dialog != nullptr ? dynamic_cast<juce::Label*>(findDescendantNamed(*dialog, "updateKitTitle")) : nullptr;
        return title != nullptr && title->getText() == "You're up to date!";
    }));
    ASSERT_TRUE(pumpUntil([] { return SxUpdateKit::getDialogRaiseCount() == 1; }));
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests()[0].path, onlineFeedPath);
    component->shutdownComponent();
    EXPECT_EQ(SxUpdateKit::getDialogContent(), nullptr);
}
