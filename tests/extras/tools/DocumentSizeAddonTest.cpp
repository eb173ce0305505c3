// The document-size row: its text and right-aligned place, the size editor it
// opens (or not), the fields' filter, Apply closing the box before the size
// is reported, and the pop-over made once and refilled on every opening.
#include <gtest/gtest.h>

#include "extras/tools/DocumentSizeAddon.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxLabel.h"

namespace
{
// Puts the size row in a panel on a fake main window, clicks its text to open the editor and
// records what Apply reports. A click first asks the client whether an editor may open; Apply then
// closes the box and hands the client the typed size. The box itself is deleted later from the
// message loop, while its content stays with the add-on for the next opening, so tests run the
// loop before they count boxes. The client needs its host set before a size is reported.
struct RecordingClient : DocumentSizeAddonCallback
{
    void documentSizeChosen(DocumentSizeAddon* source, const SxStrokePoint& size) override
    {
        chosen.push_back(size);
        // Looked up inside the callback, because afterwards the box would be closed in either
        // order.
        boxOpenWhenReported = openCallOuts(host->mainWindow) > 0;
        juce::ignoreUnused(source);
    }
    bool shouldShowSizeEditor(DocumentSizeAddon*) override { return allowEditor; }

    FakeToolkitHost* host = nullptr;
    bool allowEditor = true;
    std::vector<SxStrokePoint> chosen;
    // Starts as true so that a callback that never ran cannot pass for one that came after
    // closing.
    bool boxOpenWhenReported = true;
};

// The add-on is declared last and so destroyed first, while the panel, the client and the window
// it was given still exist. The panel gets its size before buildRow, as the row is placed against
// its right edge.
struct DocumentSizeRow : testing::Test
{
    DocumentSizeRow()
    {
        client.host = &host;
        panel.setBounds(0, 0, 600, 30);
        host.mainWindow.addAndMakeVisible(panel);
        addon.buildRow(&panel);
    }
    // Calls the handler directly, with no press and no hit test.
    void clickSizeText() { addon.mouseUp(mouseEventAt(*addon.getSizeLabel(), {10.0f, 10.0f})); }
    void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil(20); }
    int boxesInWindow()
    {
        int n = 0;
        // A dismissed box still counts until the message loop deletes it, so call settle before
        // expecting 0.
        for (auto* child : host.mainWindow.getChildren())
            n += dynamic_cast<SxCallOutBox*>(child) != nullptr ? 1 : 0;
        return n;
    }

    FakeToolkitHost host;
    juce::Component panel{"panel"};
    RecordingClient client;
    DocumentSizeAddon addon{&client};
};
} // namespace

TEST_F(DocumentSizeRow, ShowsTheSizeAndEndsTwentyPixelsFromTheRightEdge)
{
    struct Case { float w, h; const char* text; };
    // Whole numbers print without decimals while 12.5 keeps its own. The texts differ in length,
    // so the second case also shows that the row is resized for each new size.
    for (const auto& c : {Case{1920.0f, 1080.0f, "Doc Size: 1920 x 1080"}, Case{12.5f, 3.0f, "Doc Size: 12.5 x 3"}})
    {
        SCOPED_TRACE(c.text);
        addon.setDocumentSize({c.w, c.h, 1.0f, 0.0f, 0.0f, 0.0f});
        auto* label = addon.getSizeLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getText(), c.text);
        const auto* row = addon.getContainer();
        // With the panel 600 wide, the row ends at 580 whatever the length of its text.
        EXPECT_EQ(row->getRight(), panel.getWidth() - 20);
        EXPECT_EQ(row->getWidth(), label->getTextWidth() + label->getX() + 14);
        EXPECT_EQ(row->getHeight(), panel.getHeight());
        // Label and two separators, the second just after the text.
        ASSERT_EQ(row->getNumChildComponents(), 3);
        EXPECT_EQ(row->getChildComponent(2)->getX(), label->getTextWidth() + 12);
    }
}

TEST_F(DocumentSizeRow, AClientThatRefusesGetsNoEditor)
{
    client.allowEditor = false;
    clickSizeText();
    EXPECT_TRUE(host.modal.empty());
    EXPECT_EQ(boxesInWindow(), 0);
    // The content is made on the first opening that is allowed, so a refusal leaves it null.
    EXPECT_EQ(addon.getPopoverContent(), nullptr);
}

TEST_F(DocumentSizeRow, EachFieldKeepsFourDigitsOrSigns)
{
    addon.setDocumentSize({800.0f, 600.0f, 1.0f, 0.0f, 0.0f, 0.0f});
    clickSizeText();
    ASSERT_EQ(host.modal.size(), 1u);
    struct Case { const char* typed; const char* kept; };
    // Letters are dropped and the rest is cut to four characters, so 12345 becomes 1234. A sign is
    // accepted at any place, which is why a7b- leaves 7-.
    for (auto* editor : {addon.getWidthEditor(), addon.getHeightEditor()})
        for (const auto& c : {Case{"12345", "1234"}, Case{"a7b-", "7-"}, Case{"+12", "+12"}})
        {
            SCOPED_TRACE(editor->getName() + " " + c.typed);
            editor->setText({}, false);
            // Inserting at the caret passes through the input filter, which setText does not, so
            // the typed text has to go in this way.
            editor->insertTextAtCaret(c.typed);
            EXPECT_EQ(editor->getText(), c.kept);
        }
}

TEST_F(DocumentSizeRow, ApplyClosesTheEditorThenReportsTheTypedSize)
{
    addon.setDocumentSize({800.0f, 600.0f, 1.0f, 0.0f, 0.0f, 0.0f});
    clickSizeText();
    EXPECT_EQ(addon.getWidthEditor()->getText(), "800");
    EXPECT_EQ(addon.getHeightEditor()->getText(), "600");
    addon.getWidthEditor()->setText("+12", false);
    addon.getHeightEditor()->setText("-5", false);
    juce::Button* apply = nullptr;
    for (auto* child : addon.getPopoverContent()->getChildren())
        if (child->getName() == "applyButton")
            apply = dynamic_cast<juce::Button*>(child);
    ASSERT_NE(apply, nullptr);
    // Called directly and not posted as a click, so the report has already arrived when the next
    // lines check it.
    addon.buttonClicked(apply);

    ASSERT_EQ(client.chosen.size(), 1u);
    EXPECT_FALSE(client.boxOpenWhenReported);
    EXPECT_TRUE(host.modal.empty());
    // The size travels in a stroke point, x for the width and y for the height. The plus sign is
    // read away and the negative height is passed on as typed.
    EXPECT_EQ(client.chosen[0].x, 12.0f);
    EXPECT_EQ(client.chosen[0].y, -5.0f);
    EXPECT_EQ(client.chosen[0].pressure, 1.0f);
    EXPECT_EQ(client.chosen[0].tiltX, 0.0f);
    // The dismissed box is deleted from the message loop; the content lives.
    settle();
    EXPECT_EQ(boxesInWindow(), 0);
    EXPECT_EQ(addon.getCallOutBox(), nullptr);
    EXPECT_NE(addon.getPopoverContent(), nullptr);
}

TEST_F(DocumentSizeRow, ReopeningRefillsTheSamePopover)
{
    addon.setDocumentSize({640.0f, 480.0f, 1.0f, 0.0f, 0.0f, 0.0f});
    clickSizeText();
    // A mark on the component itself: it can be found again later only if the same content is
    // shown and not a new one.
    addon.getPopoverContent()->getProperties().set("opened", 1);
    // Leaves a stale 99 in the field, which the next opening has to replace with the document's
    // 640.
    addon.getWidthEditor()->setText("99", false);
    // Escape dismisses the box without reporting a size.
    ASSERT_TRUE(addon.getCallOutBox()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(client.chosen.empty());
    settle();

    clickSizeText();
    auto* content = addon.getPopoverContent();
    EXPECT_EQ(content->getName(), "DocumentSizeAddonPopOverComp");
    EXPECT_TRUE(content->getProperties().contains("opened"));
    // Still five children, so refilling has not added a second set of fields.
    EXPECT_EQ(content->getNumChildComponents(), 5);
    EXPECT_EQ(addon.getWidthEditor()->getText(), "640");
    EXPECT_EQ(boxesInWindow(), 1);
    EXPECT_EQ(openCallOuts(host.mainWindow), 1);
}
