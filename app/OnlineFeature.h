#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "panels/SxAdvertisementClass.h"
#include "panels/SxNewsController.h"

class SxNotifyButton;
class SxToolkitHost;

// What the online services need of the main component. Everything is called
// on the message thread.
class OnlineFeatureHost
{
  public:
    virtual ~OnlineFeatureHost() = default;

    // The main component: the parent of the news and notices controllers;
    // the update kit's dialogs go on the desktop only when it has a window.
    virtual juce::Component& getFeatureParent() = 0;
    // The toolkit's side of the main component, which the sign-up dialog and
    // the notices' bubble show themselves on.
    virtual SxToolkitHost& getToolkitHost() = 0;
    // The settings store; null before the component is initialised.
    virtual juce::PropertiesFile* getSettings() = 0;
    virtual juce::String getAppName() = 0;
    // The product's reverse-domain identifier, which the news and notices
    // lists name.
    virtual juce::String getAppId() = 0;
    // 65536 x major + 256 x minor + patch.
    virtual int getVersionNumber() = 0;
    // Asks the application to quit (the update kit's shutdown request).
    virtual void requestQuit() = 0;
    // The top bar's "newsButton", or null before the interface is built.
    virtual SxNotifyButton* getNewsButton() = 0;
    // The control the notices' bubble points at (the products button), or null.
    virtual juce::Component* getNoticeAnchor() = 0;
};

// The main component's online services: the update kit's threads and
// callbacks, the quit request the kit may send, the news and notices
// controllers, the newsletter sign-up and the crash report.
class OnlineFeature : private SxNewsControllerCallback, private SxAdvertisementCallback
{
  public:
    explicit OnlineFeature(OnlineFeatureHost& host);
    ~OnlineFeature() override;

    // The maker's web host: the "makerWebHost" setting, or its default.
    juce::String getMakerWebHost() const;
    // A "CheckingforUpdateThread" points the update kit at the feed and
    // starts it; the kit's two callbacks are registered.
    void startUpdateKit();
    // A new "CheckingforUpdateThread" asks the kit for an interactive check.
    void checkForUpdates();
    // Waits for the update threads and stops the kit; safe more than once.
    void stopUpdateKit();
    // The newsletter sign-up dialog; Ok sends the address.
    void showEmailSignupDialog();
    // Sends the sign-up request with "InApp Email Signup:" + the app name,
    // on the calling thread.
    void submitNewsletterSignup(const juce::String& address);
    // Offers to send the newest new crash dump.
    void checkForCrashDumps();
    // The news controller is made and starts its download; the notices
    // controller is made. Once.
    void startOnlineContent();
    SxNewsController* getNewsController() const { return news.getComponent(); }
    SxAdvertisementClass* getNoticesController() const { return notices.getComponent(); }
    // "newsButton" shows when total is not 0, its badge counts the unseen items.
    void showNewsCount(int total, int unseen);
    // "newsButton": the news controller opens its pop-over.
    void newsButtonClicked(juce::Component* button);
    // A notice check, when the setting "currentSaveCount_v2" is above 5 and
    // the notices controller exists.
    void checkForNotices();

  private:
    //==== SxNewsControllerCallback, SxAdvertisementCallback ===========================================
    void newsCountChanged(int total, int unseen) override { showNewsCount(total, unseen); }
    void openNewsUrl(juce::String url) override;
    void openUrl(juce::String url) override;
    juce::Component* getNoticeAnchor() override { return host.getNoticeAnchor(); }

    void startUpdateThread(std::unique_ptr<juce::Thread> thread);

    OnlineFeatureHost& host;
    // The controllers are children of the main component.
    juce::Component::SafePointer<SxNewsController> news;
    juce::Component::SafePointer<SxAdvertisementClass> notices;
    std::vector<std::unique_ptr<juce::Thread>> updateThreads;
    bool updateKitStarted = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(OnlineFeature)
};
