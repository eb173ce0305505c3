/*
 * Runs whole notice checks against a loopback server and a fake toolkit host. The server offers a
 * notice file and its pictures; the fixture starts a check, keeps the message loop going until it
 * ends and tells whether a bubble shows. The tests then look at the bubble, the requests the
 * server saw and the file of dismissed notices. That file outlasts a check, so the order of checks
 * within a test matters.
 */
#include <gtest/gtest.h>

#include "foundation/SxPropertySet.h"
#include "panels/SxAdvertisementClass.h"
#include "tests/support/SxLoopbackHttpServer.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxCallOutBox.h"

namespace
{
const char* noticeTestPath = "/notify/WinOS.dovoNotification";

std::string noticeTestPng(int width, int height)
{
    juce::Image image(juce::Image::RGB, width, height, true);
    image.clear(image.getBounds(), juce::Colours::teal);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    // Built with an explicit length, because PNG data contains zero bytes that would end a plain C
    // string.
    return std::string((const char*) out.getData(), out.getDataSize());
}

std::string noticeTestFile(const juce::String& id, const juce::String& imageUrl, const juce::String& blacklist = {})
{
    SxPropertySet set;
    set.setValue("notificationID", id);
    set.setValue("imageURL", imageUrl);
    set.setValue("navigateToURL", "https://dovomar.example/offer");
    set.setValue("blacklist", blacklist);
    return set.createXml()->toString().toStdString();
}

// Stands in for the owner of the controller: it keeps the addresses to be opened and names the
// component the bubble points at.
struct NoticeReceiver : SxAdvertisementCallback
{
    void openUrl(juce::String url) override { opened.add(url); }
    juce::Component* getNoticeAnchor() override { return anchor; }
    juce::StringArray opened;
    juce::Component* anchor = nullptr;
};

class NoticesTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    static void TearDownTestSuite() { gui.reset(); }
    void SetUp() override
    {
        products.setBounds(1100, 1, 50, 30);
        host.mainComponent.addAndMakeVisible(products);
        receiver.anchor = &products;
        server.answer("/pictures/wide.png", {200, noticeTestPng(1024, 256), "image/png"});
        server.answer("/pictures/tall.png", {200, noticeTestPng(100, 200), "image/png"});
    }
    // Deletes the folder two levels above the record of dismissed notices, so the next test starts
    // with none. This makes a controller if the test had not used one yet.
    void TearDown() override { notices().getDismissedFile().getParentDirectory().getParentDirectory().deleteRecursively(); }

    // Made on first use, when the server and receiver are ready, and then kept, so the checks of
    // one test run on the same controller.
    SxAdvertisementClass& notices()
    {
        if (controller == nullptr)
        {
            controller = std::make_unique<SxAdvertisementClass>(host, server.hostAndPort(), "Velumbra Pro",
                                                                "com.dovomar.velumbrapro");
            controller->callback = &receiver;
        }
        return *controller;
    }
    // One check to its end: whether a bubble shows.
    bool runCheck()
    {
        notices().startNoticeCheck();
        const auto start = juce::Time::getMillisecondCounter();
        // Messages have to be run while waiting, since this is the message thread. After 15
        // seconds the wait gives up and the result below is judged as it stands.
        while (notices().isChecking() && juce::Time::getMillisecondCounter() - start < 15000)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
        // A dismissed bubble may still exist for a while, so the pointer alone does not tell that
        // one shows.
        return notices().getBubble() != nullptr && !notices().getBubble()->isDismissed();
    }

    FakeToolkitHost host;
    juce::Component products{"productsButton"};
    SxLoopbackHttpServer server;
    NoticeReceiver receiver;
    // Declared after the host, server and receiver it works with, so it is destroyed before them.
    std::unique_ptr<SxAdvertisementClass> controller;
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};
} // namespace

TEST(SxAdvertisementClassFit, FitsPicturesInto512)
{
    // The longer side becomes 512 and the other follows: 1024 x 256 is halved to 512 x 128, while
    // 100 x 200 is enlarged by 2.56 to 256 x 512. A picture with an empty side gives an empty
    // rectangle.
    EXPECT_EQ(SxAdvertisementClass::fittedPictureSize(1024, 256), juce::Rectangle<int>(0, 0, 512, 128));
    EXPECT_EQ(SxAdvertisementClass::fittedPictureSize(100, 200), juce::Rectangle<int>(0, 0, 256, 512));
    EXPECT_EQ(SxAdvertisementClass::fittedPictureSize(300, 300), juce::Rectangle<int>(0, 0, 512, 512));
    EXPECT_TRUE(SxAdvertisementClass::fittedPictureSize(0, 10).isEmpty());
}

TEST_F(NoticesTest, ShowsANoticeOnceAndRecordsItWhenClickedOrClosed)
{
    struct Case
    {
        const char* id;
        const char* picture;
        bool click;
        int contentWidth, contentHeight;
    };
    // The content is one pixel larger than the fitted picture both ways: 512 x 128 becomes 513 x
    // 129, and 256 x 512 becomes 257 x 513. One notice is ended by a click and the other by
    // closing, as both must be recorded.
    for (const Case& c : {Case{"spring-2027", "/pictures/wide.png", true, 513, 129},
                          Case{"summer_2027", "/pictures/tall.png", false, 257, 513}})
    {
        server.clearRequests();
        server.answer(noticeTestPath, 200, noticeTestFile(c.id, server.url(c.picture)));
        ASSERT_TRUE(runCheck()) << c.id;
        EXPECT_EQ(host.modal.size(), 1u);
        const auto* content = notices().getBubble()->getContent();
        EXPECT_EQ(content->getWidth(), c.contentWidth) << c.id;
        EXPECT_EQ(content->getHeight(), c.contentHeight) << c.id;

        receiver.opened.clear();
        if (c.click)
            notices().clickNotice();
        else
            notices().getBubble()->dismiss();
        EXPECT_EQ(receiver.opened.size(), c.click ? 1 : 0);
        // The modal state ends within the call itself; the record is read only after the message
        // loop has run.
        EXPECT_TRUE(host.modal.empty());
        juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
        EXPECT_TRUE(notices().getDismissedFile().loadFileAsString().contains(c.id));

        // The server still offers it: the next check fetches the notice file
        // but neither its picture nor shows anything.
        server.clearRequests();
        EXPECT_FALSE(runCheck()) << c.id;
        EXPECT_EQ(server.requestsFor(noticeTestPath).size(), 1u);
        EXPECT_TRUE(server.requestsFor(c.picture).empty());
    }
}

TEST_F(NoticesTest, BlacklistedEmptyUnsafeAndOffHostNoticesNeverShow)
{
    struct Case
    {
        std::string file;
        bool pictureFetched;
    };
    // This picture is on the server and would show, so the notices using it are held back by their
    // list or id alone. In the first one the second blacklist entry, trimmed and in any case, is
    // part of com.dovomar.velumbrapro.
    const juce::String picture = server.url("/pictures/wide.png");
    const Case cases[] = {
        {noticeTestFile("n1", picture, "com.other,  VeLuMbRa "), false},
        {noticeTestFile("", picture), false},
        {noticeTestFile("../../settings", picture), false},
        {noticeTestFile("n2", "https://evil.example/p.png"), false},
        {"<html>not a notice</html>", false},
    };
    for (const auto& c : cases)
    {
        server.clearRequests();
        server.answer(noticeTestPath, 200, c.file);
        EXPECT_FALSE(runCheck()) << c.file;
        EXPECT_EQ(server.requestsFor("/pictures/wide.png").empty(), !c.pictureFetched) << c.file;
        // Only a notice that was shown and then ended is recorded, so a refused one must not even
        // create the file.
        EXPECT_FALSE(notices().getDismissedFile().exists()) << "nothing recorded: " << c.file;
    }
}
