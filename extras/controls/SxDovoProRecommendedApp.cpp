/*
 * Downloads a list of recommended programs, gives each entry an icon and shows the result as rows.
 * The loader's thread reads the list document, lets several workers claim entry numbers, and
 * gathers the entries that pass the checks in list order. Each entry parses its own document and
 * looks for its icon on disk before asking the network. Copies of the entries then go to the list
 * component, which parks them under a lock until the message thread takes them over and rebuilds
 * its child components.
 */
#include "extras/controls/SxDovoProRecommendedApp.h"

#include <atomic>

#include "foundation/SxPropertySet.h"
#include "image/SxImageDecoding.h"
#include "platform/SxOnlineAddress.h"
#include "platform/SxPlatformFolders.h"
#include "platform/SxXmlReader.h"
#include "widgets/SxImageButton.h"

namespace
{
// A document from the maker's host as a property set; null when it cannot be
// fetched or is not XML.
std::unique_ptr<SxPropertySet> fetchSet(const juce::String& url, const juce::String& host)
{
    // An empty address counts as a failed fetch, so callers need only test the result for null.
    if (url.isEmpty())
        return nullptr;
    const auto answer = SxOnlineAddress::fetch(juce::URL(url), host, SxOnlineAddress::maxTextBytes);
    if (!answer.ok)
        return nullptr;
    auto xml = sxParseXml(answer.data.getData(), answer.data.getSize());
    if (xml == nullptr)
        return nullptr;
    auto set = std::make_unique<SxPropertySet>();
    set->restoreFromXml(*xml);
    return set;
}
} // namespace

//==== SxDovoProRecommendedApp ======================================================================

void SxDovoProRecommendedApp::loadFromPropertySet(const SxPropertySet& set)
{
    bundleID = set.getValue("bundleID");
    productName = set.getValue("productName");
    iconURL = set.getValue("IconURL");
    itunesURL = set.getValue("itunesURL");
    droidURL = set.getValue("DROIDURL");
    blacklistString = set.getValue("blacklistString");
    // The entry may be loaded more than once; without this the parts would pile up from one
    // document to the next.
    blacklist.clear();
    // An empty part would lie within every identifier and hide the entry
    // everywhere: it is left out.
    juce::StringArray parts;
    // For example "alpha, ,beta" splits into "alpha", " " and "beta"; the middle part trims to
    // nothing, which leaves two entries.
    parts.addTokens(blacklistString, ",", {});
    for (const auto& part : parts)
        if (part.trim().isNotEmpty())
            blacklist.add(part.trim());
}

bool SxDovoProRecommendedApp::isBlacklisted(const juce::String& appId) const
{
    const juce::String id = appId.trim().toLowerCase();
    // An empty identifier lies within every part, so without this test an entry with any blacklist
    // part would be hidden.
    if (id.isEmpty())
        return false;
    for (const auto& part : blacklist)
    {
        const juce::String p = part.toLowerCase();
        // The test runs both ways: part "dovo" matches identifier "dovopro2", and part "dovopro2"
        // matches identifier "dovo". A very short part therefore hides the entry from many
        // products.
        if (p.contains(id) || id.contains(p))
            return true;
    }
    return false;
}

juce::File SxDovoProRecommendedApp::getCacheFile(const juce::File& cacheFolder) const
{
    // The identifier becomes a file name, so one that fails the name test yields an empty File,
    // which saveIcon() takes as "do not write".
    return SxOnlineAddress::isSafeName(bundleID) ? cacheFolder.getChildFile(bundleID + ".png") : juce::File();
}

void SxDovoProRecommendedApp::loadIcon(const juce::File& cacheFolder, const juce::String& host, const juce::String& appId)
{
    // Tested before any disk or network access. The loader has already dropped such entries, so
    // this matters to callers that come here directly.
    if (isBlacklisted(appId) || !SxOnlineAddress::isSafeName(bundleID))
        return;
    if (!icon.isValid() && iconURL.isNotEmpty())
    {
        const juce::File file = getCacheFile(cacheFolder);
        juce::MemoryBlock bytes;
        // The size is checked before reading, so an oversized file is not pulled into memory. Any
        // failure here, including a picture that does not decode, falls through to the download.
        if (file.existsAsFile() && file.getSize() <= (juce::int64)SxOnlineAddress::maxPictureBytes
            && file.loadFileAsData(bytes))
        {
            icon = decodePictureWithinCaps(bytes.getData(), bytes.getSize(), SxOnlineAddress::maxPictureBytes,
                                           SxOnlineAddress::maxPicturePixels);
            if (icon.isValid())
            {
                // Tells the loader that the file is already in place and need not be written
                // again.
                iconFromCache = true;
                return;
            }
        }
    }
    // Still without a picture after the cache attempt. If the download or the decoding fails too,
    // the icon stays invalid and the entry is listed without one.
    if (!icon.isValid() && iconURL.isNotEmpty())
    {
        const auto answer = SxOnlineAddress::fetch(juce::URL(iconURL), host, SxOnlineAddress::maxPictureBytes, true);
        if (answer.ok)
            icon = decodePictureWithinCaps(answer.data.getData(), answer.data.getSize(), SxOnlineAddress::maxPictureBytes,
                                           SxOnlineAddress::maxPicturePixels);
    }
}

void SxDovoProRecommendedApp::saveIcon(const juce::File& cacheFolder) const
{
    const juce::File file = getCacheFile(cacheFolder);
    // A null image has width and height 0, so a failed loadIcon() ends here and leaves an existing
    // cache file alone.
    if (icon.getWidth() <= 0 || icon.getHeight() <= 0 || file == juce::File())
        return;
    if (!cacheFolder.createDirectory())
        return;
    // Written beside, then put in place: a stale or broken file is replaced whole.
    juce::TemporaryFile temporary(file);
    {
        // The inner block destroys the stream before the swap, so its buffer is flushed and the
        // file closed by then. A failed open or write returns early: the target keeps its old
        // content and the temporary file is removed by its destructor.
        juce::FileOutputStream out(temporary.getFile(), 16384);
        if (!out.openedOk() || !juce::PNGImageFormat().writeImageToStream(icon, out))
            return;
    }
    temporary.overwriteTargetFileWithTemporary();
}

//==== SxRecommendedAppsList ========================================================================

SxRecommendedAppsList::SxRecommendedAppsList() : SxComponent("recommendedAppsList") {}

SxRecommendedAppsList::~SxRecommendedAppsList()
{
    // A rebuild still queued must not reach a component that is being destroyed.
    cancelPendingUpdate();
}

void SxRecommendedAppsList::setApps(std::vector<SxDovoProRecommendedApp> apps)
{
    {
        // The lock covers just the handover. If several lists arrive before the message thread
        // runs, the last one replaces the earlier ones.
        const std::lock_guard<std::mutex> hold(lock);
        pending = std::move(apps);
        hasPending = true;
    }
    triggerAsyncUpdate();
}

void SxRecommendedAppsList::rebuildRows()
{
    {
        const std::lock_guard<std::mutex> hold(lock);
        // A flag of its own, not the emptiness of pending, marks a handover, so an empty list
        // still clears the old rows.
        if (!hasPending)
            return;
        shown = std::move(pending);
        // A moved-from vector has unspecified content, so it is emptied explicitly.
        pending.clear();
        hasPending = false;
    }
    ++updates;
    sxDeleteChildrenLastFirst(*this);
    int y = 0;
    for (const auto& app : shown)
    {
        auto* icon = new SxImageComponent("recommendedAppIcon");
        icon->setImage(app.icon, juce::RectanglePlacement::centred);
        icon->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(icon);
        // With a row height of 48, the third row starts at y = 96 and its icon is a 40 x 40 square
        // at (8, 100). The name starts at x = 56 and ends 8 before the right edge.
        icon->setBounds(8, y + 4, rowHeight - 8, rowHeight - 8);

        auto* name = new juce::Label("recommendedAppName", app.productName);
        name->setFont(juce::Font(14.0f, juce::Font::plain));
        name->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        name->setJustificationType(juce::Justification::centredLeft);
        name->setInterceptsMouseClicks(false, false);
        // A scale of 1 keeps long names from being squeezed; they are cut short instead.
        name->setMinimumHorizontalScale(1.0f);
        addAndMakeVisible(name);
        name->setBounds(rowHeight + 8, y, juce::jmax(0, getWidth() - rowHeight - 16), rowHeight);
        y += rowHeight;
    }
    repaint();
}

void SxRecommendedAppsList::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(53, 53, 53));
    g.setColour(juce::Colour(72, 72, 72));
    // Starts at 1 so that lines fall between rows: three entries give lines at y = 48 and y = 96.
    for (int i = 1; i < (int)shown.size(); ++i)
        g.fillRect(8, i * rowHeight, getWidth() - 16, 1);
}

//==== SxRecommendedAppsLoader ======================================================================

SxRecommendedAppsLoader::SxRecommendedAppsLoader(juce::String hostAndPort, juce::String path, juce::String name,
                                                 juce::String id, SxRecommendedAppsList* listComponent)
    : host(std::move(hostAndPort)), listPath(std::move(path)), appName(std::move(name)), appId(std::move(id)),
      list(listComponent)
{
}

SxRecommendedAppsLoader::~SxRecommendedAppsLoader()
{
    // The thread works on this object's members, and destroying a std::thread that is still
    // joinable would terminate the program.
    wait();
}

juce::File SxRecommendedAppsLoader::getCacheFolder() const
{
    return SxPlatformFolders::getUserDataFolder(appName).getChildFile("RecommendedApps");
}

void SxRecommendedAppsLoader::start()
{
    // A thread that has finished but was not joined still counts as joinable, so further calls do
    // nothing until wait() has run.
    if (!thread.joinable())
        thread = std::thread([this] { loadRecommendedApps(); });
}

void SxRecommendedAppsLoader::wait()
{
    if (thread.joinable())
        thread.join();
}

void SxRecommendedAppsLoader::loadRecommendedApps()
{
    auto listSet = fetchSet(SxOnlineAddress::makerUrl(host, listPath), host);
    if (listSet == nullptr)
        return;
    // The count sizes the vector and bounds the requests: a missing or negative number becomes 0,
    // and 250 becomes 100.
    const int count = juce::jlimit(0, maxApps, listSet->getIntValue("amountOfRecommendedApps", 0));
    const juce::File cache = getCacheFolder();
    // Entries are fetched a few at a time (each answer waits on the network);
    // they keep the list's order.
    std::vector<std::unique_ptr<SxDovoProRecommendedApp>> fetched((size_t)count);
    std::atomic<int> next{0};
    auto fetchEntries = [&] {
        // The atomic counter gives each index to one worker, and a worker writes only to the slot
        // of its index, so the vector needs no lock as long as it is not resized meanwhile.
        for (int i = next++; i < count; i = next++)
        {
            const juce::String address = listSet->getValue("recommendedApp" + juce::String(i)).trim();
            if (address.isEmpty())
                continue;
            const juce::String url =
                address.startsWithIgnoreCase("http") ? address : SxOnlineAddress::makerUrl(host, address);
            auto entrySet = fetchSet(url, host);
            if (entrySet == nullptr)
                continue;
            auto app = std::make_unique<SxDovoProRecommendedApp>();
            app->loadFromPropertySet(*entrySet);
            // Dropped entries go with their unique_ptr.
            if (!SxOnlineAddress::isSafeName(app->bundleID) || app->isBlacklisted(appId))
                continue;
            // Comes after the checks above, so no icon is fetched for an entry that is dropped.
            app->loadIcon(cache, host, appId);
            if (!app->iconFromCache)
                app->saveIcon(cache);
            fetched[(size_t)i] = std::move(app);
        }
    };
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread works as well: 3 entries start 2 extra threads, 20
    // start 7, and 0 or 1 start none.
    for (int t = 1; t < std::min(count, maxParallelFetches); ++t)
        workers.emplace_back(fetchEntries);
    fetchEntries();
    // The workers use this function's locals by reference, so they must have ended before the
    // results are read or the function returns.
    for (auto& worker : workers)
        worker.join();
    recommendedApps.clear();
    for (auto& app : fetched)
        if (app != nullptr)
            recommendedApps.push_back(std::move(app));
    if (list != nullptr)
    {
        std::vector<SxDovoProRecommendedApp> copy;
        copy.reserve(recommendedApps.size());
        // The loader keeps its own entries and the list gets copies; juce::Image is reference
        // counted, so the copies share the pixels.
        for (const auto& app : recommendedApps)
            copy.push_back(*app);
        list->setApps(std::move(copy));
    }
}
