/*
 * Checks slider rows that carry a popup image list, and the multi-selection list by itself. The
 * row tests compare places, follow bound names and colours into the list or chip, and make sure
 * that rows built without a caption survive calls meant for the list they lack. The list tests
 * open a real panel, skip its animation by hand and click tiles through buttonClicked. Items come
 * either from a named resource group or from compiled pictures that the fixture owns, and those
 * pictures have to outlive the lists that use them.
 */
#include <gtest/gtest.h>

#include "extras/controls/MultiSelectionImageList.h"
#include "extras/controls/SxImageListSliderRows.h"
#include "tests/support/ComponentSearch.h"
#include "tests/extras/controls/RowTestSupport.h"
#include "tests/widgets/ImageListFixtures.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/SxImageListVariants.h"

namespace
{
using ListRect = juce::Rectangle<int>;

// Rows with a resource-pack group and compiled pictures for their lists.
struct ListRowsFixture : RowColumnFixture
{
    // The rows go before the pictures their lists point at.
    ~ListRowsFixture() override { rows.clear(); }
    // Members of a derived fixture are destroyed before those of its base, so without the clear
    // above the pack and pictures would be gone while the base still held the rows.
    ImageListPack pack{"Thumbs", ImageListPack::numbered(5)};
    CompiledPictures pictures{4};
};

// The frames on the list's tiles, by tile index.
std::vector<int> chosenTilesFramed(GenericImageList& list)
{
    // Matches frames to tiles by geometry: a tile at (10, 10, 50, 50) counts as framed when a
    // visible sibling called "chosenFrame" lies at (7, 7, 56, 56). Indices come out ascending, and
    // a tile with two frames would be listed twice, which the callers' comparisons would catch.
    // The tiles must already have a parent, so the list has to be built first.
    std::vector<int> framed;
    for (size_t i = 0; i < list.tiles.size(); ++i)
    {
        auto* parent = list.tiles[i]->getParentComponent();
        for (auto* c : parent->getChildren())
            if (c->getName() == "chosenFrame" && c->isVisible() &&
                c->getBounds() == list.tiles[i]->getBounds().expanded(3))
                framed.push_back((int)i);
    }
    return framed;
}
} // namespace

TEST_F(ListRowsFixture, RowsLayOutAt300Wide)
{
    auto items = pictures.items();
    auto& plain = add(std::make_unique<SxLabelImageListSlider>("texture", nullptr, "Texture", items, "Textures",
                                                                false, false, "", true, true));
    auto& compact = add(std::make_unique<SxLabelImageListSlider>("textureSmall", nullptr, "Texture", pack.group,
                                                                  "Textures", false, false, "", true, true, true));
    auto& multi = add(std::make_unique<SxLabelMultiSelectionImageListSlider>("several", nullptr, "Several", items,
                                                                             "Pick", false, false, "", true, true));
    SxRgbaPixel colour;
    auto& picker = add(std::make_unique<SxLabelImageListSliderWithColorPickerInImageList>(
        "tinted", nullptr, "Tinted", "Tint", &colour, items, "Tints", false, false, ""));
    auto& chip = add(std::make_unique<SxColorChipImageListSlider>("chipRow", nullptr, "Paper", &colour, items,
                                                                  "Papers", false));
    auto& dual = add(std::make_unique<SxLabelDualImageListSlider>("dual", nullptr, "Blend", items, "First", items,
                                                                  "Second", false));
    auto& two = add(std::make_unique<SxLabelImageListTwoSliders>("twoSliders", nullptr, "Size", "Angle", pack.group,
                                                                 "Brushes", false));
    // Children are measured from their own row, so the compact row's offset of 3 does not show in
    // its parts. The compact form sets the caption beside the slider, 0 to 95 and then 100 to 240,
    // where the plain one has it above. In both, the list takes 249 to 299.
    expectPlaces({
        {"plain: row", &plain, ListRect(0, 0, 300, 60)},
        {"plain: caption", plain.label, ListRect(0, 5, 190, 23)},
        {"plain: slider", plain.slider, ListRect(5, 18, 240, 34)},
        {"plain: list", plain.imageList, ListRect(249, 10, 50, 50)},
        {"compact: row", &compact, ListRect(0, 3, 300, 50)},
        {"compact: caption", compact.label, ListRect(0, 10, 95, 23)},
        {"compact: slider", compact.slider, ListRect(100, 8, 140, 34)},
        {"compact: list", compact.imageList, ListRect(249, 0, 50, 50)},
        {"multi: slider", multi.slider, ListRect(5, 18, 240, 34)},
        {"multi: list", multi.imageList, ListRect(249, 10, 50, 50)},
        {"picker: row", &picker, ListRect(0, 0, 295, 60)},
        {"picker: slider", picker.slider, ListRect(5, 18, 230, 34)},
        {"picker: list", picker.imageList, ListRect(240, 10, 50, 50)},
        {"chip: slider", chip.slider, ListRect(5, 20, 178, 34)},
        {"chip: chip", chip.colorPicker, ListRect(195, 25, 44, 23)},
        {"chip: list", chip.imageList, ListRect(245, 10, 50, 50)},
        {"dual: slider", dual.slider, ListRect(5, 20, 168, 34)},
        {"dual: first list", dual.imageList, ListRect(185, 10, 50, 50)},
        {"dual: second list", dual.secondImageList, ListRect(245, 10, 50, 50)},
        {"two: row", &two, ListRect(0, 0, 295, 60)},
        {"two: list", two.imageList, ListRect(244, 7, 50, 50)},
    });
    // The two-slider row halves 295: 121.5, rounded by the framework.
    EXPECT_EQ(two.slider->getX(), 5);
    EXPECT_EQ(two.slider->getY(), 22);
    EXPECT_EQ(two.slider->getHeight(), 30);
    // The sliders meet at 121.5, half of the 243 where the second one ends. Bounds are integers,
    // so the tolerance of 1 lets 121 or 122 pass.
    EXPECT_NEAR(two.slider->getRight(), 121.5, 1.0);
    EXPECT_NEAR(two.secondSlider->getX(), 121.5, 1.0);
    EXPECT_NEAR(two.secondSlider->getRight(), 243, 1.0);
    EXPECT_EQ(two.secondSlider->getY(), 22);
    auto* secondCaption = rowChild(two, "SxLabelImageListTwoSlidersLabelSecondary");
    ASSERT_NE(secondCaption, nullptr);
    // The caption starts 9 pixels left of its slider: 121.5 - 9 = 112.5.
    EXPECT_NEAR(secondCaption->getX(), 112.5, 1.0);

    // Every list is a popup of three columns whose opener shows the choice.
    for (GenericImageList* list : {plain.imageList, compact.imageList, (GenericImageList*)multi.imageList,
                                   (GenericImageList*)picker.imageList, chip.imageList, dual.imageList,
                                   dual.secondImageList, two.imageList})
    {
        // Holds for the multi-selection and colour picker lists too, which are cast to the common
        // GenericImageList for this loop.
        EXPECT_TRUE(list->isPopup);
        EXPECT_EQ(list->columns, 3);
        EXPECT_NE(list->openerButton, nullptr);
    }
    // The pack was made with 5 entries and the compiled pictures with 4, so the count tells which
    // source the list was read from.
    EXPECT_EQ(compact.imageList->itemCount, 5) << "read from the named group";
    // A list takes over the name of its row.
    EXPECT_EQ(plain.imageList->getName(), "texture");
    EXPECT_EQ(two.imageList->getName(), "twoSliders");
}

// Without a caption the guarded rows build no list; what would reach it does nothing.
TEST_F(ListRowsFixture, GuardedRowsWithoutCaptionHaveNoList)
{
    auto items = pictures.items();
    SxRgbaPixel colour;
    auto& plain = add(std::make_unique<SxLabelImageListSlider>("a", nullptr, "", items, "T", false, false, "", true,
                                                                true));
    auto& multi = add(std::make_unique<SxLabelMultiSelectionImageListSlider>("b", nullptr, "", items, "T", false,
                                                                             false, "", true, true));
    auto& picker = add(std::make_unique<SxLabelImageListSliderWithColorPickerInImageList>(
        "c", nullptr, "", "Tint", &colour, items, "T", false, false, ""));
    auto& two = add(std::make_unique<SxLabelImageListTwoSliders>("d", nullptr, "", "Angle", items, "T", false));
    EXPECT_EQ(plain.imageList, nullptr);
    EXPECT_EQ(multi.imageList, nullptr);
    EXPECT_EQ(picker.imageList, nullptr);
    EXPECT_EQ(two.imageList, nullptr);
    // In the two-slider row the empty first caption also drops the second slider, although "Angle"
    // was given.
    EXPECT_EQ(two.secondSlider, nullptr);
    juce::String name = "Picture_2";
    // With a name bound, update has something to select and must notice that there is no list.
    plain.selectedNamePointer = &name;
    float value = 0.3f;
    // There is no second slider to take this pointer, so the call must do nothing.
    two.setSecondValuePointer(&value);
    for (SxSlider* row : {(SxSlider*)&plain, (SxSlider*)&multi, (SxSlider*)&picker, (SxSlider*)&two})
    {
        // Just the slider is left as a child: no caption, no list, no second slider. The calls
        // that follow must get by with that.
        EXPECT_EQ(row->getNumChildComponents(), 1) << row->getName();
        row->update();
        row->setSliderEnabled(false);
    }
    plain.selectImageByName("Picture_1");
    multi.selectImageByName("Picture_1");
    picker.selectImageByName("Picture_1");
    two.selectImageByName("Picture_1");
    // Combines a missing second slider with a null listener.
    two.addListenerToAll(nullptr);
}

TEST_F(ListRowsFixture, UpdateSelectsTheNamedItem)
{
    auto& row = add(std::make_unique<SxLabelImageListSlider>("texture", nullptr, "Texture", pack.group, "Textures",
                                                              false, false, "", true, true, false));
    float strength = 0.7f;
    row.bindFloatValue(&strength);
    row.update();
    EXPECT_NEAR(row.slider->getValue(), 0.7f, 1e-6);
    // The first update loads the slider's variable only; with no name pointer the list keeps index
    // 0.
    EXPECT_EQ(row.imageList->selectedIndex, 0) << "no name bound: the selection stays";

    juce::String chosen = "Style_3";
    row.selectedNamePointer = &chosen;
    row.update();
    // Indices count from 0 while the names count from 1, so "Style_3" is index 2.
    EXPECT_EQ(row.imageList->selectedIndex, 2);
}

TEST_F(ListRowsFixture, ChipPickReportsTheChipAndReloads)
{
    auto items = pictures.items();
    SxRgbaPixel colour = SxRgbaPixel::fromArgb(255, 1, 2, 3);
    auto& row = add(std::make_unique<SxColorChipImageListSlider>("paperRow", nullptr, "Paper", &colour, items,
                                                                 "Papers", false));
    struct Recorder : SxControlChangedCallback
    {
        void controlChanged(juce::Component* c) override { names.add(c->getName()); }
        juce::StringArray names;
    } owner;
    // This row reports a pick through the control callback, which carries a component and no
    // colour; the owner has to read the new colour from the bound variable.
    row.controlCallback = &owner;
    const auto picked = SxRgbaPixel::fromArgb(255, 90, 80, 70);
    row.colorChanged(row.colorPicker, picked);
    EXPECT_EQ(colour.red, 90);
    EXPECT_EQ(colour.blue, 70);
    // The reported component is the chip, named after the row with "Color" appended, not the row
    // itself.
    EXPECT_EQ(owner.names, juce::StringArray({"paperRowColor"}));
    // The bound variable was checked for red and blue; the chip's green shows that the pick was
    // also loaded back into the chip.
    EXPECT_EQ(row.colorPicker->getColor().green, 80);
}

TEST_F(ListRowsFixture, TwoSliderRowEnablesAndReloadsBothSliders)
{
    auto& two = add(std::make_unique<SxLabelImageListTwoSliders>("twoSliders", nullptr, "Size", "Angle", pack.group,
                                                                 "Brushes", false));
    auto& plain = add(std::make_unique<SxLabelImageListSlider>("texture", nullptr, "Texture", pack.group, "T", false,
                                                                false, "", true, true, false));
    float first = 0.2f, second = 0.9f;
    two.bindFloatValue(&first);
    // The second slider has its own pointer, separate from bindFloatValue; the different values
    // 0.2 and 0.9 would reveal a mix-up.
    two.setSecondValuePointer(&second);
    two.update();
    EXPECT_NEAR(two.slider->getValue(), 0.2f, 1e-6);
    EXPECT_NEAR(two.secondSlider->getValue(), 0.9f, 1e-6);
    two.setSliderEnabled(false);
    plain.setSliderEnabled(false);
    EXPECT_FALSE(two.slider->isEnabled());
    EXPECT_FALSE(two.secondSlider->isEnabled());
    EXPECT_FALSE(plain.slider->isEnabled());
    // Disabling a row stops at its sliders, so the image can still be changed.
    EXPECT_TRUE(plain.imageList->isEnabled());
    EXPECT_TRUE(two.imageList->isEnabled());
}

// ---------------------------------------------------------------------------

namespace
{
// A multi-selection list of the given item names, opened in the panel area.
struct MultiFixture : ListRowsFixture
{
    // Leaves the list open and at rest, ready for tile clicks. Repeated names are allowed and give
    // several tiles the same name. Call it after storing any setting the list should find when it
    // is built.
    void make(const std::vector<std::string>& names)
    {
        // Kept in a member because the items handed to the list come from it, and the list needs
        // them beyond this call.
        named = std::make_unique<CompiledPictures>(names);
        list = std::make_unique<MultiSelectionImageList>("ignored", false, false, "");
        // Replaces the constructor's name, so a test can check that the one set here is kept.
        list->setName("several");
        column.addAndMakeVisible(*list);
        auto items = named->items();
        SxLabelImageList::configure(*list, {}, &items, "Pick", true, true);
        list->openList();
        // The order matters: openList starts the slide, this ends it at its final place, and the
        // timer call then does what would follow a finished slide. Pumping the messages last
        // leaves nothing queued that could disturb a test.
        list->animator.cancelAllAnimations(true);
        list->timerCallback(GenericImageList::anchorTimer);
        passMessageLoop();
    }
    // The list goes first, while the pictures it shows and the owner its callback may point at
    // still exist. Left to the members' own order, owner would be destroyed before the list.
    ~MultiFixture() override { list.reset(); }
    std::unique_ptr<CompiledPictures> named;
    std::unique_ptr<MultiSelectionImageList> list;
    RecordingOwner owner;
};
} // namespace

TEST_F(MultiFixture, TileClicksToggleNamesAndKeepThePanelOpen)
{
    // Stored before the list is made: with auto-close switched on, the panel staying open below
    // shows that this kind of list does not obey the setting.
    host.getSettings()->setValue("shouldCloseImageList", true);
    make({"A", "B", "C", "B"});
    list->callback = &owner;
    EXPECT_EQ(list->getName(), "several");
    ASSERT_TRUE(list->isOpen());

    list->buttonClicked(list->tiles[0]);
    list->buttonClicked(list->tiles[1]);
    EXPECT_EQ(list->selectedNames, juce::StringArray({"A", "B"}));
    // The choice is kept by name, so picking tile 1 frames tile 3 as well, while selectedNames
    // holds "B" once.
    EXPECT_EQ(chosenTilesFramed(*list), std::vector<int>({0, 1, 3})) << "both tiles named B";
    list->buttonClicked(list->tiles[0]);
    EXPECT_EQ(list->selectedNames, juce::StringArray({"B"}));
    // The second "B" toggles the same entry.
    list->buttonClicked(list->tiles[3]);
    // Tile 1 added "B" and tile 3 took it away again, which leaves no name and no frame.
    EXPECT_TRUE(list->selectedNames.isEmpty());
    EXPECT_TRUE(chosenTilesFramed(*list).empty());

    list->buttonClicked(list->tiles[2]);
    // A report to the owner could be waiting in the queue, so it is run before the checks that the
    // panel is open and nothing was reported.
    passMessageLoop();
    EXPECT_TRUE(list->isOpen());
    EXPECT_TRUE(owner.reports.empty());
    EXPECT_EQ(findDescendantNamed(*list->slideContainer, "shouldCloseImageListCheckbox"), nullptr);
    EXPECT_EQ(list->autoCloseCheckbox, nullptr);
    // The frame for a single selection still exists in this list but stays hidden; the assert
    // guards the access on the next line.
    ASSERT_NE(list->selectionFrame, nullptr);
    EXPECT_FALSE(list->selectionFrame->isVisible()) << "only chosen tiles are framed";
}

TEST_F(MultiFixture, CloseButtonClosesAndTheChoiceSurvivesARebuild)
{
    make({"A", "B", "C"});
    list->buttonClicked(list->tiles[2]);
    ASSERT_NE(list->closeButton, nullptr);
    // The close button goes through the same buttonClicked as the tiles and must be told apart
    // from them: the choice of "C" has to remain.
    list->buttonClicked(list->closeButton);
    list->animator.cancelAllAnimations(true);
    EXPECT_FALSE(list->isOpen());

    // Destroys and recreates the tiles. The names are kept outside them, so the new tile at index
    // 2, again "C", must get its frame back without a click.
    list->clearComponents();
    list->buildComponents(false);
    EXPECT_EQ(list->selectedNames, juce::StringArray({"C"}));
    EXPECT_EQ(chosenTilesFramed(*list), std::vector<int>({2}));
    // A rebuild must not bring in the auto-close checkbox either.
    EXPECT_EQ(list->autoCloseCheckbox, nullptr);
}
