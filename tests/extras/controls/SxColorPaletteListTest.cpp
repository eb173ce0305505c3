/*
 * The tests write palettes to the store, open the list over a fake toolkit host and then play the
 * user by calling buttonClicked and timerCallback themselves. Tiles are built from what the store
 * holds when the list opens, so a palette has to be saved before open() to get one; a later
 * palette shows up only after the refresh timer's callback. What the list reports ends up in the
 * fixture's chooser, which lets a test tell a choice from a delete or a close.
 */
#include <gtest/gtest.h>

#include "extras/controls/SxColorPaletteFiles.h"
#include "extras/controls/SxColorPaletteList.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/ColorHistoryAddon.h"
#include "widgets/SxScroller.h"

namespace
{
namespace files = SxColorPaletteFiles;

// Names pile up while the colours are overwritten, so a test can count the reports and still
// compare the latest palette.
struct Chooser : SxColorPaletteListCallback
{
    void paletteChosen(juce::String name, std::vector<SxRgbaPixel> colours) override
    {
        names.add(name);
        chosen = colours;
    }
    juce::StringArray names;
    std::vector<SxRgbaPixel> chosen;
};

// n colours of one grey, so each palette reads back as its own.
std::vector<SxRgbaPixel> greys(int n, std::uint8_t level)
{
    return std::vector<SxRgbaPixel>((size_t)n, SxRgbaPixel::fromArgb(255, level, level, level));
}

// A failed ASSERT_TRUE leaves only this helper, and it needs a void return type to compile. The
// calling test carries on after such a failure.
void savePalette(const juce::String& name, const std::vector<SxRgbaPixel>& colours)
{
    ColorHistoryAddon history;
    history.setColors(colours);
    ASSERT_TRUE(files::writePalette(files::paletteFileForName(name), history));
}

// The panel area of a fake main component, with the list opened on it.
struct ListFixture
{
    // Call this after the palettes are saved. The panel area joins the main component first,
    // because the list opens beside it.
    void open()
    {
        host.mainComponent.addAndMakeVisible(host.panelArea);
        list = new SxColorPaletteList();
        list->showPaletteListPanel(&chooser);
    }
    // The destructor body runs before the members are destroyed, so the list goes while the
    // chooser and host it was opened with still exist. Without open() the pointer is null and the
    // delete does nothing.
    ~ListFixture() { delete list; }

    // The names of the tiles in display order, read from their labels.
    juce::StringArray tileNames() const
    {
        juce::StringArray names;
        // A tile's component name is a number that indexes paletteNames. The tile's position in
        // tileButtons need not be the same number.
        for (auto* tile : list->tileButtons)
            names.add(list->paletteNames[tile->getName().getIntValue()]);
        return names;
    }

    FakeToolkitHost host;
    Chooser chooser;
    SxColorPaletteList* list = nullptr;
};
} // namespace

TEST(SxColorPaletteListTest, PalettesWithPreviewsFillTwoTilesARowSortedByName)
{
    // Saved out of order, so that A,B,C below can only come from sorting.
    savePalette("C", greys(3, 30));
    savePalette("A", greys(27, 10));
    savePalette("B", greys(5, 20));
    ListFixture f;
    f.open();
    ASSERT_EQ(f.host.modal.size(), 1u) << "modal from the start";
    EXPECT_TRUE(f.list->isVisible());
    EXPECT_EQ(f.list->getScreenBounds(), f.host.panelArea.getScreenBounds().translated(256, 0))
        << "beside the panel area, where it slides in from";
    EXPECT_EQ(f.tileNames().joinIntoString(","), "A,B,C");

    // A 256-pixel panel area: the scroller is 250 wide, tiles of 105 with gaps of 13.
    ASSERT_EQ(f.list->scroller->getWidth(), 250);
    // Three gaps of 13 leave 211 of the 250 pixels, and half of that, rounded down, is 105. The
    // second tile then starts at 13 + 105 + 13 = 131.
    EXPECT_EQ(f.list->tileSize, 105);
    EXPECT_EQ(f.list->tileButtons[0]->getBounds(), juce::Rectangle<int>(13, 10, 105, 105));
    EXPECT_EQ(f.list->tileButtons[1]->getBounds(), juce::Rectangle<int>(131, 10, 105, 105));
    // The third tile wraps to x 13 again, one row step of 133 lower: the 105 of the tile plus 28.
    EXPECT_EQ(f.list->tileButtons[2]->getBounds(), juce::Rectangle<int>(13, 143, 105, 105));
    EXPECT_EQ(f.list->scroller->getViewedComponent()->getHeight(), 143 + 13 + 105 + 15);
    auto* first = dynamic_cast<juce::ImageButton*>(f.list->tileButtons[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getNormalImage().getWidth(), 200) << "the preview shows";
}

TEST(SxColorPaletteListTest, ATileReportsItsOwnPaletteEvenPastAPaletteWithoutPreview)
{
    savePalette("A", greys(2, 10));
    savePalette("B", greys(2, 20));
    savePalette("C", greys(4, 30));
    // Only the preview goes. The palette file of B stays in the store, so the list meets a palette
    // for which it has no tile to show.
    ASSERT_TRUE(files::previewFileOf(files::paletteFileForName("B")).deleteFile());
    ListFixture f;
    f.open();
    ASSERT_EQ(f.tileNames().joinIntoString(","), "A,C");
    EXPECT_EQ(f.list->tileButtons[1]->getX(), 131) << "no gap on screen";

    // The second tile stands for the third stored palette. A lookup by screen position in a
    // listing that includes B would report B here.
    f.list->buttonClicked(f.list->tileButtons[1]);
    EXPECT_EQ(f.chooser.names.joinIntoString(","), "C");
    EXPECT_EQ(f.chooser.chosen, greys(4, 30));
    EXPECT_TRUE(f.list->isClosing());
    EXPECT_TRUE(f.host.modal.empty()) << "modal state ends at once";
    // The closing list still exists because the fixture owns it, so it can receive another click.
    f.list->buttonClicked(f.list->tileButtons[0]);
    EXPECT_EQ(f.chooser.names.size(), 1) << "a closing list reports nothing more";
}

TEST(SxColorPaletteListTest, ADeleteMarkDeletesItsPaletteAndTheRefreshKeepsTheScrollPosition)
{
    // Eight rows: the grid scrolls.
    for (auto name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P"})
        savePalette(name, greys(3, 40));
    ListFixture f;
    f.open();
    // In sorted order index 3 is D.
    auto* mark = f.list->deleteButtons[3];
    bool takesClicks = false, childrenTakeClicks = false;
    mark->getInterceptsMouseClicks(takesClicks, childrenTakeClicks);
    EXPECT_TRUE(takesClicks) << "the mark takes its own clicks";
    f.list->scroller->setViewPosition(0, 120);

    // A palette added after the list opened must not shift what a mark deletes.
    savePalette("0", greys(1, 1));
    f.list->buttonClicked(mark);
    EXPECT_FALSE(files::paletteFileForName("D").exists());
    EXPECT_FALSE(files::previewFileOf(files::paletteFileForName("D")).exists());
    EXPECT_TRUE(files::paletteFileForName("C").existsAsFile());
    EXPECT_TRUE(files::paletteFileForName("0").existsAsFile());
    EXPECT_TRUE(f.chooser.names.isEmpty()) << "a delete is no choice";
    EXPECT_FALSE(f.list->isClosing());
    ASSERT_TRUE(f.list->isTimerRunning(SxColorPaletteList::refreshTimer));

    // The delete only starts the timer, and calling the callback by hand saves waiting for it. One
    // palette came and one went, so there are still eight rows and the scroll position of 120
    // stays in range.
    f.list->timerCallback(SxColorPaletteList::refreshTimer);
    EXPECT_EQ(f.tileNames().joinIntoString(","), "0,A,B,C,E,F,G,H,I,J,K,L,M,N,O,P");
    EXPECT_EQ(f.list->scroller->getViewPositionY(), 120);
}

TEST(SxColorPaletteListTest, AnEmptyStoreOpensAnEmptyGridAndCloseChoosesNothing)
{
    ListFixture f;
    f.open();
    EXPECT_TRUE(f.list->tileButtons.isEmpty());
    ASSERT_NE(f.list->scroller, nullptr);
    juce::Button* close = nullptr;
    // The close button is reached by its component name among the list's direct children.
    for (auto* child : f.list->getChildren())
        if (child->getName() == "closeButton")
            close = dynamic_cast<juce::Button*>(child);
    ASSERT_NE(close, nullptr);
    f.list->buttonClicked(close);
    EXPECT_TRUE(f.list->isClosing());
    EXPECT_TRUE(f.chooser.names.isEmpty());
}
