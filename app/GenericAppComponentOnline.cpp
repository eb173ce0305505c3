// The main component's online services: the update kit's threads and
// callbacks and the quit request the kit may send.
#include "app/GenericAppComponent.h"

#include "platform/SxOnlineAddress.h"
#include "platform/SxOpener.h"
#include "platform/SxUpdateKit.h"

namespace
{
constexpr const char* updateFeedPath = "/Updates/velumbraProWinRSS.xml";

// Points the kit at the feed and starts it.
class InitUpdateKitThread : public juce::Thread
{
public:
    explicit InitUpdateKitThread(juce::String url) : juce::Thread("CheckingforUpdateThread"), feedUrl(std::move(url)) {}
    void run() override
    {
        SxUpdateKit::setAppcastUrl(feedUrl.toRawUTF8());
        SxUpdateKit::init();
    }

private:
    const juce::String feedUrl;
};

// Asks the kit for an interactive check.
class CheckForUpdatesThread : public juce::Thread
{
public:
    explicit CheckForUpdatesThread(juce::String url) : juce::Thread("CheckingforUpdateThread"), feedUrl(std::move(url)) {}
    void run() override
    {
        // The setting may have changed since start-up.
        SxUpdateKit::setAppcastUrl(feedUrl.toRawUTF8());
        SxUpdateKit::checkUpdateWithUi();
    }

private:
    const juce::String feedUrl;
};
} // namespace

struct GenericAppOnlineState
{
    std::vector<std::unique_ptr<juce::Thread>> updateThreads;
    bool updateKitStarted = false;

    void startUpdateThread(std::unique_ptr<juce::Thread> thread)
    {
        // Finished threads go when the next one starts.
        updateThreads.erase(std::remove_if(updateThreads.begin(), updateThreads.end(),
                                           [](const auto& t) { return !t->isThreadRunning(); }),
                            updateThreads.end());
        thread->startThread(juce::Thread::Priority::normal);
        updateThreads.push_back(std::move(thread));
    }
};

juce::String GenericAppComponent::getMakerWebHost() const
{
    return settingsStore != nullptr ? settingsStore->getValue(SxOpener::makerWebHostKey, SxOpener::defaultMakerWebHost)
                                    : juce::String(SxOpener::defaultMakerWebHost);
}

void GenericAppComponent::startUpdateKit()
{
    if (onlineState == nullptr)
        onlineState = std::make_shared<GenericAppOnlineState>();
    SxUpdateKit::setAppDetails("Dovomar Software", getAppName(), versionNumber);
    SxUpdateKit::setDialogsOnDesktop(getPeer() != nullptr);
    onlineState->startUpdateThread(
        std::make_unique<InitUpdateKitThread>(SxOnlineAddress::makerUrl(getMakerWebHost(), updateFeedPath)));
    onlineState->updateKitStarted = true;

    SxUpdateKit::setCanShutdownCallback([] { return 1; });
    // The kit calls from a thread of its own: the request is posted to the
    // message thread, and dropped when the component has gone by then.
    juce::Component::SafePointer<GenericAppComponent> self(this);
    SxUpdateKit::setShutdownRequestCallback([self] {
        juce::MessageManager::callAsync([self] {
            if (auto* component = self.getComponent())
                component->requestQuit();
        });
    });
}

void GenericAppComponent::checkForUpdates()
{
    if (onlineState == nullptr)
        onlineState = std::make_shared<GenericAppOnlineState>();
    // The kit's window goes on the desktop beside a main window only.
    SxUpdateKit::setDialogsOnDesktop(getPeer() != nullptr);
    onlineState->startUpdateThread(
        std::make_unique<CheckForUpdatesThread>(SxOnlineAddress::makerUrl(getMakerWebHost(), updateFeedPath)));
}

void GenericAppComponent::stopUpdateKit()
{
    if (onlineState == nullptr)
        return;
    for (auto& thread : onlineState->updateThreads)
        thread->waitForThreadToExit(-1);
    onlineState->updateThreads.clear();
    SxUpdateKit::cleanup();
    onlineState->updateKitStarted = false;
}

void GenericAppComponent::requestQuit()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}
