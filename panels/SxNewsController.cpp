/*
 * Downloads the news list and the items not yet cached on a worker thread, then merges them with
 * the cache on the message thread and offers their pictures in a pop-over. startNews starts the
 * worker, which fills a Download and ends with triggerAsyncUpdate; handleAsyncUpdate joins it,
 * purges the cache, rebuilds shown, saves the new items and reports the counts. The pop-over is
 * built from shown in the same order, so a row's index leads back to its item. The same
 * asynchronous update also deletes a closed pop-over, which must outlive its own report.
 */
#include "panels/SxNewsController.h"

#include "foundation/SxPropertySet.h"
#include "panels/OnlineContentCache.h"
#include "platform/SxOnlineAddress.h"
#include "platform/SxPlatformFolders.h"
#include "platform/SxTextBytes.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxToolkitHost.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace
{
// A failed fetch comes back as an empty block, so the worker hands the result straight to the
// parser without testing for errors.
juce::MemoryBlock newsFetch(const juce::String& url, const juce::String& host)
{
    auto answer = SxOnlineAddress::fetch(juce::URL(url), host, SxOnlineAddress::maxTextBytes);
    return answer.ok ? std::move(answer.data) : juce::MemoryBlock();
}

// The item's fields from a downloaded set.
void newsTakeDownloadedFields(SxNewsObject& item, const SxPropertySet& set)
{
    // The item's own address is not taken here: the worker sets it from the list line,
    // readFromPropertySet from "newsURL".
    item.newsID = set.getIntValue("newsID", 0);
    item.imageURL = set.getValue("imageURL");
    item.navigateToURL = set.getValue("navigateToURL");
    item.blacklistString = set.getValue("blacklistString");
    item.whitelistString = set.getValue("whitelistString");
}
} // namespace

//==== Items ====================================================================================================

bool SxNewsObject::isBlacklisted(const juce::String& appId) const
{
    return OnlineContentCache::listMatches(blacklistString, appId);
}

bool SxNewsObject::isWhitelisted(const juce::String& appId) const
{
    // An empty whitelist gives no tokens and admits every application; as soon as there is one
    // entry, the identifier has to match.
    juce::StringArray parts;
    parts.addTokens(whitelistString, ",", {});
    return parts.isEmpty() || OnlineContentCache::listMatches(whitelistString, appId);
}

bool SxNewsObject::shouldShow(const juce::String& appId) const
{
    // The blacklist wins: an application matched by both lists does not see the item. Without an
    // item address or a picture address there is nothing to cache or to draw, so such items are
    // refused as well.
    return !isBlacklisted(appId) && isWhitelisted(appId) && url.isNotEmpty() && imageURL.isNotEmpty();
}

juce::String SxNewsObject::getCacheName() const
{
    // An address ending in "/123.news" gives "123", and the item is cached as "123.newsObject".
    // Callers take an empty result to mean that the item cannot be stored.
    const juce::String name = SxOnlineAddress::lastSegmentStem(url);
    return SxOnlineAddress::isSafeName(name) ? name : juce::String();
}

void SxNewsObject::readFromPropertySet(const SxPropertySet& set, const juce::String& appId)
{
    newsTakeDownloadedFields(*this, set);
    // Must precede shouldShow, which refuses an item without an address.
    url = set.getValue("newsURL");
    // The picture is read just for items that will be shown and have a positive number. Others
    // keep an invalid image, by which loadCachedNews drops them.
    if (shouldShow(appId) && newsID > 0)
        OnlineContentCache::readPicture(set, image);
}

void SxNewsObject::writeToPropertySet(SxPropertySet& set) const
{
    set.setValue("newsID", newsID);
    set.setValue("blacklistString", blacklistString);
    set.setValue("whitelistString", whitelistString);
    set.setValue("newsURL", url);
    set.setValue("newsID", newsID);
    set.setValue("imageURL", imageURL);
    set.setValue("navigateToURL", navigateToURL);
    OnlineContentCache::writePicture(set, image);
}

juce::StringArray SxNewsController::readNewsList(const juce::MemoryBlock& bytes)
{
    juce::String text;
    juce::StringArray lines;
    // Text that fails the conversion leaves the list empty. Blank lines are kept here and skipped
    // by the worker.
    if (sxTextFromUtf8(bytes.getData(), bytes.getSize(), text))
        lines.addLines(text);
    return lines;
}

//==== The download thread ======================================================================================

// Reads the list and the new items on a thread of its own; the controller
// takes the results on the message thread after the thread has ended.
struct SxNewsController::Download
{
    // No lock guards this struct: the worker writes newItems and ids, and the message thread reads
    // them after the join.
    std::thread thread;
    std::vector<std::unique_ptr<SxNewsObject>> newItems;
    // The numbers at the start of the names on the list, including those of items that were cached
    // already or dropped; purgeNewsCache keeps the files that match them.
    juce::Array<int> ids;
};

SxNewsController::SxNewsController(juce::String hostAndPort, juce::String name, juce::String id)
    : host(std::move(hostAndPort)), appName(std::move(name)), appId(std::move(id))
{
    setName("SxNewsController");
    setInterceptsMouseClicks(false, false);
}

SxNewsController::~SxNewsController()
{
    cancelPendingUpdate();
    // The worker uses this object's host and appId, so the members must not go before it has
    // ended. Destroying a std::thread that is still joinable would also terminate the program.
    if (download != nullptr && download->thread.joinable())
        download->thread.join();
    // An open list ends its modal state before it goes, telling no one.
    if (popover != nullptr && popover->callOut != nullptr && !popover->callOut->isDismissed())
    {
        popover->callback = nullptr;
        popover->callOut->dismiss();
    }
}

juce::String SxNewsController::getNewsListUrl() const
{
    return SxOnlineAddress::makerUrl(host, "/news_inapp/desktop.newslist");
}

juce::File SxNewsController::getCacheFolder() const
{
    return SxPlatformFolders::getDataRoot().getChildFile(appName).getChildFile("News");
}

juce::Array<juce::File> SxNewsController::listCachedNewsFiles() const
{
    return getCacheFolder().findChildFiles(juce::File::findFiles, true, "*.newsObject");
}

bool SxNewsController::isNewsCached(const juce::String& name) const
{
    return SxOnlineAddress::isSafeName(name) && getCacheFolder().getChildFile(name + ".newsObject").existsAsFile();
}

bool SxNewsController::isDownloading() const
{
    return download != nullptr;
}

void SxNewsController::loadCachedNews(std::vector<std::unique_ptr<SxNewsObject>>& into) const
{
    // The lists are tested again with the current appId, so being in the cache does not by itself
    // get an item shown. Unreadable files are passed over.
    for (const auto& file : listCachedNewsFiles())
    {
        auto set = OnlineContentCache::readSetFile(file);
        if (set == nullptr)
            continue;
        auto item = std::make_unique<SxNewsObject>();
        item->readFromPropertySet(*set, appId);
        if (item->shouldShow(appId) && item->image.isValid() && item->getCacheName().isNotEmpty())
            into.push_back(std::move(item));
    }
}

void SxNewsController::startNews()
{
    if (download != nullptr)
        return;
    // Without a list address nothing starts and the callback hears nothing. The cache is not read
    // here either; that happens in handleAsyncUpdate after the download.
    const juce::String listUrl = getNewsListUrl();
    if (listUrl.isEmpty())
        return;
    download = std::make_unique<Download>();
    Download* work = download.get();
    const juce::File cache = getCacheFolder();
    // The worker gets its own copies of the address and the folder, and a plain pointer to the
    // Download, which stays valid because the object is released after the join. The members it
    // reads through this are const.
    download->thread = std::thread([this, work, listUrl, cache] {
        const juce::StringArray lines = readNewsList(newsFetch(listUrl, host));
        for (const auto& line : lines)
        {
            if (line.isEmpty())
                continue;
            const juce::String name = SxOnlineAddress::lastSegmentStem(line);
            // Recorded before the tests below, so that an item skipped because it is cached still
            // counts as listed and its file survives the purge.
            work->ids.add(name.getIntValue());
            // Off the maker's host, or not a plain name: dropped.
            if (!SxOnlineAddress::isSafeName(name) || !SxOnlineAddress::isOnMakerHost(line, host)
                || cache.getChildFile(name + ".newsObject").existsAsFile())
                continue;
            auto item = std::make_unique<SxNewsObject>();
            item->url = line;
            // If the set cannot be parsed the fields stay empty, and shouldShow then refuses the
            // item for want of a picture address.
            if (auto set = OnlineContentCache::parseSet(newsFetch(line, host)))
                newsTakeDownloadedFields(*item, *set);
            if (!item->shouldShow(appId) || !SxOnlineAddress::isOnMakerHost(item->imageURL, host))
                continue;
            const auto picture = SxOnlineAddress::fetch(juce::URL(item->imageURL), host, SxOnlineAddress::maxPictureBytes);
            if (picture.ok)
                item->image =
                    OnlineContentCache::decodePicture(picture.data.getData(), picture.data.getSize());
            // Of several new items with the same newsID the first on the list wins.
            const bool duplicate = std::any_of(work->newItems.begin(), work->newItems.end(),
                                               [&](const auto& other) { return other->newsID == item->newsID; });
            if (item->image.isValid() && !duplicate)
                work->newItems.push_back(std::move(item));
        }
        // The last step of the worker, so that the results are complete when handleAsyncUpdate
        // takes them.
        triggerAsyncUpdate();
    });
}

void SxNewsController::handleAsyncUpdate()
{
    // Comes before the download test, because retirePopover triggers this update for the deletion
    // alone.
    retiredPopover.reset();
    if (download == nullptr)
        return;
    if (download->thread.joinable())
        download->thread.join();
    // Clears the member before the callback runs, so isDownloading is false by then and startNews
    // can begin another download.
    auto finished = std::move(download);

    shown.clear();
    // Purging before loading keeps items that left the list from coming back out of the cache.
    purgeNewsCache(finished->ids);
    loadCachedNews(shown);
    // Where a cached item and a new one share a newsID, the cached one stays.
    for (auto& item : finished->newItems)
        if (std::none_of(shown.begin(), shown.end(), [&](const auto& s) { return s->newsID == item->newsID; }))
            shown.push_back(std::move(item));
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a->newsID > b->newsID; });
    int unseen = 0;
    for (const auto& item : shown)
    {
        // Does nothing for items that came from the cache, as their files exist. The viewed marks
        // are kept apart from them: with five items shown and two marked, the callback hears 5 and
        // 3.
        saveNewsObject(*item);
        if (!isNewsViewed(*item))
            ++unseen;
    }
    if (callback != nullptr)
        callback->newsCountChanged((int) shown.size(), unseen);
}

void SxNewsController::saveNewsObject(const SxNewsObject& item) const
{
    const juce::String name = item.getCacheName();
    if (name.isEmpty())
        return;
    const juce::File file = getCacheFolder().getChildFile(name + ".newsObject");
    // An existing file is left as it is, so changed content under the same name does not replace a
    // cached item.
    if (file.exists())
        return;
    getCacheFolder().createDirectory();
    SxPropertySet set;
    item.writeToPropertySet(set);
    OnlineContentCache::writeSet(set, file);
}

bool SxNewsController::isNewsViewed(const SxNewsObject& item) const
{
    // Reads the file anew on every call. Marks are stored as "123Viewed" for the item named 123;
    // without a file or a mark the item counts as unseen.
    auto set = OnlineContentCache::readSetFile(getCacheFolder().getChildFile("News.plist"));
    return set != nullptr && set->getBoolValue(item.getCacheName() + "Viewed", false);
}

void SxNewsController::markAllNewsViewed()
{
    const juce::File file = getCacheFolder().getChildFile("News.plist");
    // Starts from the stored marks, so those of items no longer shown are kept.
    auto set = OnlineContentCache::readSetFile(file);
    if (set == nullptr)
        set = std::make_unique<SxPropertySet>();
    for (const auto& item : shown)
        set->setValue(item->getCacheName() + "Viewed", true);
    getCacheFolder().createDirectory();
    OnlineContentCache::writeSet(*set, file);
}

void SxNewsController::purgeNewsCache(const juce::Array<int>& ids) const
{
    // The pattern matches "123.newsObject" but not "News.plist", so the viewed marks survive.
    // Files are compared by the number at the start of the name: "12a" and "12b" both count as 12,
    // and a name without one counts as 0.
    for (const auto& file : getCacheFolder().findChildFiles(juce::File::findFiles, true, "*.news*"))
        if (!ids.contains(file.getFileNameWithoutExtension().getIntValue()))
            file.deleteFile();
}

//==== The pop-over =============================================================================================

SxNewsPopoverComboBox::SxNewsPopoverComboBox()
    : SxPopoverComboBox("newsPopoverBox", SxNewsController::popupWidth, SxNewsController::maxPopupHeight, false)
{
    setItemHeight(SxNewsController::itemHeight);
}

void SxNewsPopoverComboBox::showPopover(juce::Component* anchor)
{
    const int count = (int) items.size();
    // With rows 127 high, three items need 381 and fit, while four need 508 and are cut to 450 for
    // the pop-up; listHolder still gets the full 508.
    const int listHeight = itemHeight * count;
    buildList(std::min(listHeight, maximumPopupHeight));
    // The rows of an earlier showing leave the list (the rows stay the
    // items'); the pictures lie on opaque white.
    for (int i = listHolder->getNumChildComponents(); --i >= 0;)
        if (listHolder->getChildComponent(i) != backing)
            listHolder->removeChildComponent(i);
    listHolder->setSize(popupWidth, listHeight);
    if (backing == nullptr)
    {
        backing = new SxColorComponent();
        backing->setName("newsPopoverBacking");
        backing->setInterceptsMouseClicks(false, false);
        listHolder->addAndMakeVisible(backing);
        sxSetBounds(*backing, "0, 0, left + parent.width, top + parent.height");
    }
    for (int i = 0; i < count; ++i)
        placeRow(i, i * itemHeight);
    openCallOut(anchor);
}

void SxNewsController::controlChanged(juce::Component* control)
{
    if (control != nullptr && control->getName() == "newsButton")
        openPopover(control);
}

void SxNewsController::openPopover(juce::Component* anchor)
{
    // An open list closes first (and reports it).
    if (popover != nullptr && popover->callOut != nullptr && !popover->callOut->isDismissed())
        popover->callOut->dismiss();
    // If the dismissal has already come back through popoverDismissed, popover is null by now and
    // this does nothing.
    retirePopover(popover.get());
    if (shown.empty())
        return;
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a->newsID > b->newsID; });
    popover = std::make_unique<SxNewsPopoverComboBox>();
    popover->callback = this;
    // Rows follow the order of shown, because itemChosen uses the row index to look into it.
    for (const auto& item : shown)
        popover->addItem({}, item->image);
    // Everything counts as seen once the list opens, which is why both closing reports pass 0
    // unseen.
    markAllNewsViewed();
    popover->showPopover(anchor);
}

void SxNewsController::itemChosen(SxPopoverComboBox* chosen, int index)
{
    // Ignores a report from a list that is no longer the current one.
    if (chosen == nullptr || chosen != popover.get())
        return;
    // Retired before the callback runs, so getPopover is already null inside openNewsUrl.
    retirePopover(chosen);
    if (index < 0 || index >= (int) shown.size() || callback == nullptr)
        return;
    callback->openNewsUrl(shown[(size_t) index]->navigateToURL);
    callback->newsCountChanged((int) shown.size(), 0);
}

void SxNewsController::popoverDismissed(SxPopoverComboBox* closed)
{
    if (closed == nullptr || closed != popover.get())
        return;
    retirePopover(closed);
    if (callback != nullptr)
        callback->newsCountChanged((int) shown.size(), 0);
}

SxNewsPopoverComboBox* SxNewsController::getPopover() const
{
    return popover.get();
}

void SxNewsController::retirePopover(SxPopoverComboBox* closed)
{
    if (closed == nullptr || closed != popover.get())
        return;
    // The pop-over is still running the method that reported its closing, so it is parked here and
    // deleted by the next handleAsyncUpdate. The move deletes one that was still parked.
    retiredPopover = std::move(popover);
    triggerAsyncUpdate();
}
