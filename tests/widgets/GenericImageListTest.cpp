/*
 * Checks a picture list in its several forms: a panel that slides in over the main component, a
 * call-out box, a full-screen panel, a framed list and a grid of hover tiles. The fixture supplies
 * a fixed toolkit clock, a fake host with scratch settings, seven pictures and an owner that
 * records reports. Tests call the list's handlers by hand: they click, move the animation on, fire
 * the anchor, park, end-modal or report timer, and run the message loop where a report arrives
 * later. The results are read from the list's own members, the owner's reports, and the children
 * and modal entries of the host.
 */
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/ComponentSearch.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/ImageListFixtures.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxCheckbox.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxPanelComponent.h"
#include "widgets/SxPreviewImageStore.h"
#include "foundation/SxAppServices.h"
#include "widgets/SxScroller.h"

namespace
{
class GenericImageListTest : public testing::Test
{
protected:
    // The clock is fixed before a test body builds a list, and released afterwards so that the
    // frozen time does not reach other tests.
    GenericImageListTest() { SxToolkitClock::set(10000); }
    ~GenericImageListTest() override { SxToolkitClock::reset(); }

    // A popup list of count items in a row of the effect control panel.
    std::unique_ptr<GenericImageList> popupList(bool fullScreen = false)
    {
        // The test body holds the returned list, so it is destroyed before the fixture's row,
        // owner, pack and host, which it uses.
        auto list = std::make_unique<GenericImageList>(fullScreen, false, juce::String(), false);
        list->callback = &owner;
        row.addAndMakeVisible(*list);
        configurePopup(*list, pack.group);
        list->setBounds(174, 2, 50, 50);
        return list;
    }

    // A plain list of hover tiles in three columns on the main component, built.
    std::unique_ptr<GenericImageList> hoverTileList()
    {
        auto list = std::make_unique<GenericImageList>(false, false, juce::String(), false);
        list->useHoverTiles = true;
        list->setImageSource(pack.group, {});
        list->columns = 3;
        list->setSize(300, 400);
        host.mainComponent.addAndMakeVisible(*list);
        // Comes last because the build derives the tiles and their size from the source, the
        // column count and the list's size; assigning the columns field alone lays out nothing.
        list->build();
        return list;
    }

    juce::Button* child(juce::Component& parent, const juce::String& name)
    {
        for (auto* c : parent.getChildren())
            if (c->getName() == name)
                return dynamic_cast<juce::Button*>(c);
        return nullptr;
    }

    // Opens the panel and lets the slide-in finish.
    void openFully(GenericImageList& list)
    {
        // Closing is refused while the panel slides in, so a test that wants to close it, or to
        // click a tile, starts from this finished state.
        list.openList();
        advanceAnimation(list, 300);
        list.timerCallback(GenericImageList::anchorTimer);
    }

    // The order of these members matters: settings is taken from the host, so the host must exist
    // first, and being first it is also destroyed last.
    FakeToolkitHost host;
    juce::PropertiesFile& settings = host.useScratchSettings();
    ImageListPack pack{"Thumbnail_ListTest", ImageListPack::numbered(7)};
    RecordingOwner owner;
    juce::Component row;
};
} // namespace

TEST_F(GenericImageListTest, TheUsualSlidingPanelIs306WideWithThreeColumnsOf67PixelTiles)
{
    auto list = popupList();
    ASSERT_NE(list->slideContainer, nullptr);
    EXPECT_EQ(list->slideContainer->getParentComponent(), nullptr); // parked until opened
    EXPECT_EQ(list->slideContainer->getWidth(), 306);
    EXPECT_EQ(list->scroller->getWidth(), 254);
    EXPECT_EQ(list->tileSize, 67);
    ASSERT_EQ(list->tiles.size(), 7u);
    // Tiles repeat every 80 pixels, 67 for the tile and 13 for the gap, from 13 across and 5 down.
    // The seventh tile opens the third row at 5 + 2 * 80 = 165.
    const int xs[] = {13, 93, 173, 13, 93, 173, 13};
    const int ys[] = {5, 5, 5, 85, 85, 85, 165};
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(list->tiles[i]->getBounds(), juce::Rectangle<int>(xs[i], ys[i], 67, 67)) << i;
        EXPECT_EQ(list->tiles[i]->getName(), juce::String((int)i));
        EXPECT_TRUE(tileImage(list->tiles[i]).isValid());
    }
    // The last row is not full: the grid reaches one row further.
    EXPECT_EQ(list->scroller->getViewedComponent()->getHeight(), 165 + 13 + 67);
    EXPECT_NE(list->closeButton, nullptr);
    ASSERT_NE(list->autoCloseCheckbox, nullptr);
    EXPECT_TRUE(list->autoCloseCheckbox->isChecked());
    // The opener shows the selected item's picture.
    EXPECT_EQ(list->openerButton->getName(), "ImageButtonClosed");
    EXPECT_TRUE(list->openerButton->getNormalImage().isValid());
}

TEST_F(GenericImageListTest, ColumnsZeroActAsOneAndOneColumnWithRowsMakesAHorizontalStrip)
{
    auto list = std::make_unique<GenericImageList>(false, false, juce::String(), false);
    list->setImageSource(pack.group, {});
    list->setSize(300, 200);
    list->build();
    // No column count was set, so the build raises 0 to 1. With rows unset as well, one column
    // stays a vertical list, and its tile takes the width: 300 - 16 - 12 = 272.
    EXPECT_EQ(list->columns, 1);
    EXPECT_FALSE(list->horizontal);
    EXPECT_EQ(list->tileSize, 300 - 16 - 12);

    // rows is a plain field and takes effect at the next build. setColumns(1) does that build even
    // though the count is already 1.
    list->rows = 2;
    list->setColumns(1);
    EXPECT_TRUE(list->horizontal);
    // A horizontal strip takes its tile size from the height instead of the width: 200 - 12 = 188.
    EXPECT_EQ(list->tileSize, 200 - 12);
    EXPECT_EQ(list->tiles[1]->getX() - list->tiles[0]->getRight(), 15);
    EXPECT_TRUE(list->scroller->horizontalDrag);
    // The scroller's height follows the row count, not the list's own 200: 60 + 376 = 436.
    EXPECT_EQ(list->scroller->getHeight(), 4 * 15 + 2 * 188);
}

TEST_F(GenericImageListTest, OpenerSlidesThePanelInAndAutoClosingTileClickReportsTheChoice)
{
    auto list = popupList();
    auto* panel = list->slideContainer;
    list->openList();
    EXPECT_EQ(describePlace(panel->getParentComponent()), describePlace(&host.mainComponent));
    // The slide starts one pixel beyond the right edge of the main component, which is 1280 wide,
    // so nothing of the panel shows at first.
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(1281, 33, 306, 700));
    ASSERT_EQ(host.modal.size(), 1u);
    EXPECT_EQ(describePlace(host.modal[0]), describePlace(panel));
    EXPECT_TRUE(list->isOpen());
    EXPECT_EQ(list->openerButton->getName(), "ImageButtonOpened");

    // A second click during the slide-in, Close and Escape are all refused.
    list->openList();
    list->buttonClicked(list->closeButton);
    // The key counts as handled even though the close is refused.
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey), panel));
    EXPECT_TRUE(list->isOpen());

    advanceAnimation(*list, 300);
    // The panel stops with 256 of its 306 pixels in view; the other 50 stay beyond the right edge.
    EXPECT_EQ(panel->getX(), 1280 - 256);
    list->timerCallback(GenericImageList::anchorTimer);
    passMessageLoop(); // the movement's end is re-reported
    // Opening alone already reports the current selection, here index 0, before anything was
    // chosen. Owners must expect this.
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].second, 0);

    list->buttonClicked(list->tiles[4]);
    EXPECT_EQ(list->selectedIndex, 4);
    EXPECT_FALSE(list->isOpen());
    // The frame starts three pixels left of and above its tile, so it has to be moved with each
    // new selection.
    EXPECT_EQ(list->selectionFrame->getPosition(), list->tiles[4]->getPosition() - juce::Point<int>(3, 3));
    EXPECT_EQ(list->openerButton->getName(), "ImageButtonClosed");
    // Heard when the slide-out ends (300 ms) and again at 350 ms.
    advanceAnimation(*list, 300);
    passMessageLoop();
    // The panel leaves its parent when parkTimer fires, and once endModalTimer has run too the
    // host holds no modal entry. Neither happens at the click itself, where the list merely stops
    // counting as open.
    list->timerCallback(GenericImageList::parkTimer);
    list->timerCallback(GenericImageList::endModalTimer);
    EXPECT_EQ(panel->getParentComponent(), nullptr);
    EXPECT_TRUE(host.modal.empty());
    list->timerCallback(GenericImageList::reportTimer);
    passMessageLoop();
    // One report comes from the opening and two carry the choice, so an owner must cope with
    // hearing the same index twice.
    ASSERT_EQ(owner.reports.size(), 3u);
    for (size_t i : {1u, 2u})
    {
        EXPECT_EQ(describePlace(owner.reports[i].first), describePlace(list.get())) << "report " << i;
        EXPECT_EQ(owner.reports[i].second, 4) << "report " << i;
    }
}

TEST_F(GenericImageListTest, UntickingAutoCloseIsSavedAndKeepsThePanelOpen)
{
    auto list = popupList();
    openFully(*list);
    passMessageLoop();
    // Drops the report that the opening made, so that the count below covers the tile click alone.
    owner.reports.clear();

    list->autoCloseCheckbox->buttonClicked(list->autoCloseCheckbox->button);
    EXPECT_FALSE(settings.getBoolValue("shouldCloseImageList", true));
    // A second settings object reads the file from disk. The scratch settings have timed saving
    // turned off, so the value is there only if the list saved it explicitly.
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    EXPECT_FALSE(juce::PropertiesFile(settings.getFile(), options).getBoolValue("shouldCloseImageList", true));

    list->buttonClicked(list->tiles[2]);
    EXPECT_TRUE(list->isOpen());
    // With the panel staying open there is no slide-out to wait for: one pass of the message loop
    // delivers the report.
    passMessageLoop();
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].second, 2);

    // Escape closes it; the next opening shows the box unticked.
    EXPECT_TRUE(list->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey), list->slideContainer));
    EXPECT_FALSE(list->isOpen());
    advanceAnimation(*list, 300);
    list->timerCallback(GenericImageList::parkTimer);
    list->timerCallback(GenericImageList::endModalTimer);
    // Ticks the box without touching the saved setting, so the two disagree. openList() must then
    // go by the setting and untick it again.
    list->autoCloseCheckbox->setChecked(true);
    list->openList();
    EXPECT_FALSE(list->autoCloseCheckbox->isChecked());
}

TEST_F(GenericImageListTest, NeverReportsAnIndexOutsideItsItems)
{
    auto list = popupList();
    // Covers the value below the range, the first one past the seven items and one far outside.
    // Both ways to a report are then called directly: the asynchronous update and the animator's
    // change message.
    for (int index : {-1, 7, 100})
    {
        list->setSelectedIndex(index);
        list->handleAsyncUpdate();
        list->changeListenerCallback(&list->animator);
    }
    EXPECT_TRUE(owner.reports.empty());
    // The opener keeps the last picture it could show.
    EXPECT_TRUE(list->openerButton->getNormalImage().isValid());
    // The last valid index goes through the same update, which shows that the silence above came
    // from the range check and not from a missing owner.
    list->setSelectedIndex(6);
    list->handleAsyncUpdate();
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].second, 6);
}

TEST_F(GenericImageListTest, TheChosenTileShowsWithARowAndAHalfAboveItAtTheNextOpening)
{
    // Sixty items in three columns make twenty rows, enough for the grid to scroll as far as the
    // positions expected here.
    ImageListPack many{"Thumbnail_ListTestMany", ImageListPack::numbered(60)};
    auto list = std::make_unique<GenericImageList>(false, false, juce::String(), false);
    row.addAndMakeVisible(*list);
    configurePopup(*list, many.group);
    list->setSelectedIndex(25); // row 8: y 5 + 8 * 80
    // The tile's y is 645, and taking off 67 and 33 leaves a position of 545 with 100 pixels of
    // earlier rows in view.
    EXPECT_EQ(list->savedViewPosition, juce::Point<int>(0, 645 - 67 - 33));
    // Index 6 is in row 2 at y 165, which gives 65. Index 3 is in row 1 at y 85, less than the 100
    // to take off, and the position is 85 itself. Index 1 is in the first row and gives 0.
    const std::pair<int, int> rowsAbove[] = {{6, 165 - 100}, {3, 85}, {1, 5 - 5}};
    for (const auto& c : rowsAbove)
    {
        list->setSelectedIndex(c.first);
        EXPECT_EQ(list->savedViewPosition, juce::Point<int>(0, c.second)) << c.first;
    }
    list->setSelectedIndex(25);
    list->openList();
    // The position was worked out while the list was closed; openList() applies it to the
    // scroller.
    EXPECT_EQ(list->scroller->getViewPosition(), juce::Point<int>(0, 545));
}

TEST_F(GenericImageListTest, AListWithoutItemsOpensAnEmptyGrid)
{
    ImageListPack none{"Thumbnail_ListTestNone", {}};
    auto list = std::make_unique<GenericImageList>(false, false, juce::String(), false);
    row.addAndMakeVisible(*list);
    configurePopup(*list, "Thumbnail_NotInThePack");
    EXPECT_EQ(list->itemCount, 0);
    EXPECT_TRUE(list->tiles.empty());
    EXPECT_EQ(list->selectionFrame, nullptr);
    // Only the 5 pixels above the first row remain.
    EXPECT_EQ(list->scroller->getViewedComponent()->getHeight(), 5);
    const auto placeholder = sxInterfaceImage("drag-image-here_smaller");
    // Compares with the placeholder's own state instead of demanding a picture, so the test also
    // holds where that image cannot be loaded.
    EXPECT_EQ(list->openerButton->getNormalImage().isValid(), placeholder.isValid());
    list->openList();
    EXPECT_TRUE(list->isOpen());
}

TEST_F(GenericImageListTest, SelectItemByNameTakesTheFileNameOfAPathInAnyCaseAndTheLastMatch)
{
    ImageListPack twins{"Thumbnail_ListTestTwins", {"a\\Oil.png", "a\\Chalk.png", "b\\CHALK.png", "Ink.png"}};
    auto list = std::make_unique<GenericImageList>(false, false, juce::String(), false);
    row.addAndMakeVisible(*list);
    configurePopup(*list, twins.group);

    // The item name is the last part of the path without its extension, with either kind of slash.
    // "Ink.tar.gz" is not cut down to "Ink", which would select 3, so it counts as no match and
    // selects 0.
    const std::pair<const char*, int> cases[] = {
        {"C:\\Users\\me\\Brushes\\ink.PNG", 3},
        {"/home/me/brushes/chalk.png", 2}, // two match: the last wins
        {"OIL", 0},
        {"nothing.png", 0}, // no match selects 0
        {"Ink.tar.gz", 0},
    };
    for (const auto& c : cases)
    {
        list->selectItemByName(c.first);
        EXPECT_EQ(list->selectedIndex, c.second) << c.first;
        EXPECT_EQ(list->selectionFrame->getPosition(),
                  list->tiles[(size_t)c.second]->getPosition() - juce::Point<int>(3, 3))
            << c.first;
    }
}

TEST_F(GenericImageListTest, AnItemWhosePictureDoesNotDecodeShowsAnEmptyTileAndIsLoggedOnce)
{
    ImageListPack damaged{"Thumbnail_ListTestDamaged", {"Good.png", "broken.png", "Fine.png"}};
    // Capturing starts before the list exists, so a line logged during the build counts too.
    ScopedLogCapture log;
    auto list = std::make_unique<GenericImageList>(false, false, juce::String(), false);
    list->callback = &owner;
    row.addAndMakeVisible(*list);
    configurePopup(*list, damaged.group);
    ASSERT_EQ(list->tiles.size(), 3u);
    EXPECT_TRUE(tileImage(list->tiles[0]).isValid());
    EXPECT_FALSE(tileImage(list->tiles[1]).isValid());
    EXPECT_TRUE(tileImage(list->tiles[2]).isValid());

    // The tile still works; the opener and later lookups do not log again.
    list->setSelectedIndex(1);
    openFully(*list);
    // Auto-close is turned off so that the click reports on the next message pass instead of after
    // a slide-out.
    list->autoCloseCheckbox->buttonClicked(list->autoCloseCheckbox->button);
    list->buttonClicked(list->tiles[1]);
    passMessageLoop();
    ASSERT_FALSE(owner.reports.empty());
    EXPECT_EQ(owner.reports.back().second, 1);
    // One line in all, although the build, the opener and the selection each had to do with the
    // damaged item.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].contains("\"broken\"")) << log.lines[0];
}

TEST_F(GenericImageListTest, TheCallOutListDeletesItsLastBoxWithItself)
{
    auto list = std::make_unique<GenericImageList>(false, true, juce::String(), false);
    list->callback = &owner;
    row.addAndMakeVisible(*list);
    configurePopup(*list, pack.group);
    ASSERT_NE(list->panel, nullptr);
    EXPECT_EQ(list->panel->getBounds(), juce::Rectangle<int>(0, 0, 256, 700));
    // This form has neither of the sliding panel's own controls; a click on a tile dismisses the
    // box instead.
    EXPECT_EQ(list->closeButton, nullptr);
    EXPECT_EQ(list->autoCloseCheckbox, nullptr);

    list->openList();
    list->openList(); // the first box goes before the second comes
    ASSERT_EQ(host.mainComponent.getNumChildComponents(), 2); // the document view and the box
    auto* box = dynamic_cast<SxCallOutBox*>(host.mainComponent.getChildComponent(1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(describePlace(box->getContent()), describePlace(list->panel));
    // isOpen() speaks of the sliding panel, so it stays false while a call-out box holds the grid.
    EXPECT_FALSE(list->isOpen());

    list->buttonClicked(list->tiles[5]);
    EXPECT_TRUE(box->isDismissed());
    passMessageLoop();
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].second, 5);

    // Once the list is gone only the document view may remain on the main component, and no modal
    // entry may still point to the deleted box.
    list.reset();
    EXPECT_EQ(host.mainComponent.getNumChildComponents(), 1);
    EXPECT_TRUE(host.modal.empty());
}

TEST_F(GenericImageListTest, TheFullScreenPanelCoversTheMainComponentAtOnceWithoutCheckBox)
{
    auto list = popupList(true);
    EXPECT_EQ(list->autoCloseCheckbox, nullptr);
    ASSERT_NE(list->closeButton, nullptr);
    const auto closeImage = sxInterfaceImage("butn_iphone-dialog");
    // The button takes half the picture's width and height, so replacing the picture also changes
    // the button's size.
    EXPECT_EQ(list->closeButton->getWidth(), closeImage.getWidth() / 2);
    EXPECT_EQ(list->closeButton->getHeight(), closeImage.getHeight() / 2);

    list->openList();
    // Unlike the sliding panel, the full-screen one is not registered as modal with the host.
    EXPECT_TRUE(host.modal.empty());
    // A single millisecond completes the movement, both here and on closing, where the sliding
    // panel needs 300.
    advanceAnimation(*list, 1);
    list->timerCallback(GenericImageList::anchorTimer);
    EXPECT_EQ(list->slideContainer->getBounds(), host.mainComponent.getLocalBounds());
    list->buttonClicked(list->closeButton);
    advanceAnimation(*list, 1);
    list->timerCallback(GenericImageList::parkTimer);
    EXPECT_EQ(list->slideContainer->getParentComponent(), nullptr);
}

TEST_F(GenericImageListTest, BuildOnOpenKeepsNoTilesWhileClosed)
{
    auto list = std::make_unique<GenericImageList>(false, false, juce::String(), false);
    // Must be set before the list is configured, because that is when the tiles would otherwise be
    // built. Only the opener button is made then.
    list->buildOnOpen = true;
    row.addAndMakeVisible(*list);
    configurePopup(*list, pack.group);
    EXPECT_TRUE(list->tiles.empty());
    EXPECT_EQ(list->slideContainer, nullptr);
    ASSERT_NE(list->openerButton, nullptr);

    openFully(*list);
    EXPECT_EQ(list->tiles.size(), 7u);
    // Dismissing the panel from outside closes the list.
    EXPECT_TRUE(sxDismiss(list->slideContainer));
    EXPECT_FALSE(list->isOpen());
    // The tiles have to outlive the slide-out, since the panel is still moving with them on it.
    // They and the panel are checked only after both closing timers have run.
    advanceAnimation(*list, 300);
    list->timerCallback(GenericImageList::parkTimer);
    list->timerCallback(GenericImageList::endModalTimer);
    EXPECT_TRUE(list->tiles.empty());
    EXPECT_EQ(list->slideContainer, nullptr);
    EXPECT_TRUE(host.modal.empty());
}

TEST_F(GenericImageListTest, FramedListReportsItsCloseButtonToTheCancelListener)
{
    struct Listener : SxControlChangedCallback
    {
        void controlChanged(juce::Component* c) override { names.add(c->getName()); }
        juce::StringArray names;
    } listener;
    auto list = std::make_unique<GenericImageList>(false, false, juce::String(), true);
    list->setImageSource(pack.group, {});
    list->columns = 2;
    list->setSize(300, 400);
    list->build();
    ASSERT_NE(list->closeButton, nullptr);
    EXPECT_EQ(describePlace(list->closeButton->getParentComponent()), describePlace(list.get()));
    list->buttonClicked(list->closeButton); // no listener: ignored
    list->cancelListener = &listener;
    list->buttonClicked(list->closeButton);
    // One name for two clicks: the first came while no listener was set and was not kept for
    // later.
    EXPECT_EQ(listener.names, juce::StringArray("ImageListCancel"));

    // Rebuilding replaces the frame instead of adding a second one.
    const int children = list->getNumChildComponents();
    list->setColumns(3);
    EXPECT_EQ(list->getNumChildComponents(), children);
}

TEST_F(GenericImageListTest, HoverTilesShowTheirPictureInABoxUntilThePointerLeaves)
{
    auto list = hoverTileList();
    // useHoverTiles makes the tiles ImageListButton objects; the cast gives access to their hover
    // component.
    auto* tile = dynamic_cast<ImageListButton*>(list->tiles[0]);
    ASSERT_NE(tile, nullptr);

    tile->mouseEnter(mouseEventAt(*tile, {5.0f, 5.0f}));
    ASSERT_NE(list->hoverPreview.getCallOut(), nullptr);
    ASSERT_NE(tile->getHoverComponent(), nullptr);
    EXPECT_EQ(tile->getHoverComponent()->getBounds().getWidth(), 300);
    EXPECT_EQ(describePlace(list->hoverPreview.getCallOut()->getParentComponent()),
              describePlace(&host.mainComponent));

    // Moving to the next tile replaces the box.
    auto* next = dynamic_cast<ImageListButton*>(list->tiles[1]);
    // The first tile gets no mouseExit, so entering the second must itself replace the box that is
    // still showing.
    next->mouseEnter(mouseEventAt(*next, {5.0f, 5.0f}));
    EXPECT_EQ(describePlace(list->hoverPreview.getCallOut()->getContent()),
              describePlace(next->getHoverComponent()));
    // The point lies outside the tile, as it does when the pointer has really left. Both the
    // list's box and the tile's hover component must then be gone.
    next->mouseExit(mouseEventAt(*next, {-5.0f, -5.0f}));
    EXPECT_EQ(list->hoverPreview.getCallOut(), nullptr);
    EXPECT_EQ(next->getHoverComponent(), nullptr);
    // With the list taken out as well, the document view should be the only child; a leftover box
    // would show up in this count.
    host.mainComponent.removeChildComponent(list.get());
    EXPECT_EQ(host.mainComponent.getNumChildComponents(), 1);
}

// A hover box belongs to its list: rebuilding the list while its box shows
// closes it (also while quitting, when the tiles themselves leave the box
// alone), and a second list built meanwhile neither takes the box over nor
// orphans it.
TEST_F(GenericImageListTest, AHoverBoxNeverOutlivesTheTilesOfItsList)
{
    const auto boxesOnMain = [this] {
        int boxes = 0;
        for (auto* c : host.mainComponent.getChildren())
            if (dynamic_cast<SxCallOutBox*>(c) != nullptr)
                ++boxes;
        return boxes;
    };
    struct Case
    {
        const char* name;
        bool quitting;
        std::function<void(GenericImageList&)> rebuild;
    };
    const Case cases[] = {
        {"columns changed", false, [](GenericImageList& list) { list.setColumns(2); }},
        {"columns changed while quitting", true, [](GenericImageList& list) { list.setColumns(2); }},
        {"items reloaded", false, [](GenericImageList& list) { list.reloadItems(); }},
        {"cleared", true, [](GenericImageList& list) { list.clear(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto list = hoverTileList();
        auto* tile = dynamic_cast<ImageListButton*>(list->tiles[0]);
        ASSERT_NE(tile, nullptr);
        tile->mouseEnter(mouseEventAt(*tile, {5.0f, 5.0f}));
        ASSERT_EQ(boxesOnMain(), 1);
        // Raised only after the box has opened and lowered before the checks, so that the rebuild
        // alone runs as if the program were quitting.
        host.quitting = c.quitting;
        c.rebuild(*list);
        host.quitting = false;
        EXPECT_EQ(boxesOnMain(), 0);
        EXPECT_EQ(list->hoverPreview.getCallOut(), nullptr);
        EXPECT_EQ(list->hoverPreview.getPanel(), nullptr);
        for (auto* rebuilt : list->tiles)
        {
            auto* hoverTile = dynamic_cast<ImageListButton*>(rebuilt);
            ASSERT_NE(hoverTile, nullptr);
            EXPECT_EQ(hoverTile->getHoverComponent(), nullptr);
        }
        list.reset();
        EXPECT_EQ(host.mainComponent.getNumChildComponents(), 1);
    }

    // Another list built while the first one's box shows.
    auto first = hoverTileList();
    auto* tile = dynamic_cast<ImageListButton*>(first->tiles[0]);
    tile->mouseEnter(mouseEventAt(*tile, {5.0f, 5.0f}));
    auto second = hoverTileList();
    ASSERT_EQ(boxesOnMain(), 1);
    // Each list has its own hoverPreview. State shared between lists would let the second build
    // close the first list's box or claim it.
    EXPECT_NE(first->hoverPreview.getCallOut(), nullptr);
    EXPECT_EQ(second->hoverPreview.getCallOut(), nullptr);
    tile->mouseExit(mouseEventAt(*tile, {-5.0f, -5.0f}));
    EXPECT_EQ(boxesOnMain(), 0);
    // The pointer goes on to the second list and stays there while the
    // first one goes.
    auto* other = dynamic_cast<ImageListButton*>(second->tiles[2]);
    other->mouseEnter(mouseEventAt(*other, {5.0f, 5.0f}));
    first.reset();
    // The box now belongs to the second list, so destroying the first must leave both it and the
    // tile's hover component in place.
    ASSERT_EQ(boxesOnMain(), 1);
    ASSERT_NE(other->getHoverComponent(), nullptr);
    second.reset();
    EXPECT_EQ(boxesOnMain(), 0);
    EXPECT_EQ(host.mainComponent.getNumChildComponents(), 1);
}

TEST_F(GenericImageListTest, AStoreListSelectsNoItemForAnUnknownKeyAndNeverReportsIt)
{
    SxAppServices::getUserDataFolder().createDirectory();
    const juce::StringArray keys{"Ink", "Oil", "Chalk"};
    for (int i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(storePreviewImageRgba(thumbnail(i), keys[i], "Previews", "lists.db"));
    // These bytes are no image, yet the key still counts as an item: the list has four tiles, one
    // of them without a picture.
    const char junk[] = "no picture";
    ASSERT_TRUE(writePreviewValue(junk, sizeof(junk), "Junk", "Previews", "lists.db"));

    ScopedLogCapture log;
    auto list = std::make_unique<GenericImageList>(false, false, juce::String(), false);
    list->callback = &owner;
    row.addAndMakeVisible(*list);
    list->setImageSource("Previews", "lists.db");
    list->columns = 3;
    list->isPopup = true;
    list->setSize(50, 50);
    list->build();
    ASSERT_EQ(list->itemCount, 4);
    // Looks the position up by name, so the test does not rely on the store returning keys in the
    // order they were written. An absent key would give the item count, one past the last tile.
    auto indexOf = [&](const char* key) {
        const auto& names = list->itemNames;
        return (int)(std::find(names.begin(), names.end(), juce::String(key)) - names.begin());
    };
    EXPECT_TRUE(tileImage(list->tiles[(size_t)indexOf("Oil")]).isValid());
    EXPECT_FALSE(tileImage(list->tiles[(size_t)indexOf("Junk")]).isValid());

    // Keys compare whole and case-sensitively; no match selects -1.
    list->selectItemByName("Oil");
    EXPECT_EQ(list->selectedIndex, indexOf("Oil"));
    list->selectItemByName("oil");
    EXPECT_EQ(list->selectedIndex, -1);
    // Without a selection the frame is kept but moved out of sight, ready for the next valid
    // index.
    EXPECT_EQ(list->selectionFrame->getPosition(), juce::Point<int>(-200, -200));

    // Opening and closing re-report the index only while it names an item.
    openFully(*list);
    passMessageLoop();
    // Both the opening and this close would normally report the selection; with -1 neither may
    // reach the owner.
    list->closeList();
    advanceAnimation(*list, 300);
    passMessageLoop();
    EXPECT_TRUE(owner.reports.empty());
    list->setSelectedIndex(2);
    openFully(*list);
    passMessageLoop();
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].second, 2);
    EXPECT_EQ(log.lines.size(), 2) << log.lines.joinIntoString("\n"); // the store's line and the list's
}

TEST_F(GenericImageListTest, ManyPicturesAreDecodedOnAWorkerAndFillTheirTilesAsTheyArrive)
{
    auto entries = ImageListPack::numbered(30);
    // Overwrites index 5, the one tile that the check below expects to stay empty.
    entries.set(5, "Thumbs\\broken_6.png");
    ImageListPack many{"Thumbnail_ListTestWorker", entries};
    ScopedLogCapture log;
    auto list = std::make_unique<GenericImageList>(false, false, juce::String(), false);
    row.addAndMakeVisible(*list);
    configurePopup(*list, many.group);
    ASSERT_EQ(list->tiles.size(), 30u);
    // A rebuild at once: the pictures decoded for the first build are dropped.
    list->setColumns(3);
    EXPECT_TRUE(list->isDecodingPictures());

    // Waits by real time, because the toolkit clock stands still here and would never reach a
    // deadline. The ten seconds keep a stuck worker from hanging the test, and the assertion after
    // the loop tells the two endings apart.
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (list->isDecodingPictures() && juce::Time::getMillisecondCounter() < deadline)
        passMessageLoop();
    ASSERT_FALSE(list->isDecodingPictures());
    for (size_t i = 0; i < 30; ++i)
        EXPECT_EQ(tileImage(list->tiles[i]).isValid(), i != 5) << i;
    EXPECT_EQ(list->tiles[7]->getBounds().getWidth(), 67);
    // Two builds wanted the damaged picture, yet it may be logged only once.
    ASSERT_EQ(log.lines.size(), 1) << log.lines.joinIntoString("\n");
    EXPECT_TRUE(log.lines[0].contains("\"broken_6\""));

    // Built again, the cached pictures show at once.
    list->setColumns(3);
    // This covers the damaged picture as well: its failure is remembered, so the rebuild does not
    // send it to the worker again.
    EXPECT_FALSE(list->isDecodingPictures());
    EXPECT_TRUE(tileImage(list->tiles[29]).isValid());
}
