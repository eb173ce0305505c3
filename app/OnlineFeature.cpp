/*
 * Runs the update kit on background threads and links the main component to the news, notices,
 * sign-up and crash report code, passing each the web host read from the settings at that moment.
 * The update threads get a finished URL and touch neither the host nor the settings; updateThreads
 * owns them until a later start prunes them or stopUpdateKit() joins them. Callbacks that may
 * arrive late hold a weak reference to the feature, and the controllers are reached through safe
 * pointers, so a call whose target has gone does nothing. News clicks and notice checks have no
 * effect until startOnlineContent() has made the controllers.
 */
#include "app/OnlineFeature.h"

#include <algorithm>

#include "panels/SxEmailSignupDialog.h"
#include "platform/SxOnlineAddress.h"
#include "platform/SxOnlineRequests.h"
#include "platform/SxOpener.h"
#include "platform/SxUpdateKit.h"
#include "widgets/SxComponent.h"
#include "widgets/SxImageButton.h"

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
    // Built by the caller before the thread starts, so run() never has to read the settings from
    // another thread.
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

OnlineFeature::OnlineFeature(OnlineFeatureHost& onlineHost) : host(onlineHost) {}

// The threads must be joined before the members go, because a juce::Thread must not be destroyed
// while it runs.
OnlineFeature::~OnlineFeature()
{
    stopUpdateKit();
}

void OnlineFeature::openNewsUrl(juce::String url)
{
    SxOpener::openUrl(url);
}

void OnlineFeature::openUrl(juce::String url)
{
    SxOpener::openUrl(url);
}

// Takes ownership of the thread. Only threads that have ended are deleted here; one still running
// stays in the list, so a slow check can overlap a new one.
void OnlineFeature::startUpdateThread(std::unique_ptr<juce::Thread> thread)
{
    // Finished threads go when the next one starts.
    updateThreads.erase(std::remove_if(updateThreads.begin(), updateThreads.end(),
                                       [](const auto& t) { return !t->isThreadRunning(); }),
                        updateThreads.end());
    thread->startThread(juce::Thread::Priority::normal);
    updateThreads.push_back(std::move(thread));
}

juce::String OnlineFeature::getMakerWebHost() const
{
    juce::PropertiesFile* settings = host.getSettings();
    return settings != nullptr ? settings->getValue(SxOpener::makerWebHostKey, SxOpener::defaultMakerWebHost)
                               : juce::String(SxOpener::defaultMakerWebHost);
}

void OnlineFeature::startUpdateKit()
{
    SxUpdateKit::setAppDetails("Dovomar Software", host.getAppName(), host.getVersionNumber());
    SxUpdateKit::setDialogsOnDesktop(host.getFeatureParent().getPeer() != nullptr);
    startUpdateThread(
        std::make_unique<InitUpdateKitThread>(SxOnlineAddress::makerUrl(getMakerWebHost(), updateFeedPath)));
    // Records that a start was requested, not that init() has returned; stopUpdateKit() joins the
    // thread before it relies on this.
    updateKitStarted = true;

    SxUpdateKit::setCanShutdownCallback([] { return 1; });
    // The kit calls from a thread of its own: the request is posted to the
    // message thread, and dropped when the component has gone by then.
    juce::WeakReference<OnlineFeature> self(this);
    SxUpdateKit::setShutdownRequestCallback([self] {
        juce::MessageManager::callAsync([self] {
            if (auto* feature = self.get())
                feature->host.requestQuit();
        });
    });
}

void OnlineFeature::checkForUpdates()
{
    // The kit's window goes on the desktop beside a main window only.
    SxUpdateKit::setDialogsOnDesktop(host.getFeatureParent().getPeer() != nullptr);
    startUpdateThread(std::make_unique<CheckForUpdatesThread>(
        SxOnlineAddress::makerUrl(getMakerWebHost(), updateFeedPath)));
}

// A check made without startUpdateKit() leaves the flag false, but its thread stays listed even
// after it ends, since pruning is always followed by adding the new one; so the kit is still
// cleaned up. A second call finds both empty and returns.
void OnlineFeature::stopUpdateKit()
{
    // The kit is the process's: only what this component started is stopped.
    if (!updateKitStarted && updateThreads.empty())
        return;
    // Waits without a time limit and before cleanup(), so no thread is still calling into the kit
    // when it is shut down.
    for (auto& thread : updateThreads)
        thread->waitForThreadToExit(-1);
    updateThreads.clear();
    SxUpdateKit::cleanup();
    updateKitStarted = false;
}

void OnlineFeature::showEmailSignupDialog()
{
    juce::WeakReference<OnlineFeature> self(this);
    new SxEmailSignupDialog(host.getToolkitHost(), [self](const juce::String& address) {
        if (auto* feature = self.get())
            feature->submitNewsletterSignup(address);
    });
}

void OnlineFeature::submitNewsletterSignup(const juce::String& address)
{
    SxOnlineRequests::submitNewsletterSignup(getMakerWebHost(), address,
                                             "InApp Email Signup:" + host.getAppName());
}

void OnlineFeature::checkForCrashDumps()
{
    const juce::String webHost = getMakerWebHost();
    const juce::String appName = host.getAppName();
    SxOnlineRequests::checkForCrashDumps(webHost, appName, [] {
        return juce::NativeMessageBox::showOkCancelBox(
            juce::MessageBoxIconType::QuestionIcon, "Send Crash Report?",
            "We detected that a Dovomar App crashed the last time it ran. Would you like to send the crash report?",
            nullptr, nullptr);
    });
}

// The guard looks at the news controller alone; its safe pointer becomes null if that controller
// is deleted, and a further call would then make both again.
void OnlineFeature::startOnlineContent()
{
    if (news != nullptr)
        return;
    juce::Component& parent = host.getFeatureParent();
    auto* newsController = new SxNewsController(getMakerWebHost(), host.getAppName(), host.getAppId());
    parent.addChildComponent(newsController);
    sxSetBounds(*newsController, "0, 0, 0, 0");
    // Set before startNews(), so that a count reported by the download finds its receiver.
    newsController->callback = this;
    news = newsController;
    newsController->startNews();

    auto* noticesController = new SxAdvertisementClass(host.getToolkitHost(), getMakerWebHost(), host.getAppName(), host.getAppId());
    parent.addChildComponent(noticesController);
    sxSetBounds(*noticesController, "0, 0, 0, 0");
    noticesController->callback = this;
    notices = noticesController;
}

void OnlineFeature::showNewsCount(int total, int unseen)
{
    SxNotifyButton* newsButton = host.getNewsButton();
    if (newsButton == nullptr)
        return;
    // Visibility follows the total, not the unseen count: 3 items with 0 unseen keep the button on
    // show with a count of 0.
    newsButton->setVisible(total != 0);
    newsButton->setCount(unseen);
}

void OnlineFeature::newsButtonClicked(juce::Component* button)
{
    if (auto* controller = getNewsController())
        controller->controlChanged(button);
}

void OnlineFeature::checkForNotices()
{
    juce::PropertiesFile* settings = host.getSettings();
    // A missing setting counts as 0. A value of 5 still returns here; 6 is the first that lets the
    // check start.
    if (settings == nullptr || settings->getIntValue("currentSaveCount_v2", 0) <= 5)
        return;
    if (auto* controller = getNoticesController())
        controller->startNoticeCheck();
}
