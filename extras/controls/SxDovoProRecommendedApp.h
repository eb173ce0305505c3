#pragma once

// Programs the maker recommends, listed from property-list documents on the
// maker's web host: a list document with the number of entries
// ("amountOfRecommendedApps", at most 100) and the address of entry i under
// "recommendedApp" + i, and one document per entry with its name, icon
// address, store links and the products it must not be offered in. Icons are
// kept in the "RecommendedApps" folder of the user's data folder as
// <bundleID>.png.
//
// Only addresses on the maker's host are fetched (through SxOnlineAddress,
// within its caps and time-outs); an entry whose identifier is not a plain
// name (it names the icon's file) is dropped.
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/SxComponent.h"

class SxPropertySet;

// One recommended program.
class SxDovoProRecommendedApp : public juce::Button::Listener
{
public:
    SxDovoProRecommendedApp() = default;
    SxDovoProRecommendedApp(const SxDovoProRecommendedApp&) = default;
    SxDovoProRecommendedApp& operator=(const SxDovoProRecommendedApp&) = default;

    // The entry itself does nothing on a click.
    void buttonClicked(juce::Button*) override {}

    // Reads the entry document's six keys; the blacklist is split at commas,
    // each part trimmed, empty parts left out.
    void loadFromPropertySet(const SxPropertySet& set);

    // True when a blacklist part contains the running product's identifier or
    // lies within it (letters' case ignored): such an entry is neither listed
    // nor its icon loaded.
    bool isBlacklisted(const juce::String& appId) const;

    // The icon: from the cache file when it holds a picture (iconFromCache),
    // else from iconURL on the maker's host. Nothing for a blacklisted entry
    // or one without a plain bundleID.
    void loadIcon(const juce::File& cacheFolder, const juce::String& hostAndPort, const juce::String& appId);
    // Writes the icon as PNG to the cache file, replacing what was there
    // (folder created). Nothing without an icon or a plain bundleID.
    void saveIcon(const juce::File& cacheFolder) const;
    juce::File getCacheFile(const juce::File& cacheFolder) const;

    juce::String bundleID, productName;
    juce::Image icon;
    juce::String iconURL, itunesURL, droidURL, blacklistString;
    juce::StringArray blacklist;
    bool iconFromCache = false;
};

// Rows of the recommended programs, an icon and a name each, rebuilt on the
// message thread after a loader hands over a new list.
class SxRecommendedAppsList : public SxComponent, private juce::AsyncUpdater
{
public:
    SxRecommendedAppsList();
    ~SxRecommendedAppsList() override;

    static constexpr int rowHeight = 48;

    // Replaces the list (any thread) and asks for the rows to be rebuilt.
    void setApps(std::vector<SxDovoProRecommendedApp> apps);
    // The shown list (message thread).
    const std::vector<SxDovoProRecommendedApp>& getApps() const { return shown; }
    // Rebuilds at once when a new list is waiting (the asynchronous update's work).
    void rebuildRows();
    int getNumUpdates() const { return updates; }

    void paint(juce::Graphics& g) override;

private:
    void handleAsyncUpdate() override { rebuildRows(); }

    std::mutex lock;
    std::vector<SxDovoProRecommendedApp> pending;
    bool hasPending = false;
    std::vector<SxDovoProRecommendedApp> shown;
    int updates = 0;
};

// Downloads the list once on a thread of its own and hands it to a list
// component, which must outlive the loader (the destructor waits for the thread).
class SxRecommendedAppsLoader
{
public:
    // hostAndPort: the "makerWebHost" setting; listPath: the list document's
    // path on it; appName names the data folder; appId is matched by the
    // blacklists.
    SxRecommendedAppsLoader(juce::String hostAndPort, juce::String listPath, juce::String appName, juce::String appId,
                            SxRecommendedAppsList* list);
    ~SxRecommendedAppsLoader();

    static constexpr int maxApps = 100;
    // Entry documents and icons fetched at the same time, at most.
    static constexpr int maxParallelFetches = 8;

    // Starts the download thread (once).
    void start();
    // Waits for the download thread.
    void wait();
    // The download itself, on the calling thread: a list that cannot be
    // fetched or read changes nothing; otherwise the list component gets
    // every listed entry (possibly none).
    void loadRecommendedApps();

    juce::File getCacheFolder() const;

    std::vector<std::unique_ptr<SxDovoProRecommendedApp>> recommendedApps;

private:
    const juce::String host, listPath, appName, appId;
    SxRecommendedAppsList* list;
    std::thread thread;
};
