/*
 * The selector and the separate history grid are driven through their click and mouse handlers.
 * News of a colour reaches the owner by two routes: a direct controlChanged call, and a change
 * message that arrives only when the message loop runs. The tests therefore check the count and
 * the colour both before and after deliverPending. Selector and fixture share one history and one
 * colour pixel, so a change made on either side is seen by the other.
 */
#include <gtest/gtest.h>

#include "extras/controls/SxColorPaletteFiles.h"
#include "extras/controls/SxColorPaletteList.h"
#include "extras/controls/SxColorSelectorPro.h"
#include "extras/controls/SxColourSelectorBase.h"
#include "extras/controls/SxLabelSliderPro.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxImageButton.h"

namespace
{
struct ChangeCount : SxControlChangedCallback
{
    void controlChanged(juce::Component*) override { ++changes; }
    int changes = 0;
};

// Change messages are asynchronous in JUCE, so nothing arrives until the loop has run. It must run
// on the message thread, which is the thread of the test.
void deliverPending()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
}

const SxRgbaPixel proRed = SxRgbaPixel::fromArgb(255, 210, 30, 30);
const SxRgbaPixel proTeal = SxRgbaPixel::fromArgb(255, 30, 160, 170);
// Alpha is zero but the channels are not, so a test can see that 90, 80, 70 survive when the alpha
// is forced to 255.
const SxRgbaPixel proClear = SxRgbaPixel::fromArgb(0, 90, 80, 70);

struct ProFixture
{
    // The default sections leave out the alpha channel, on which the opaque result of the clear
    // entry depends.
    explicit ProFixture(int sections = SxColourSelectorBase::showColourSpace)
    {
        // Teal sits at indices 1 and 3, the clear entry at 2. Entries from index 5 on do not
        // exist.
        history.setColors({proRed, proTeal, proClear, proTeal, proRed});
        panel.setBounds(0, 0, 256, 320);
        pro = std::make_unique<SxColorSelectorPro>("colorSelectorPro", &history, &owner, &colour, sections, 4, 7);
        panel.addAndMakeVisible(pro.get());
        // Messages left over from construction are delivered and the count is reset, so a test
        // counts only the changes it causes itself.
        deliverPending();
        owner.changes = 0;
    }
    // Members are destroyed in reverse order: the selector goes first, then the panel, and only
    // then the owner, colour and history it points to. The host outlives them all.
    FakeToolkitHost host;
    ColorHistoryAddon history;
    SxRgbaPixel colour = SxRgbaPixel::fromArgb(255, 0, 0, 0);
    ChangeCount owner;
    juce::Component panel;
    std::unique_ptr<SxColorSelectorPro> pro;
};

// Counts what the history tells it.
struct GridHistoryNews : ColorHistoryChangedCallback
{
    void colorHistoryChanged(std::vector<SxRgbaPixel>, bool) override { ++calls; }
    int calls = 0;
};

// Events are logged as text in order, so one string comparison checks the calls, their order and
// the chosen colour's red value.
struct GridOwner : ColorHistoryComponentOwner
{
    void addColorRequested() override { events.add("add"); }
    void removeColorRequested() override { events.add("remove"); }
    void historyColorChosen(SxRgbaPixel c) override { events.add("chosen " + juce::String(c.red)); }
    juce::StringArray events;
};
} // namespace

TEST(SxColorSelectorProTest, AHistoryChoiceTellsTheOwnerNowAndAfterTheSelectorsMessage)
{
    ProFixture f;
    EXPECT_EQ(f.pro->getHeight(), 298);
    EXPECT_EQ(f.pro->colorButtons[8]->getBounds(), juce::Rectangle<int>(36, 188, 23, 23));
    f.pro->buttonClicked(f.pro->colorButtons[3]);
    EXPECT_EQ(f.colour, proTeal);
    // The click has written the colour and told the owner before it returns, without the message
    // loop.
    EXPECT_EQ(f.owner.changes, 1);
    EXPECT_EQ(f.pro->greenSlider->numberBox->label->getText(), "160");
    deliverPending();
    EXPECT_EQ(f.owner.changes, 2) << "again when the selector's change message arrives";
    EXPECT_EQ(f.colour, proTeal);
    EXPECT_TRUE(f.pro->removeButton->isEnabled()) << "the history choice survives the message";
    // Handling the message clears the flag. A row drag, in contrast, ends with the remove button
    // disabled.
    EXPECT_FALSE(f.pro->chosenFromHistory);
}

TEST(SxColorSelectorProTest, ARowDragSetsTheColourOnceAtItsEnd)
{
    ProFixture f;
    auto& inner = *f.pro->redSlider->slider;
    const float middle = inner.getHeight() * 0.5f;
    // Mouse positions are worked out from slider values, so the test does not depend on the
    // slider's width. The drag starts at 0, the red of the fixture's black.
    inner.mouseDown(mouseEventAt(inner, {(float)inner.getPositionOfValue(0.0), middle}));
    for (double v : {60.0, 130.0, 200.0})
    {
        inner.mouseDrag(mouseEventAt(inner, {(float)inner.getPositionOfValue(v), middle}));
        // The row's own value follows the drag while the shared colour waits. A whole pixel may
        // stand for more than one value, hence the tolerance of 2.
        EXPECT_NEAR(f.pro->redValue, v, 2.0);
        EXPECT_EQ(f.colour.red, 0) << "not before the drag ends";
    }
    inner.mouseUp(mouseEventAt(inner, {(float)inner.getPositionOfValue(200.0), middle}));
    EXPECT_NEAR(f.colour.red, 200, 2);
    // Releasing the mouse writes the colour, but the owner hears of it only with the message.
    EXPECT_EQ(f.owner.changes, 0);
    deliverPending();
    EXPECT_EQ(f.owner.changes, 1) << "through the selector's change message";
    EXPECT_NEAR(f.colour.red, 200, 2);
    EXPECT_FALSE(f.pro->removeButton->isEnabled());
}

TEST(SxColorSelectorProTest, WithoutAnAlphaSectionAClearHistoryEntryEndsOpaque)
{
    ProFixture f;
    f.pro->buttonClicked(f.pro->colorButtons[2]);
    // The click hands on the entry as it is, alpha 0 included. The message then brings back the
    // selector's own colour, which is opaque without an alpha section.
    EXPECT_EQ(f.colour, proClear);
    deliverPending();
    EXPECT_EQ(f.colour, SxRgbaPixel::fromArgb(255, 90, 80, 70));
    // Past the history's end the buttons show transparent black.
    EXPECT_EQ(f.pro->colorButtons[13]->colour, juce::Colours::transparentBlack);
}

TEST(SxColorSelectorProTest, AddAndRemoveEditTheHistoryAndThePaletteMenuLoadsOne)
{
    ProFixture f;
    // Written straight into the shared pixel, from which the add button takes its colour.
    f.colour = SxRgbaPixel::fromArgb(255, 1, 2, 3);
    f.pro->buttonClicked(f.pro->addButton);
    EXPECT_EQ(f.history.getColors().front(), f.colour);
    EXPECT_EQ(f.pro->colorButtons[0]->colour, juce::Colour(1, 2, 3));
    EXPECT_TRUE(f.pro->removeButton->isEnabled());
    f.pro->buttonClicked(f.pro->removeButton);
    EXPECT_FALSE(f.history.containsColor(f.colour));
    EXPECT_FALSE(f.pro->removeButton->isEnabled());

    {
        ColorHistoryAddon sea;
        // Two teals differ from the fixture's five entries both in number and at the front, so a
        // load cannot be mistaken for the old history.
        sea.setColors({proTeal, proTeal});
        ASSERT_TRUE(SxColorPaletteFiles::writePalette(SxColorPaletteFiles::paletteFileForName("Sea"), sea));
    }
    f.host.mainComponent.addAndMakeVisible(f.host.panelArea);
    f.pro->buttonClicked(f.pro->loadButton);
    ASSERT_NE(f.pro->popover, nullptr);
    // Item 0 of the popover leads to the palette list, which is looked for only after pending
    // messages have been delivered.
    f.pro->itemChosen(f.pro->popover.get(), 0);
    deliverPending();
    ASSERT_EQ(f.host.panelArea.getNumChildComponents(), 1) << "the palette list opened";
    auto* list = dynamic_cast<SxColorPaletteList*>(f.host.panelArea.getChildComponent(0));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->tileButtons.size(), 1);
    // The palette chosen in the list is loaded into this selector.
    list->buttonClicked(list->tileButtons[0]);
    // The list is a child of the host's panel area. A JUCE component takes itself out of its
    // parent when deleted, so the host keeps no pointer to it.
    delete list;
    EXPECT_EQ(f.history.getColors(), (std::vector<SxRgbaPixel>{proTeal, proTeal}));
    EXPECT_EQ(f.pro->colorButtons[1]->colour, juce::Colour(30, 160, 170));
    // The count runs from the start of the test: the add, the remove and the load together told
    // the owner once.
    EXPECT_EQ(f.owner.changes, 1);
}

TEST(ColorHistoryComponentTest, ClicksGoToTheOwnerAndTheGridStopsListeningWhenItGoes)
{
    FakeToolkitHost host;
    ColorHistoryAddon history;
    history.setColors({proRed, proTeal});
    GridOwner owner;
    GridHistoryNews earlier;
    // A history holds a single listener. Creating the grid below replaces this one.
    history.setChangedCallback(&earlier);
    juce::Component panel;
    panel.setBounds(0, 0, 230, 200);
    auto grid = std::make_unique<ColorHistoryComponent>("colorHistory", &history, &owner);
    panel.addAndMakeVisible(grid.get());
    EXPECT_EQ(grid->getHeight(), 198);
    // Index 7 begins a new row at x 0, so a row holds seven buttons.
    EXPECT_EQ(grid->colorButtons[7]->getBounds(), juce::Rectangle<int>(0, 28, 23, 23));

    // The grid only passes the request on, and the owner decides what enters the history. The
    // remove button is enabled all the same.
    grid->buttonClicked(grid->addButton);
    EXPECT_EQ(history.getColors().size(), 2u) << "the grid adds nothing itself";
    EXPECT_TRUE(grid->removeButton->isEnabled());
    grid->buttonClicked(grid->colorButtons[1]);
    grid->buttonClicked(grid->removeButton);
    EXPECT_FALSE(grid->removeButton->isEnabled());
    EXPECT_EQ(owner.events.joinIntoString(","), "add,chosen 30,remove");
    history.addColor(SxRgbaPixel::fromArgb(255, 5, 6, 7));
    EXPECT_EQ(earlier.calls, 0) << "the grid took the history's news from the earlier listener";

    grid.reset();
    // The grid clears the callback when it goes. It does not put the earlier listener back.
    EXPECT_EQ(history.getChangedCallback(), nullptr);
    history.addColor(proClear); // would reach a deleted grid
}
