#pragma once

// In-app news. An invisible controller downloads the news list (one item
// address per line) from the maker's web host, downloads the items it has not
// cached yet (property sets in XML form with a picture address, a page to
// open and application black- and whitelists), keeps each shown item in the
// cache folder ("News" in the application's data folder) with its picture,
// counts the items the user has not seen ("News.plist") and tells its
// callback. A click on the news button opens a pop-over list of the items'
// pictures; choosing one opens its page.
//
// Only addresses on the maker's host are fetched (same scheme, host and
// port), without redirects and within the answer caps; an item whose address
// does not end in a plain name (letters, digits, '_' and '-') is dropped, as
// its cache file would be named after it.
#include <memory>
#include <vector>

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/SxComboBox.h"
#include "widgets/SxToolkitCallbacks.h"

class SxPropertySet;
class SxColorComponent;
class SxNewsController;

// Implemented by the main component.
class SxNewsControllerCallback
{
public:
    virtual ~SxNewsControllerCallback() = default;
    // total: the items shown; unseen: those the user has not seen.
    virtual void newsCountChanged(int total, int unseen) {}
    // The page of the chosen item.
    virtual void openNewsUrl(juce::String url) {}
};

// One news item.
class SxNewsObject
{
public:
    juce::String url; // the item's address (a line of the list, or "newsURL")
    int newsID = 0;   // sort key, newest first
    juce::Image image;
    juce::String imageURL, navigateToURL;
    juce::String blacklistString, whitelistString;

    // The application rules against appId (lower-cased, trimmed; an entry
    // matches when the identifier contains it).
    bool isBlacklisted(const juce::String& appId) const;
    bool isWhitelisted(const juce::String& appId) const;
    bool shouldShow(const juce::String& appId) const;

    void readFromPropertySet(const SxPropertySet& set, const juce::String& appId);
    void writeToPropertySet(SxPropertySet& set) const;

    // The item's name: the last segment of its address without extension;
    // empty when it is not a plain name.
    juce::String getCacheName() const;
};

// The news list: the items' pictures as rows item height high, without gaps
// or separators, on an opaque white backing.
class SxNewsPopoverComboBox : public SxPopoverComboBox
{
public:
    SxNewsPopoverComboBox();
    void showPopover(juce::Component* anchor) override;

    // The white under the rows, once shown.
    SxColorComponent* backing = nullptr;
};

class SxNewsController : public juce::Component,
                         private juce::AsyncUpdater,
                         public SxControlChangedCallback,
                         public SxPopoverComboBoxCallback
{
public:
    // hostAndPort: the "makerWebHost" setting; appName names the data folder;
    // appId is matched by the items' lists.
    SxNewsController(juce::String hostAndPort, juce::String appName, juce::String appId);
    ~SxNewsController() override;

    SxNewsControllerCallback* callback = nullptr;

    // Loads the cache, then downloads the list on a thread of its own; the
    // callback hears the counts on the message thread when it is done. A
    // start while a download runs is ignored.
    void startNews();
    bool isDownloading() const;

    juce::String getNewsListUrl() const;
    juce::File getCacheFolder() const;
    juce::Array<juce::File> listCachedNewsFiles() const;
    bool isNewsCached(const juce::String& name) const;
    bool isNewsViewed(const SxNewsObject& item) const;
    void markAllNewsViewed();

    // The lines of a downloaded news list (an item address a line, UTF-8);
    // none when the bytes are not UTF-8 text.
    static juce::StringArray readNewsList(const juce::MemoryBlock& bytes);

    // The shown items, newest first.
    const std::vector<std::unique_ptr<SxNewsObject>>& getShownItems() const { return shown; }

    // "newsButton": opens the pop-over at that button.
    void controlChanged(juce::Component* control) override;
    // The pop-over's item index was chosen: its page opens; the pop-over
    // closes itself.
    void itemChosen(SxPopoverComboBox* popover, int index) override;
    // The pop-over closed without a choice: everything counts as seen.
    void popoverDismissed(SxPopoverComboBox* popover) override;
    // The open pop-over, or null.
    SxNewsPopoverComboBox* getPopover() const;

    static constexpr int popupWidth = 375;
    static constexpr int maxPopupHeight = 450;
    static constexpr int itemHeight = 127;

private:
    struct Download;
    void handleAsyncUpdate() override;
    void loadCachedNews(std::vector<std::unique_ptr<SxNewsObject>>& into) const;
    void saveNewsObject(const SxNewsObject& item) const;
    void purgeNewsCache(const juce::Array<int>& ids) const;
    void openPopover(juce::Component* anchor);
    // The closed pop-over goes once its report has returned.
    void retirePopover(SxPopoverComboBox* closed);

    const juce::String host, appName, appId;
    std::vector<std::unique_ptr<SxNewsObject>> shown;
    std::unique_ptr<Download> download;
    std::unique_ptr<SxNewsPopoverComboBox> popover;
    std::unique_ptr<SxNewsPopoverComboBox> retiredPopover;
};
