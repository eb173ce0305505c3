// The main component's online services: the update kit's threads and
// callbacks, the quit request the kit may send, the newsletter sign-up and
// the crash report.
#include "app/GenericAppComponent.h"

#include "panels/SxAdvertisementClass.h"
#include "panels/SxEmailSignupDialog.h"
#include "panels/SxNewsController.h"
#include "platform/SxOnlineAddress.h"
#include "platform/SxOnlineRequests.h"
#include "platform/SxOpener.h"
#include "platform/SxUpdateKit.h"
#include "widgets/SxImageButton.h"

namespace
{
// Both the start-up thread and the interactive check build their feed address from this path and
// the configured host.
constexpr const char* updateFeedPath = "/Updates/velumbraProWinRSS.xml";

// Points the kit at the feed and starts it.
class InitUpdateKitThread : public juce::Thread
{
public:
    // The thread keeps its own copy of the address, so run never has to reach back into the
    // component from another thread.
    explicit InitUpdateKitThread(juce::String url) : juce::Thread("CheckingforUpdateThread"), feedUrl(std::move(url)) {}
    void run() override
    {
        // The address is set first, so that the kit already knows its feed when it starts.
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

// Receives the callbacks of the news and notice controllers and passes them to the component or
// the web opener. It holds the component by reference, so no callback may arrive after the
// component is gone. The two controllers are held by safe pointers, which read null once they are
// deleted.
struct GenericAppOnlineState : public SxNewsControllerCallback, public SxAdvertisementCallback
{
    explicit GenericAppOnlineState(GenericAppComponent& owner) : component(owner) {}
    void newsCountChanged(int total, int unseen) override { component.showNewsCount(total, unseen); }
    void openNewsUrl(juce::String url) override { SxOpener::openUrl(url); }
    void openUrl(juce::String url) override { SxOpener::openUrl(url); }
    juce::Component* getNoticeAnchor() override { return component.getNoticeAnchor(); }

    GenericAppComponent& component;
    juce::Component::SafePointer<SxNewsController> news;
    juce::Component::SafePointer<SxAdvertisementClass> notices;
    // Owns the threads. A juce::Thread must have stopped before it is destroyed, so entries are
    // removed only after they finish or have been waited for. The list has no lock, so starting
    // and stopping belong on one thread.
    std::vector<std::unique_ptr<juce::Thread>> updateThreads;
    bool updateKitStarted = false;

    void startUpdateThread(std::unique_ptr<juce::Thread> thread)
    {
        // Finished threads go when the next one starts.
        updateThreads.erase(std::remove_if(updateThreads.begin(), updateThreads.end(),
                                           [](const auto& t) { return !t->isThreadRunning(); }),
                            updateThreads.end());
        // Started before it is stored, so an entry that is not running has finished and is not one
        // still waiting to begin. If the list holds one finished and one running thread, the next
        // start leaves the running one and the new one.
        thread->startThread(juce::Thread::Priority::normal);
        updateThreads.push_back(std::move(thread));
    }
};

// The default host is used both when there are no settings and when the settings have no entry for
// the key.
juce::String GenericAppComponent::getMakerWebHost() const
{
    return settingsStore != nullptr ? settingsStore->getValue(SxOpener::makerWebHostKey, SxOpener::defaultMakerWebHost)
                                    : juce::String(SxOpener::defaultMakerWebHost);
}

void GenericAppComponent::startUpdateKit()
{
    if (onlineState == nullptr)
        onlineState = std::make_shared<GenericAppOnlineState>(*this);
    // The application's details are given before the thread starts, because that thread
    // initialises the kit.
    SxUpdateKit::setAppDetails("Dovomar Software", getAppName(), versionNumber);
    SxUpdateKit::setDialogsOnDesktop(getPeer() != nullptr);
    onlineState->startUpdateThread(
        std::make_unique<InitUpdateKitThread>(SxOnlineAddress::makerUrl(getMakerWebHost(), updateFeedPath)));
    onlineState->updateKitStarted = true;

    // The answer is a constant 1: neither an open document nor a running render is consulted here.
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

// Creates the state if needed, so a check can be asked for even when startUpdateKit has not run.
// The host is read again for each check.
void GenericAppComponent::checkForUpdates()
{
    if (onlineState == nullptr)
        onlineState = std::make_shared<GenericAppOnlineState>(*this);
    // The kit's window goes on the desktop beside a main window only.
    SxUpdateKit::setDialogsOnDesktop(getPeer() != nullptr);
    onlineState->startUpdateThread(
        std::make_unique<CheckForUpdatesThread>(SxOnlineAddress::makerUrl(getMakerWebHost(), updateFeedPath)));
}

void GenericAppComponent::stopUpdateKit()
{
    if (onlineState == nullptr)
        return;
    // Waits without a time limit, so this call blocks until each thread has left run. Cleaning up
    // sooner could pull the kit away from a thread still inside it.
    for (auto& thread : onlineState->updateThreads)
        thread->waitForThreadToExit(-1);
    onlineState->updateThreads.clear();
    SxUpdateKit::cleanup();
    onlineState->updateKitStarted = false;
}

// Asks the application to quit through its own handling, which may still decline, instead of
// ending the process here. Where no application object exists, as in a plug-in, nothing happens.
void GenericAppComponent::requestQuit()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

void GenericAppComponent::showEmailSignupDialog()
{
    // The dialog may outlive the component, so the address is submitted only if the component
    // still exists when the user confirms.
    juce::Component::SafePointer<GenericAppComponent> self(this);
    new SxEmailSignupDialog(*this, [self](const juce::String& address) {
        if (auto* component = self.getComponent())
            component->submitNewsletterSignup(address);
    });
}

void GenericAppComponent::submitNewsletterSignup(const juce::String& address)
{
    SxOnlineRequests::submitNewsletterSignup(getMakerWebHost(), address, "InApp Email Signup:" + getAppName());
}

void GenericAppComponent::checkForCrashDumps()
{
    const juce::String host = getMakerWebHost();
    const juce::String appName = getAppName();
    // The question captures nothing, so it does not depend on the component's lifetime. With no
    // callback given, the box waits for the answer and returns true for OK, which needs a build
    // that permits modal loops.
    SxOnlineRequests::checkForCrashDumps(host, appName, [] {
        return juce::NativeMessageBox::showOkCancelBox(
            juce::MessageBoxIconType::QuestionIcon, "Send Crash Report?",
            "We detected that a Dovomar App crashed the last time it ran. Would you like to send the crash report?",
            nullptr, nullptr);
    });
}

void GenericAppComponent::startOnlineContent()
{
    if (onlineState == nullptr)
        onlineState = std::make_shared<GenericAppOnlineState>(*this);
    // A second call ends here while the news controller exists, so neither controller is made
    // twice.
    if (onlineState->news != nullptr)
        return;
    auto* news = new SxNewsController(getMakerWebHost(), getAppName(), getAppId());
    addChildComponent(news);
    sxSetBounds(*news, "0, 0, 0, 0");
    // The callback is set before startNews, so that the first count already has a receiver. It is
    // a plain pointer into the shared state, which therefore has to outlast the controller's use
    // of it.
    news->callback = onlineState.get();
    onlineState->news = news;
    news->startNews();

    // The notices controller is only prepared here; checkForNotices starts its check later.
    auto* notices = new SxAdvertisementClass(*this, getMakerWebHost(), getAppName(), getAppId());
    addChildComponent(notices);
    sxSetBounds(*notices, "0, 0, 0, 0");
    notices->callback = onlineState.get();
    onlineState->notices = notices;
}

// Null before startOnlineContent has run and again once the controller has been deleted.
SxNewsController* GenericAppComponent::getNewsController() const
{
    return onlineState != nullptr ? onlineState->news.getComponent() : nullptr;
}

void GenericAppComponent::showNewsCount(int total, int unseen)
{
    if (newsButton == nullptr)
        return;
    // The total decides whether the button shows, and the unseen number is what it displays. With
    // 5 items and 0 unseen it stays visible with a count of 0; with no items it is hidden.
    newsButton->setVisible(total != 0);
    newsButton->setCount(unseen);
}

void GenericAppComponent::newsButtonClicked(juce::Component* button)
{
    if (auto* news = getNewsController())
        news->controlChanged(button);
}

void GenericAppComponent::checkForNotices()
{
    // A missing count reads as 0. A stored count of 5 still returns here, and 6 goes on to the
    // check.
    if (settingsStore == nullptr || settingsStore->getIntValue("currentSaveCount_v2", 0) <= 5)
        return;
    if (auto* notices = getNoticesController())
        notices->startNoticeCheck();
}

SxAdvertisementClass* GenericAppComponent::getNoticesController() const
{
    return onlineState != nullptr ? onlineState->notices.getComponent() : nullptr;
}

juce::Component* GenericAppComponent::getNoticeAnchor() const
{
    return productsButton;
}
