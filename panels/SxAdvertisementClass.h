#pragma once

// In-app notices. A notice is one picture from the maker's web host shown
// once in a bubble pointing at the main component's products button; a click
// on it opens its page. Choosing it or closing the bubble records its id as
// dismissed ("notification.plist"), so it never shows again. Notices carry a
// blacklist of application identifiers (the rule of the news items).
//
// Only addresses on the maker's host are fetched, without redirects and
// within the answer caps; a notice whose id is not a plain name (letters,
// digits, '_' and '-') is dropped, as its files would be named after it.
#include <memory>
#include <thread>
#include <vector>

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/SxToolkitCallbacks.h"

class SxCallOutBox;
class SxComponent;
class SxPropertySet;

// Implemented by the main component.
class SxAdvertisementCallback
{
public:
    virtual ~SxAdvertisementCallback() = default;
    // The page of a clicked notice.
    virtual void openUrl(juce::String url) {}
    // The control the bubble points at (the products button); null: no bubble.
    virtual juce::Component* getNoticeAnchor() { return nullptr; }
};

// One notice.
class SxDovoNotification
{
public:
    juce::String url, notificationID, imageURL, navigateToURL, productID, blacklistText;
    juce::Image image;

    bool isBlacklisted(const juce::String& appId) const;
    void readFromPropertySet(const SxPropertySet& set);
    void writeToPropertySet(SxPropertySet& set) const;
};

class SxToolkitHost;

class SxAdvertisementClass : public juce::Component, private juce::AsyncUpdater, public SxControlChangedCallback
{
public:
    // toolkit gives the main component the bubble points from and shows it
    // modally; it outlives the notices.
    SxAdvertisementClass(SxToolkitHost& toolkit, juce::String hostAndPort, juce::String appName, juce::String appId);
    ~SxAdvertisementClass() override;

    SxAdvertisementCallback* callback = nullptr;

    // Takes a cached notice when there is one, else downloads the notice
    // file (and its picture, unless dismissed or blacklisted) on a thread of
    // its own; the bubble shows on the message thread. Ignored while a
    // download runs.
    void startNoticeCheck();
    bool isChecking() const { return downloadThread.joinable(); }

    juce::String getNoticeUrl() const;
    juce::File getRemindFolder() const;
    juce::File getDismissedFile() const;
    juce::Array<juce::File> listCachedNoticeFiles() const;
    bool isNoticeDismissed(const SxDovoNotification& notice) const;
    void dismissNotice(const SxDovoNotification& notice);

    // The current notice, or null.
    const SxDovoNotification* getCurrentNotice() const { return current.get(); }
    // The bubble while shown, else null; its content holds the picture button.
    SxCallOutBox* getBubble() const;
    // A click on the picture: the page opens, the notice is dismissed.
    void clickNotice();

    // The bubble reports its closing here.
    void controlChanged(juce::Component* control) override;

    // The picture's size in the bubble: fitted into 512 x 512, centred.
    static juce::Rectangle<int> fittedPictureSize(int width, int height);

private:
    void handleAsyncUpdate() override;
    void showNotice();
    void closeNotice();

    SxToolkitHost& toolkit;
    const juce::String host, appName, appId;
    std::unique_ptr<SxDovoNotification> current;
    std::thread downloadThread;
    std::unique_ptr<SxComponent> content;
    std::unique_ptr<SxCallOutBox> bubble;
};
