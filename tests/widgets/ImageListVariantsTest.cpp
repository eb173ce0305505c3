/*
 * Drives the image list variants (mobile strip, list with a colour picker, labelled rows, category
 * opener) on a fake host and checks their layout, selection and reports. The thumbnails come from
 * a scratch pack of five or from PNG pictures encoded in memory. Clicks and picks are made by
 * calling the handlers directly, and the toolkit clock stands still unless a test advances it.
 * Reports are gathered in the fixture's owner, so a test runs the message loop before it reads
 * them.
 */
#include <gtest/gtest.h>

#include "tests/support/ComponentSearch.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/ImageListFixtures.h"
#include "widgets/CategoryImageList.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxImageListVariants.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxLabelImageList.h"
#include "widgets/SxPanelComponent.h"
#include "widgets/SxScroller.h"

namespace
{
class ImageListVariantsTest : public testing::Test
{
protected:
    ImageListVariantsTest()
    {
        // The clock is static state, so it is pinned before a list is built; an animation then
        // moves only as far as a test advances it.
        SxToolkitClock::set(10000);
        host.useScratchSettings();
        panelRow.setBounds(0, 0, 256, 60);
    }
    // Undoes the pinned time, which would otherwise carry over into tests that run later in the
    // same process.
    ~ImageListVariantsTest() override { SxToolkitClock::reset(); }

    FakeToolkitHost host;
    // Declared after the host, so it is built after it and destroyed before it. Entries are
    // Style_1 to Style_5, so a list index is one less than the number in the name.
    ImageListPack pack{"Thumbnail_VariantTest", ImageListPack::numbered(5)};
    RecordingOwner owner;
    juce::Component panelRow;
};
} // namespace

TEST_F(ImageListVariantsTest, MobileStripWithoutRowsCountsOneAndOpensAtTheBottomInstantly)
{
    // giveTo() hands over raw pointers into these vectors, so the pictures are declared ahead of
    // the strips and outlive them.
    const CompiledPictures pictures(6);
    // The empty strip checks that the layout holds without items; six pictures also go through
    // opening, cancelling and choosing.
    for (int count : {0, 6})
    {
        SxHorizontalMobileImageList strip("strip");
        if (count > 0)
            pictures.giveTo(strip);
        strip.callback = &owner;
        strip.isPopup = true;
        strip.columns = 1; // rows stays 0, the popup's default
        strip.setSize(50, 50);
        panelRow.addAndMakeVisible(strip);
        strip.build();
        ASSERT_NE(strip.scroller, nullptr);
        EXPECT_EQ(strip.tiles.size(), (size_t)count);
        const int tile = strip.tileSize;
        // The height of one row plus 30, even with no items, although rows is 0.
        EXPECT_EQ(strip.scroller->getHeight(), (tile + 15) + 30);
        // Each item takes tile + 15 pixels and a further 15 close the row. With a tile of 65, six
        // items make 6 * 80 + 15 = 495 and none leaves 15.
        EXPECT_EQ(strip.scroller->getViewedComponent()->getWidth(), count * (tile + 15) + 15);
        if (count == 0)
            continue;
        // Pre-rendered tiles of tile + 8 pixels, one row, 15 pixels apart.
        EXPECT_EQ(strip.tiles[1]->getBounds(), juce::Rectangle<int>(15 + tile + 15, 5, tile + 8, tile + 8));
        // The picture is held at twice the tile's side in pixels, so it is drawn scaled down.
        EXPECT_EQ(tileImage(strip.tiles[0]).getWidth(), 2 * (tile + 8));

        strip.openList();
        // Kept from before the close because it is read again afterwards: closing takes the panel
        // off its parent but does not delete it.
        auto* panel = strip.slideContainer;
        EXPECT_EQ(describePlace(panel->getParentComponent()), describePlace(&host.mainComponent));
        // The clock has not moved since openList(), so the panel must already be at its final
        // place: 120 high at y = 670, which leaves 10 pixels below it in a height of 800.
        EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 800 - 120 - 10, 1280, 120));
        EXPECT_TRUE(strip.isOpen());
        EXPECT_EQ(strip.openerButton->getName(), "ImageButtonClosed");

        // This button was never added to the strip, so its name is what marks it as the cancel
        // button.
        juce::TextButton cancel("ImageListCancel");
        strip.buttonClicked(&cancel);
        EXPECT_FALSE(strip.isOpen());
        EXPECT_EQ(panel->getParentComponent(), nullptr);
        EXPECT_TRUE(host.modal.empty());

        strip.openList();
        strip.buttonClicked(strip.tiles[4]);
        EXPECT_FALSE(strip.isOpen());
        // Runs the report step by hand instead of waiting for the real timer; the loop after it
        // delivers whatever was posted.
        strip.timerCallback(GenericImageList::reportTimer);
        passMessageLoop();
        ASSERT_FALSE(owner.reports.empty());
        EXPECT_EQ(owner.reports.back().second, 4);
    }
}

TEST_F(ImageListVariantsTest, ColourPickerListReportsTheUnchangedIndexWhenClosedOrDismissed)
{
    // The list is given this pixel's address and writes the picked colour through it, so it must
    // outlive both lists.
    SxRgbaPixel colour = SxRgbaPixel::fromArgb(255, 10, 20, 30);
    for (bool callOut : {false, true})
    {
        SxColorPickerImageList list("unused", "Tint", &colour, false, callOut, {});
        list.callback = &owner;
        panelRow.addAndMakeVisible(list);
        configurePopup(list, pack.group);
        ASSERT_NE(list.colorPicker, nullptr);
        // The picker sits in the call-out's panel or in the sliding container, depending on the
        // mode. The cast gives both arms of the conditional one pointer type.
        EXPECT_EQ(describePlace(list.colorPicker->getParentComponent()),
                  describePlace(callOut ? static_cast<juce::Component*>(list.panel) : list.slideContainer));
        EXPECT_EQ(list.scroller->getY(), callOut ? 62 : 70);
        list.setSelectedIndex(2);
        // Drops what the set-up and the selection recorded, so the checks below judge the opening
        // and closing.
        owner.reports.clear();

        list.openList();
        // The user picks a colour on the panel: the picker writes the pixel.
        list.colorPicker->colorChanged(list.colorPicker->chip, SxRgbaPixel::fromArgb(255, 200, 100, 50));
        if (callOut)
        {
            auto* box = list.callOutBox.getComponent();
            ASSERT_NE(box, nullptr);
            box->dismiss();
        }
        else
        {
            // Time moves 300 ms on and the animator takes a step, so the close does not arrive at
            // the very start of the slide.
            advanceAnimation(list, 300);
            list.buttonClicked(list.closeButton);
        }
        passMessageLoop();
        EXPECT_EQ(colour, SxRgbaPixel::fromArgb(255, 200, 100, 50));
        ASSERT_FALSE(owner.reports.empty()) << callOut;
        // Picking a colour leaves the selection at 2, yet a report is still required: the new
        // colour went straight into the pixel, and the index alone would not show a change.
        for (const auto& report : owner.reports)
            EXPECT_EQ(report.second, 2);
        // The recorded pairs hold the address of a list that is destroyed at the end of this pass.
        owner.reports.clear();
    }
}

TEST_F(ImageListVariantsTest, LabelledRowIsSixtyHighWithTheOpenerAtTheRightEnd)
{
    // The parent is much taller than the row, so the height of 60 below cannot come from the
    // parent.height in the position string.
    panelRow.setSize(256, 400);
    auto* rowComponent = new SxLabelImageList("brushStyleImageList", "Brush Style", pack.group, "Brush Style", false,
                                              false, "0, 0, left + parent.width, top + parent.height", true, true);
    panelRow.addAndMakeVisible(rowComponent);
    // A JUCE parent does not delete its children, so the test owns the row; its destructor also
    // takes it off panelRow.
    std::unique_ptr<SxLabelImageList> row(rowComponent);
    EXPECT_EQ(row->getBounds(), juce::Rectangle<int>(0, 0, 256, 60));
    EXPECT_TRUE(row->getName().isEmpty());
    EXPECT_EQ(row->imageList->getName(), "brushStyleImageList");
    // x = 201, so the 50-pixel opener ends at 251, 5 pixels short of the right edge.
    EXPECT_EQ(row->imageList->getBounds(), juce::Rectangle<int>(256 - 55, 10, 50, 50));
    // The caption ends 20 pixels left of the opener's 50-pixel column at the edge.
    EXPECT_EQ(row->label->getRight(), 256 - 50 - 20);
    EXPECT_EQ(row->label->getBounds().getHeight(), 23);
    EXPECT_EQ(row->imageList->itemCount, 5);
    EXPECT_EQ(row->imageList->tiles.size(), 5u);

    // Out of range on the row acts as on the list: the opener keeps its picture.
    row->setSelectedIndex(3);
    const auto shown = row->imageList->openerButton->getNormalImage();
    row->setSelectedIndex(9);
    // The index is stored as given although only 0 to 4 exist, so selectedIndex needs a range
    // check before it is used to reach a tile.
    EXPECT_EQ(row->imageList->selectedIndex, 9);
    EXPECT_EQ(row->imageList->openerButton->getNormalImage(), shown);
    // Matching ignores case and needs neither folder nor extension: this finds Thumbs\Style_2.png,
    // the second entry.
    row->selectItemByName("style_2");
    EXPECT_EQ(row->imageList->selectedIndex, 1);
}

TEST_F(ImageListVariantsTest, LabelledRowsOfCompiledPicturesAndTheTwoListRows)
{
    const CompiledPictures pictures(4);
    SxLabelImageList compiled("finishImageList", "Finish", pictures.items(), "Finish", false, false, {}, false, false);
    EXPECT_EQ(compiled.imageList->itemCount, 4);
    EXPECT_EQ(compiled.imageList->itemNames[3], "Picture_3");
    EXPECT_TRUE(tileImage(compiled.imageList->tiles[3]).isValid());
    EXPECT_EQ(compiled.imageList->selectionFrame, nullptr);
    // Here the extension is on the searched name and not on the stored "Picture_2"; it still
    // matches.
    compiled.selectItemByName("picture_2.png");
    EXPECT_EQ(compiled.imageList->selectedIndex, 2);

    panelRow.setSize(300, 60);
    SxLabelDualImageList dual("edgeImageList", "Edge", pack.group, "Edges", "Finish", pack.group, "Finishes", false,
                              false, {});
    panelRow.addAndMakeVisible(dual);
    EXPECT_EQ(dual.imageList->getName(), "edgeImageList");
    EXPECT_EQ(dual.imageList2->getName(), "Edges");
    EXPECT_EQ(dual.imageList2->title, "Finishes");
    EXPECT_EQ(dual.imageList->getX(), dual.label->getTextWidth() + 20);
    EXPECT_EQ(dual.imageList2->getX(), 300 - 51);
    dual.selectItemByName2("Style_5");
    EXPECT_EQ(dual.imageList2->selectedIndex, 4);
    // Both lists show the same group, so this proves that the selection belongs to each list and
    // is not shared.
    EXPECT_EQ(dual.imageList->selectedIndex, 0);

    SxRgbaPixel colour = SxRgbaPixel::fromArgb(255, 1, 2, 3);
    SxMobileLabelDualImageListColorPicker mobile("a", "A", pack.group, "TitleA", "B", pack.group, "TitleB", "Tint",
                                                 &colour, false, false, {});
    panelRow.addAndMakeVisible(mobile);
    ASSERT_NE(mobile.colorPickerList, nullptr);
    EXPECT_EQ(mobile.colorPickerList->getName(), "TitleB");
    EXPECT_EQ(mobile.colorPickerList->getX(), 300 - 55);
    // Changed behind the picker's back; the chip follows only once update() reads the pixel again.
    colour = SxRgbaPixel::fromArgb(255, 90, 80, 70);
    mobile.update();
    EXPECT_EQ(mobile.colorPickerList->colorPicker->chip->getColor(), colour);

    SxLabelImageListWithColorPickerInImageList withPicker("unused", "Paper", "Tint", &colour, pack.group, "paperList",
                                                          false, false, {});
    EXPECT_EQ(withPicker.imageList->getName(), "paperList");
    withPicker.setShowAlpha(false);
    withPicker.setSelectedIndex(1);
    EXPECT_EQ(withPicker.imageList->selectedIndex, 1);
}

TEST_F(ImageListVariantsTest, CategoryOpenerShowsTheFirstPictureOfTheFirstCategory)
{
    CategoryImageListButton button;
    button.setSize(50, 50);
    // Without categories nothing is built, so openerButton stays null and users of it must check.
    button.setCategories({});
    EXPECT_EQ(button.getNumChildComponents(), 0);
    EXPECT_EQ(button.openerButton, nullptr);

    button.setCategories({{"Brushes", pack.group}, {"Other", "Thumbnail_Missing"}});
    ASSERT_NE(button.openerButton, nullptr);
    EXPECT_EQ(button.getNumChildComponents(), 3);
    EXPECT_EQ(button.openerButton->getBounds(), juce::Rectangle<int>(2, 2, 46, 46));
    // Thumbnails are filled with a single colour, so one pixel is enough to identify the picture.
    EXPECT_EQ(button.openerButton->getNormalImage().getPixelAt(0, 0),
              thumbnail(0).toImage().getPixelAt(0, 0));
    button.openerButton->triggerClick(); // does nothing
    // triggerClick() posts its click, so the loop must run while the button still exists.
    passMessageLoop();

    // A second set replaces the opener; a group without entries leaves it bare.
    button.buildButton({{"None", "Thumbnail_Missing"}});
    // Three children become five: building again adds to the component and does not start from an
    // empty one.
    EXPECT_EQ(button.getNumChildComponents(), 5);
    EXPECT_FALSE(button.openerButton->getNormalImage().isValid());
}
