/*
 * Takes news items from the download to the popover. A loopback server plays the list, the items
 * and their pictures; the fixture starts a controller and runs messages until it reports its
 * counts, after which the tests check the shown items, the requests and the cache folder. Cached
 * items and viewed marks outlast a controller, so a new one made in the same test acts like the
 * next start of the program. The tests of the application lists and of damaged data need no
 * server.
 */
#include <gtest/gtest.h>

#include "foundation/SxPropertySet.h"
#include "panels/OnlineContentCache.h"
#include "panels/SxNewsController.h"
#include "platform/SxPlatformFolders.h"
#include "tests/support/SxLoopbackHttpServer.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxCallOutBox.h"

namespace
{
std::string newsTestPng(int width, int height)
{
    juce::Image image(juce::Image::RGB, width, height, true);
    image.clear(image.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return std::string((const char*) out.getData(), out.getDataSize());
}

// The id is written into the item and is independent of the name it is served under, which lets a
// test offer the same id under two addresses.
std::string newsTestItem(int id, const juce::String& imageUrl, const juce::String& blacklist = {},
                         const juce::String& whitelist = {})
{
    SxPropertySet set;
    set.setValue("newsID", id);
    set.setValue("imageURL", imageUrl);
    set.setValue("navigateToURL", "https://dovomar.example/news/" + juce::String(id));
    set.setValue("blacklistString", blacklist);
    set.setValue("whitelistString", whitelist);
    return set.createXml()->toString().toStdString();
}

// Keeps the reports in order as total and unseen. An empty list means that nothing has been
// reported yet, which is what the fixture waits on.
struct NewsCounts : SxNewsControllerCallback
{
    void newsCountChanged(int total, int unseen) override { counts.push_back({total, unseen}); }
    void openNewsUrl(juce::String url) override { opened.add(url); }
    std::vector<std::pair<int, int>> counts;
    juce::StringArray opened;
};

class NewsControllerTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    static void TearDownTestSuite() { gui.reset(); }
    void SetUp() override
    {
        // The cache stays on disk between tests, and a leftover item would change both the counts
        // and the requests. The folder is that of the application name used in makeNews.
        SxPlatformFolders::getDataRoot().getChildFile("Velumbra Pro").getChildFile("News").deleteRecursively();
        server.answer("/pictures/wide.png", {200, newsTestPng(20, 10), "image/png"});
    }

    // Runs one download to its end; the counts it reported.
    std::pair<int, int> runNews(SxNewsController& news)
    {
        // Has to be emptied before the start, or the loop below would end at once on the report of
        // an earlier run.
        counts.counts.clear();
        news.callback = &counts;
        news.startNews();
        const auto start = juce::Time::getMillisecondCounter();
        while (counts.counts.empty() && juce::Time::getMillisecondCounter() - start < 60000)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        // A run without a report within 60 seconds gives -1, -1, which matches no expected count,
        // so the comparison in the test fails.
        return counts.counts.empty() ? std::pair<int, int>{-1, -1} : counts.counts.back();
    }
    std::unique_ptr<SxNewsController> makeNews()
    {
        return std::make_unique<SxNewsController>(server.hostAndPort(), "Velumbra Pro", "com.dovomar.velumbrapro");
    }
    juce::String itemUrl(const juce::String& name) const { return server.url("/news_inapp/" + name); }

    SxLoopbackHttpServer server;
    // Belongs to the fixture and so outlives the controllers, which the tests hold as locals and
    // which point to it.
    NewsCounts counts;
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};
} // namespace

TEST(SxNewsObject, AppliesTheApplicationLists)
{
    struct Case
    {
        const char* blacklist;
        const char* whitelist;
        bool shown;
    };
    // An entry counts when it is part of the application id, so VELUMBRA hits
    // com.dovomar.velumbrapro and com.other does not. Neither x nor y occurs in the id; it is the
    // empty part between them that hides the item, while a wholly empty list sets no limit. A
    // whitelist with text in it needs a hit, which "photo, paint" lacks and "other, Dovomar" has.
    const Case cases[] = {
        {"", "", true},                                    // no lists: shown everywhere
        {"com.other.app", "", true},
        {"com.other.app,  VELUMBRA  ", "", false},          // any case, blanks around
        {"x,,y", "", false},                                // an empty part inside the list
        {"com.other", "com.dovomar.velumbrapro", true},
        {"com.other", "photo, paint", false},
        {"com.other", "other, Dovomar", true},
    };
    for (const auto& c : cases)
    {
        SxNewsObject item;
        // Both addresses are filled in so that only the lists decide; the bare item further down
        // lacks them and is hidden although its blacklist does not match.
        item.url = "https://dovomar.example/news_inapp/1.newsObject";
        item.imageURL = "https://dovomar.example/p.png";
        item.blacklistString = c.blacklist;
        item.whitelistString = c.whitelist;
        EXPECT_EQ(item.shouldShow("com.dovomar.velumbrapro"), c.shown) << c.blacklist << " / " << c.whitelist;
    }
    SxNewsObject bare;
    bare.blacklistString = "nothing";
    EXPECT_FALSE(bare.shouldShow("com.dovomar.velumbrapro")) << "no address";
}

// The list and the items are bytes from the network or the cache: a list
// that is not UTF-8 text (the first ran the address checks past its buffer)
// gives no lines, and an item that is not whole XML or declares entities
// gives no set.
TEST(SxNewsDownloads, OnlyWholeTextsAreRead)
{
    const auto bytes = [](const std::string& text) { return juce::MemoryBlock(text.data(), text.size()); };
    // Either line ending is accepted, and an empty line stays in the result as an empty text, so
    // whoever walks the list has to pass over it.
    EXPECT_EQ(SxNewsController::readNewsList(bytes("https://h/news_inapp/7.newsObject\r\n\r\nhttps://h/8.newsObject")),
              (juce::StringArray{"https://h/news_inapp/7.newsObject", "", "https://h/8.newsObject"}));
    // The byte 0xff never occurs in UTF-8, and 0xc3 opens a two-byte character that is cut off
    // here. In the second text one bad byte at the end discards the good address before it too.
    for (const char* notText : {"\xff\"/", "https://h/news_inapp/7.newsObject\n\xc3"})
        EXPECT_TRUE(SxNewsController::readNewsList(bytes(notText)).isEmpty()) << notText;

    const std::string item = newsTestItem(7, "https://h/p.png");
    const auto set = OnlineContentCache::parseSet(bytes(item));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->getIntValue("newsID"), 7);
    // An item cut in half, one with a byte that is not UTF-8, and well-formed XML that declares an
    // entity of its own.
    for (const std::string& damaged : {item.substr(0, item.size() / 2), std::string("<s>\xff"),
                                       std::string("<!DOCTYPE p [<!ENTITY e \"x\">]><p>&e;</p>")})
        EXPECT_EQ(OnlineContentCache::parseSet(bytes(damaged)), nullptr) << damaged;

    // A stored picture reads back; one whose byte count its text cannot hold
    // (a negative count made the decoder ask for 16 EiB and throw) is none.
    SxNewsObject written;
    written.url = "https://h/news_inapp/7.newsObject";
    written.newsID = 7;
    written.imageURL = "https://h/p.png";
    written.image = juce::Image(juce::Image::RGB, 6, 4, true);
    SxPropertySet stored;
    written.writeToPropertySet(stored);
    SxNewsObject read;
    read.readFromPropertySet(stored, "com.dovomar.velumbrapro");
    EXPECT_EQ(read.image.getWidth(), 6);
    for (const char* count : {"-19.+i8+fC.DJYTRFAP", "999999999.AAAA"})
    {
        // Only the picture is replaced and the other values stay sound, so the refusal is due to
        // it alone. In the second text four characters of 6 bits hold 3 bytes at most, against the
        // 999999999 claimed.
        stored.setValue("image", count);
        SxNewsObject damaged;
        damaged.readFromPropertySet(stored, "com.dovomar.velumbrapro");
        EXPECT_FALSE(damaged.image.isValid()) << count;
    }
}

TEST_F(NewsControllerTest, DownloadsCachesAndCountsOnlySafeItemsOnTheMakerHost)
{
    const juce::String picture = server.url("/pictures/wide.png");
    server.answer("/news_inapp/12.newsObject", 200, newsTestItem(12, picture));
    server.answer("/news_inapp/7.newsObject", 200, newsTestItem(7, picture));
    server.answer("/news_inapp/8.newsObject", 200, newsTestItem(8, picture, "velumbra"));
    server.answer("/news_inapp/9.newsObject", 200, newsTestItem(9, "https://evil.example/p.png"));
    server.answer("/news_inapp/10.newsObject", 200, newsTestItem(12, picture)); // a second 12
    // Apart from the second dot in its name this item is in order, so the name is the only ground
    // for passing over it.
    server.answer("/news_inapp/a.b.newsObject", 200, newsTestItem(13, picture));
    SxLoopbackHttpServer::Answer huge;
    // One byte more than 8 MiB, 8,388,609 in total.
    huge.oversizeBytes = (8u << 20) + 1;
    server.answer("/pictures/huge.png", huge);
    server.answer("/news_inapp/11.newsObject", 200, newsTestItem(11, server.url("/pictures/huge.png")));
    // The older 7 is listed before 12 on purpose, and an empty line is mixed in.
    const juce::StringArray lines = {itemUrl("7.newsObject"), "", itemUrl("12.newsObject"), itemUrl("8.newsObject"),
                                     itemUrl("9.newsObject"), itemUrl("10.newsObject"), itemUrl("a.b.newsObject"),
                                     itemUrl("11.newsObject"), "https://evil.example/news_inapp/14.newsObject"};
    server.answer("/news_inapp/desktop.newslist", 200, lines.joinIntoString("\r\n").toStdString());

    auto news = makeNews();
    // Of the eight addresses only 7 and 12 remain: 8 is blacklisted, 9 has its picture on another
    // host, 10 repeats an id, a.b has an unfit name, 11 has too large a picture and 14 is on
    // another host itself.
    EXPECT_EQ(runNews(*news), std::make_pair(2, 2));
    ASSERT_EQ(news->getShownItems().size(), 2u);
    // Shown by falling id, not in the order of the list.
    EXPECT_EQ(news->getShownItems()[0]->newsID, 12);
    EXPECT_EQ(news->getShownItems()[1]->newsID, 7);
    EXPECT_EQ(news->getShownItems()[0]->image.getWidth(), 20);
    for (const auto& request : server.requests())
        EXPECT_NE(request.path, "/news_inapp/a.b.newsObject") << "unsafe names are not fetched";
    // The oversized picture is asked for once and not tried again.
    EXPECT_EQ(server.requestsFor("/pictures/huge.png").size(), 1u);

    const juce::File folder = news->getCacheFolder();
    EXPECT_TRUE(folder.getChildFile("12.newsObject").existsAsFile());
    EXPECT_TRUE(folder.getChildFile("7.newsObject").existsAsFile());
    // Refused items leave nothing in the cache, not even those whose files were fetched.
    EXPECT_EQ(news->listCachedNewsFiles().size(), 2);

    // The next start reads both from the cache, pictures included: only the
    // list and the items not cached are asked for again.
    server.clearRequests();
    // The marks are set through the first controller and read by the next, whose unseen count
    // therefore drops from 2 to 0.
    news->markAllNewsViewed();
    auto again = makeNews();
    EXPECT_EQ(runNews(*again), std::make_pair(2, 0));
    EXPECT_EQ(again->getShownItems()[1]->image.getHeight(), 10);
    EXPECT_TRUE(server.requestsFor("/news_inapp/12.newsObject").empty());
    EXPECT_TRUE(server.requestsFor("/news_inapp/7.newsObject").empty());

    // An item gone from the list leaves the cache; a list that cannot be
    // fetched empties it.
    server.answer("/news_inapp/desktop.newslist", 200, itemUrl("12.newsObject").toStdString());
    auto third = makeNews();
    // Item 12 still counts as seen, and the file of 7 goes because the list no longer names it.
    EXPECT_EQ(runNews(*third), std::make_pair(1, 0));
    EXPECT_FALSE(folder.getChildFile("7.newsObject").exists());
    server.answer("/news_inapp/desktop.newslist", 500, "");
    auto fourth = makeNews();
    EXPECT_EQ(runNews(*fourth), std::make_pair(0, 0));
    EXPECT_EQ(fourth->listCachedNewsFiles().size(), 0);
}

TEST_F(NewsControllerTest, ThePopoverListsThePicturesAndOpensTheChosenPage)
{
    // Declared before the controller and the button, so it outlives both; the button is a child of
    // its main component.
    FakeToolkitHost host;
    juce::StringArray lines;
    for (int id = 1; id <= 4; ++id)
    {
        server.answer(("/news_inapp/" + std::to_string(id) + ".newsObject").c_str(),
                      200, newsTestItem(id, server.url("/pictures/wide.png")));
        lines.add(itemUrl(juce::String(id) + ".newsObject"));
    }
    server.answer("/news_inapp/desktop.newslist", 200, lines.joinIntoString("\n").toStdString());
    auto news = makeNews();
    EXPECT_EQ(runNews(*news), std::make_pair(4, 4));

    juce::TextButton button("newsButton");
    host.mainComponent.addAndMakeVisible(button);
    button.setBounds(1000, 1, 50, 30);
    news->controlChanged(&button);
    SxNewsPopoverComboBox* popover = news->getPopover();
    ASSERT_NE(popover, nullptr);
    ASSERT_NE(popover->callOut, nullptr);
    const auto* content = popover->callOut->getContent();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getWidth(), 375);
    EXPECT_EQ(content->getHeight(), 450); // 4 x 127 = 508, capped
    EXPECT_EQ(host.modal.size(), 1u);
    // The pictures touch one another on a white backing that fills the list.
    ASSERT_EQ(popover->items.size(), 4u);
    // The rows follow at 127 pixels, starting at 0, 127, 254 and 381. The last ends at 508, so the
    // list is taller than the 450 of the content.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(popover->items[(size_t) i].button->getBounds(), juce::Rectangle<int>(0, 127 * i, 375, 127)) << i;
        EXPECT_EQ(popover->items[(size_t) i].button->getChildComponent(0)->getName(),
                  "popovercomboBoxLabel" + juce::String(i));
    }
    ASSERT_NE(popover->backing, nullptr);
    // Child 0 is the rearmost in JUCE, so the backing lies behind the pictures.
    EXPECT_EQ(popover->listHolder->getChildComponent(0)->getName(), "newsPopoverBacking");
    EXPECT_EQ(popover->backing->getBounds(), popover->listHolder->getLocalBounds());
    // A picture at its resting opacity of 0.9 shows a tenth of the white.
    const juce::Image shot = popover->listHolder->createComponentSnapshot({0, 0, 375, 127}, false);
    // The middle of the first row. Orange has no blue, so the blue seen here comes from the white
    // alone: a tenth of 255 is about 25, with 3 allowed for rounding.
    const juce::Colour shown = shot.getPixelAt(187, 63);
    EXPECT_EQ(shown.getAlpha(), 255);
    EXPECT_NEAR(shown.getBlue(), 25, 3);

    // Opening marks everything seen for the next start.
    for (const auto& item : news->getShownItems())
        EXPECT_TRUE(news->isNewsViewed(*item));

    // Opening the list may have reported counts already; emptied here, the record holds only what
    // the click brings.
    counts.counts.clear();
    popover->buttonClicked(popover->items[1].button); // the second newest: id 3
    EXPECT_EQ(counts.opened, juce::StringArray("https://dovomar.example/news/3"));
    ASSERT_FALSE(counts.counts.empty());
    EXPECT_EQ(counts.counts.back(), std::make_pair(4, 0));
    // The modal state ends during the click, whereas the popover itself goes only once messages
    // have run.
    EXPECT_TRUE(host.modal.empty());
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(news->getPopover(), nullptr);

    // Escape closes a new list without a choice: everything counts as seen.
    news->controlChanged(&button);
    ASSERT_NE(news->getPopover(), nullptr);
    counts.counts.clear();
    EXPECT_TRUE(news->getPopover()->callOut->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    // Exactly one report is expected, with the total still 4 and nothing unseen.
    EXPECT_EQ(counts.counts, (std::vector<std::pair<int, int>>{{4, 0}}));
    // Still the one address from the click before, so Escape has opened no page.
    EXPECT_EQ(counts.opened.size(), 1);
    EXPECT_TRUE(host.modal.empty());
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(news->getPopover(), nullptr);
}
