// The recommended-apps list: entries read from the maker's host, the
// blacklist in both directions, the icon cache (read, not downloaded again,
// replaced when broken) and hostile list servers.
#include <gtest/gtest.h>

#include "extras/controls/SxDovoProRecommendedApp.h"
#include "foundation/SxPropertySet.h"
#include "platform/SxPlatformFolders.h"
#include "tests/support/SxLoopbackHttpServer.h"

namespace
{
// This name is part of the cache folder's path, and the fixture deletes that folder with its
// contents. It should stay a name that nothing but these tests uses.
const juce::String appName = "RecommendedAppsTest";
const juce::String appId = "com.dovomar.velumbrapro";

std::string pngBytes(int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::RGB, width, height, true);
    image.clear(image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    // A PNG contains zero bytes, so the string needs the explicit length. Built from the pointer
    // alone, it would end at the first of them.
    return std::string((const char*)out.getData(), out.getDataSize());
}

// Builds the XML with the property set's own writer, so the served documents have the form that
// the set produces itself.
std::string document(const std::vector<std::pair<juce::String, juce::String>>& pairs)
{
    SxPropertySet set;
    for (const auto& [key, value] : pairs)
        set.setValue(key, value);
    return set.createXml()->toString().toStdString();
}

// With no blacklist given, the entry hides itself from no application.
std::string entry(const juce::String& id, const juce::String& name, const juce::String& iconUrl,
                  const juce::String& blacklist = {})
{
    return document({{"bundleID", id}, {"productName", name}, {"IconURL", iconUrl}, {"itunesURL", "https://x/i"},
                     {"DROIDURL", "https://x/d"}, {"blacklistString", blacklist}});
}

struct AppsFixture : testing::Test
{
    // Clearing before as well as after covers a run that was broken off. An icon left in the cache
    // would otherwise look already downloaded and upset the request counts.
    AppsFixture() { cacheFolder().deleteRecursively(); }
    ~AppsFixture() override { cacheFolder().deleteRecursively(); }

    static juce::File cacheFolder()
    {
        return SxPlatformFolders::getUserDataFolder(appName).getChildFile("RecommendedApps");
    }
    // Runs the loader on this thread and applies its hand-over.
    void load()
    {
        // loadRecommendedApps works on the calling thread and returns when the list has been
        // handed over. Only rebuildRows makes it the list's content, so the order of the two calls
        // matters.
        SxRecommendedAppsLoader loader(server.hostAndPort(), "/apps/list.plist", appName, appId, &list);
        loader.loadRecommendedApps();
        list.rebuildRows();
    }
    juce::StringArray shownNames() const
    {
        juce::StringArray names;
        for (const auto& app : list.getApps())
            names.add(app.productName);
        return names;
    }
    int requestsFor(const std::string& path) const { return (int)server.requestsFor(path).size(); }

    SxLoopbackHttpServer server;
    SxRecommendedAppsList list;
};
} // namespace

TEST(SxDovoProRecommendedApp, ReadsEntryAndMatchesBlacklistBothWays)
{
    SxPropertySet set;
    set.setValue("bundleID", "com.other.app");
    // The blanks around the parts and the empty part between the commas are expected to disappear,
    // leaving two entries.
    set.setValue("blacklistString", "  com.dovomar.a , ,velumbra  ");
    SxDovoProRecommendedApp app;
    app.loadFromPropertySet(set);
    EXPECT_EQ(app.bundleID, "com.other.app");
    EXPECT_EQ(app.blacklist, juce::StringArray({"com.dovomar.a", "velumbra"}));

    // The match works in both directions and ignores case: a blacklist part may lie in the id, or
    // the id in the part.
    struct Case
    {
        const char* list;
        const char* id;
        bool hidden;
    } cases[] = {
        {"velumbra", "com.dovomar.VelumbraPro", true},      // lies in the id
        {"com.dovomar.velumbrapro.mac", "velumbrapro", true}, // contains the id
        {"com.dovomar.velumbrapro", "com.dovomar.velumbrapro", true},
        {"other, another", "com.dovomar.velumbrapro", false},
        {" , ", "com.dovomar.velumbrapro", false}, // empty parts hide nothing
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.list);
        // One set and one app serve all the cases, so loading has to replace the earlier
        // blacklist. If parts piled up, "velumbra" from the first case would still hide the id in
        // the fourth.
        set.setValue("blacklistString", c.list);
        app.loadFromPropertySet(set);
        EXPECT_EQ(app.isBlacklisted(c.id), c.hidden);
    }
}

// Listed: entries on the maker's host with a plain identifier and no match
// in their blacklist, with icons downloaded once and then read from the cache.
TEST_F(AppsFixture, ListsAllowedEntriesAndCachesTheirIcons)
{
    // A second server with an address of its own, which the loader is not given. It plays the
    // foreign host.
    SxLoopbackHttpServer elsewhere;
    // Entries may be named by path or by full address on the loader's own host. Of the five, 1
    // drops out by its blacklist, 2 by its identifier and 3 by its host, which leaves 0 and 4.
    server.answer("/apps/list.plist", 200,
                  document({{"amountOfRecommendedApps", "5"},
                            {"recommendedApp0", "/apps/a.plist"},
                            {"recommendedApp1", server.url("/apps/hidden.plist")},
                            {"recommendedApp2", "/apps/unsafe.plist"},
                            {"recommendedApp3", elsewhere.url("/apps/b.plist")},
                            {"recommendedApp4", "/apps/noicon.plist"}}));
    server.answer("/apps/a.plist", 200, entry("com_maker_sketch", "Sketch", server.url("/icons/a.png")));
    server.answer("/apps/hidden.plist", 200,
                  entry("com_maker_hidden", "Hidden", server.url("/icons/h.png"), "x, velumbrapro"));
    // The identifier becomes the name of the cache file, as com_maker_sketch.png shows below. One
    // with slashes and dots would point outside the cache folder, so the whole entry is dropped.
    server.answer("/apps/unsafe.plist", 200, entry("../../evil", "Unsafe", server.url("/icons/u.png")));
    // Hyphens are allowed in an identifier. The icon lies on the foreign host and is not
    // requested, yet the entry itself is listed, without a picture.
    server.answer("/apps/noicon.plist", 200, entry("com-maker-plain", "Plain", elsewhere.url("/icons/p.png")));
    // A complete entry is ready here, so its absence from the list comes from the loader not
    // asking and not from a failed answer.
    elsewhere.answer("/apps/b.plist", 200, entry("com_maker_b", "Elsewhere", elsewhere.url("/icons/b.png")));
    server.answer("/icons/a.png", {200, pngBytes(16, 12, juce::Colours::orange), "image/png"});

    load();
    ASSERT_EQ(shownNames().joinIntoString(","), "Sketch,Plain");
    // The whole list arrives as one update, however many entries it has.
    EXPECT_EQ(list.getNumUpdates(), 1);
    EXPECT_EQ(list.getApps()[0].icon.getWidth(), 16);
    EXPECT_FALSE(list.getApps()[1].icon.isValid());
    EXPECT_EQ(requestsFor("/icons/a.png"), 1);
    // Rejected entries cost no icon request: they are sorted out before the download starts.
    EXPECT_EQ(requestsFor("/icons/h.png"), 0);
    EXPECT_EQ(requestsFor("/icons/u.png"), 0);
    EXPECT_EQ(elsewhere.requestCount(), 0);
    EXPECT_TRUE(cacheFolder().getChildFile("com_maker_sketch.png").existsAsFile());
    // Directories are counted too, so the single child also shows that no temporary file or folder
    // is left behind.
    EXPECT_EQ(cacheFolder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);

    // Again: the icon comes from the cache, not downloaded nor written again.
    const auto written = cacheFolder().getChildFile("com_maker_sketch.png").getLastModificationTime();
    // The pause gives a second write a later modification time. Without it both writes could carry
    // the same time and go unnoticed.
    juce::Thread::sleep(20);
    load();
    EXPECT_EQ(requestsFor("/icons/a.png"), 1);
    // Still two after the second load, since a new list replaces the old one and is not added to
    // it.
    ASSERT_EQ(list.getApps().size(), 2u);
    EXPECT_TRUE(list.getApps()[0].iconFromCache);
    // PNG is lossless, so the colour can be compared exactly.
    EXPECT_EQ(list.getApps()[0].icon.getPixelAt(3, 3), juce::Colours::orange);
    EXPECT_EQ(cacheFolder().getChildFile("com_maker_sketch.png").getLastModificationTime(), written);
}

// A cache file that holds no picture is downloaded again and replaced whole.
TEST_F(AppsFixture, BrokenCacheFileIsReplacedNotAppended)
{
    server.answer("/apps/list.plist", 200,
                  document({{"amountOfRecommendedApps", "1"}, {"recommendedApp0", "/apps/a.plist"}}));
    server.answer("/apps/a.plist", 200, entry("sketch", "Sketch", server.url("/icons/a.png")));
    server.answer("/icons/a.png", {200, pngBytes(8, 8, juce::Colours::blue), "image/png"});
    // The fixture has removed the folder, so it must be made before a file can be placed in it.
    ASSERT_TRUE(cacheFolder().createDirectory());
    const auto file = cacheFolder().getChildFile("sketch.png");
    // This is 2800 bytes of text, more than the small picture needs. Appending would keep the text
    // in front, and overwriting in place would leave its tail, so both would fail the check on the
    // file's contents.
    ASSERT_TRUE(file.replaceWithText(juce::String::repeatedString("not a picture ", 200)));

    load();
    EXPECT_EQ(requestsFor("/icons/a.png"), 1);
    // Read from the disk and not from the list, to show that the new file is a complete picture.
    const auto cached = juce::ImageFileFormat::loadFrom(file);
    EXPECT_EQ(cached.getWidth(), 8);
    EXPECT_FALSE(file.loadFileAsString().contains("not a picture"));
}

// Hostile or broken servers: nothing is listed or only what is sound, at most
// 100 entries are asked for, and no update follows a list that cannot be read.
TEST_F(AppsFixture, HostileListServersAreReadSafely)
{
    struct Case
    {
        const char* name;
        SxLoopbackHttpServer::Answer list;
        // 0 means the list could not be read and what was shown before stays. 1 means it was read,
        // even if it then yields no entries.
        int updates;
        // In the huge count case the limit of 100 covers the indices 0 to 99. recommendedApp100
        // lies just past it, so one entry is shown and not two.
        int shown;
    } cases[] = {
        {"not found", {404, ""}, 0, 0},
        {"not xml", {200, "\x89PNG garbage <<<"}, 0, 0},
        {"oversized", {200, "", "text/xml", 0, (size_t)4 << 20}, 0, 0},
        {"no count", {200, document({{"recommendedApp0", "/apps/a.plist"}})}, 1, 0},
        {"negative count", {200, document({{"amountOfRecommendedApps", "-4"}, {"recommendedApp0", "/apps/a.plist"}})}, 1, 0},
        {"huge count", {200, document({{"amountOfRecommendedApps", "2000000000"}, {"recommendedApp0", "/apps/a.plist"},
                                        {"recommendedApp100", "/apps/a.plist"}})}, 1, 1},
    };
    server.answer("/apps/a.plist", 200, entry("sketch", "Sketch", server.url("/icons/bad.png")));
    // A picture header that claims 100000 x 100000 pixels.
    std::string bomb = pngBytes(4, 4, juce::Colours::red);
    // In a PNG the width starts at byte 16, after the 8-byte signature and the length and type of
    // the first chunk, and the height at byte 20. Both are stored with the high byte first, so 00
    // 01 86 a0 is 100000.
    for (int i : {16, 20})
    {
        bomb[(size_t)i] = 0;
        bomb[(size_t)i + 1] = 1;
        bomb[(size_t)i + 2] = (char)0x86;
        bomb[(size_t)i + 3] = (char)0xa0;
    }
    server.answer("/icons/bad.png", {200, bomb, "image/png"});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new list for each case, so that updates and entries start from zero.
        SxRecommendedAppsList fresh;
        server.answer("/apps/list.plist", c.list);
        // The server is shared by the cases. Without this the request limit below would count
        // those of earlier cases as well.
        server.clearRequests();
        // The path has no leading slash here, unlike in the other tests, and has to reach the same
        // document.
        SxRecommendedAppsLoader loader(server.hostAndPort(), "apps/list.plist", appName, appId, &fresh);
        loader.loadRecommendedApps();
        fresh.rebuildRows();
        EXPECT_EQ(fresh.getNumUpdates(), c.updates);
        EXPECT_EQ((int)fresh.getApps().size(), c.shown);
        // The entry is kept when its picture is refused, and only the icon stays invalid.
        for (const auto& app : fresh.getApps())
            EXPECT_FALSE(app.icon.isValid());
        // Both named entries of the huge count case point to this path, so a second request would
        // mean that index 100 was read.
        EXPECT_LE(requestsFor("/apps/a.plist"), 1);
    }
    // The refused picture must not be cached either, or later loads would find it there.
    EXPECT_FALSE(cacheFolder().getChildFile("sketch.png").exists());
}

// The loader's own thread hands the list over; the rows show icon and name.
TEST_F(AppsFixture, ThreadedLoadRebuildsTheRows)
{
    server.answer("/apps/list.plist", 200,
                  document({{"amountOfRecommendedApps", "1"}, {"recommendedApp0", "/apps/a.plist"}}));
    server.answer("/apps/a.plist", 200, entry("sketch", "Sketch Studio", server.url("/icons/a.png")));
    server.answer("/icons/a.png", {200, pngBytes(8, 8, juce::Colours::blue), "image/png"});
    // The list gets its size first, so the rows are built with room to lay out in.
    list.setSize(300, 200);
    {
        SxRecommendedAppsLoader loader(server.hostAndPort(), "/apps/list.plist", appName, appId, &list);
        loader.start();
        // The thread must have finished before the rows are built, or rebuildRows might find
        // nothing handed over. The loader itself is gone by then, so the list has to hold the
        // result on its own.
        loader.wait();
    }
    list.rebuildRows();
    juce::StringArray labels;
    // Rows are made of plain child components, so the labels are picked out by type.
    for (auto* child : list.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            labels.add(label->getText());
    EXPECT_EQ(labels, juce::StringArray({"Sketch Studio"}));
    // One entry gives two children, the icon and the label.
    EXPECT_EQ(list.getNumChildComponents(), 2);
}
