/*
 * Drives the strip of preset thumbnails through a fixture: preset files are written into the
 * host's folders, the list is shown, and clicks, long presses and timer callbacks are then called
 * directly instead of waiting for real input. A long press leads into edit mode, where delete
 * icons and hearts act on the files and the stored favourites; leaving it lets a new order take
 * effect. Results are read from the callback's log, the stored settings and the list's own
 * members. Picture decoding is the part that is really waited for.
 */
#include <gtest/gtest.h>

#include "image/SxImageRgbaBytes.h"
#include "panels/PresetThumbnailReader.h"
#include "tests/panels/PresetBrowserFixtures.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxScroller.h"

using PresetImageListTest = PresetListFixture;

TEST_F(PresetImageListTest, ShowsFavouritesFirstInFileOrder)
{
    for (auto name : {"c", "a", "b", "p10", "p2"})
        writeFixturePreset(host.presetFolder().getChildFile(juce::String(name) + ".pre"));
    // The text after the last ";" is ignored.
    host.getSettings()->setValue("presetFavString", " c;;a;b ");
    PresetImageList favouriteList(host, "presetImageList", false);
    // The stored text is cut at each ";", the blank around c is trimmed and the empty piece
    // between the two separators is dropped. The names stay in stored order here, c before a.
    EXPECT_EQ(favouriteList.favourites.joinIntoString(","), "c,a");
    favouriteList.setBounds(0, 0, 1200, 113);
    favouriteList.reload();
    // Both groups follow the natural file order, not the order in the setting: the favourites a
    // and c come first, then b, p2 and p10, with 2 sorted before 10 by value.
    EXPECT_EQ(presetFixtureShownOrder(favouriteList).joinIntoString(","), "a,c,b,p2,p10");
    // The thumbnails fill the strip's height less the name labels.
    EXPECT_EQ(favouriteList.thumbnailButtons[0]->getHeight(), 113 - 37);
    EXPECT_EQ(favouriteList.thumbnailButtons[0]->nameLabel->getText(), "a");

    host.getSettings()->setValue("presetFavString", "");
    PresetImageList plainList(host, "presetImageList", false);
    EXPECT_TRUE(plainList.favourites.isEmpty());
}

TEST_F(PresetImageListTest, MarksLayeredPresetsAndBothFilesOfAFavouriteName)
{
    writeFixturePreset(host.presetFolder().getChildFile("Duo.pre"));
    writeFixturePreset(host.presetFolder().getChildFile("Duo.prel"));
    writeFixturePreset(host.layerPresetFolder().getChildFile("Stack.pre"));
    writeFixturePreset(host.presetFolder().getChildFile("Solo.pre"));
    host.getSettings()->setValue("presetFavString", "Duo;");
    PresetImageList favouriteList(host, "presetImageList", false);
    favouriteList.setBounds(0, 0, 1200, 113);
    favouriteList.reload();

    juce::StringArray hearts, badges;
    // An icon's name holds the index of its file in presetFiles, which is how a mark is traced
    // back to a preset. Every preset has a heart icon, so only the alpha tells whether it is a
    // favourite.
    for (int i = 0; i < favouriteList.favouriteIcons.size(); ++i)
        if (favouriteList.favouriteIcons[i]->getAlpha() > 0.0f)
            hearts.add(favouriteList.presetFiles[favouriteList.favouriteIcons[i]->getName().getIntValue()].getFileName());
    for (auto* badge : favouriteList.layeredBadges)
        badges.add(favouriteList.presetFiles[badge->getName().getIntValue()].getFileName());
    // A favourite is stored without its extension, so the single entry Duo marks both files of
    // that name.
    EXPECT_EQ(hearts.joinIntoString(","), "Duo.pre,Duo.prel");
    // There are two ways to earn the badge: Duo.prel by its extension, Stack.pre by lying in the
    // layer preset folder.
    EXPECT_EQ(badges.joinIntoString(","), "Duo.prel,Stack.pre");
    // Outside edit mode the marks take no clicks.
    for (auto* heart : favouriteList.favouriteIcons)
        EXPECT_FALSE(presetFixtureTakesClicks(heart));

    // Without a layer stack the layer presets are not listed.
    host.layered = false;
    favouriteList.categoryName = "";
    favouriteList.reload();
    // Duo.pre, Duo.prel and Solo.pre remain. Only Stack.pre drops out, because the layer folder is
    // no longer read, while the .prel file in the ordinary folder still counts.
    EXPECT_EQ(favouriteList.getAllPresetFiles().size(), 3);
}

TEST_F(PresetImageListTest, LongPressEntersEditModeOnlyWithAnImageAndChoosesNothing)
{
    writeFixturePreset(host.presetFolder().getChildFile("a.pre"));
    writeFixturePreset(host.presetFolder().getChildFile("b.pre"));
    show();
    auto* a = thumbnailNamed("a");

    // The same press is tried without and with an open image, so the image is the only thing that
    // decides whether edit mode starts.
    host.imageOpen = false;
    longPress(a);
    EXPECT_FALSE(list.isEditModeShown());

    host.imageOpen = true;
    longPress(a);
    EXPECT_TRUE(list.isEditModeShown());
    // Edit mode registers exactly one modal entry under the list's own name. It has to go again
    // when edit mode ends, which the last line of this test checks.
    ASSERT_EQ(toolkit.modal.size(), 1u);
    EXPECT_EQ(toolkit.modal[0]->getName(), list.getName());
    // The release swallows the click: the thumbnail is not chosen.
    a->mouseUp(presetFixtureMouse(*a, {10, 10}, {10, 10}));
    list.buttonClicked(a);
    list.mouseUp(presetFixtureMouse(*a, {10, 10}, {10, 10}));
    EXPECT_TRUE(callback.log.isEmpty());
    EXPECT_TRUE(list.isEditModeShown());

    // A drag of more than 8 pixels never becomes a long press.
    list.mouseUp(presetFixtureMouse(*a, {10, 10}, {10, 10}));
    list.mouseDown(presetFixtureMouse(*a, {10, 10}, {10, 10}));
    // The pointer goes from x 10 to x 30, which is 20 pixels and so past the limit of 8. The
    // gesture then counts as used up, and the release that follows is not a click either.
    list.mouseDrag(presetFixtureMouse(*a, {10, 10}, {30, 10}));
    EXPECT_TRUE(list.gestureConsumed);
    list.mouseUp(presetFixtureMouse(*a, {10, 10}, {30, 10}));

    // A click on the strip's background leaves edit mode.
    list.mouseDown(presetFixtureMouse(list, {1100, 50}, {1100, 50}));
    list.mouseUp(presetFixtureMouse(list, {1100, 50}, {1100, 50}));
    EXPECT_FALSE(list.isEditModeShown());
    EXPECT_TRUE(toolkit.modal.empty());
}

TEST_F(PresetImageListTest, ClickChoosesThePresetAndMovesTheFrame)
{
    writeFixturePreset(host.presetFolder().getChildFile("a.pre"));
    writeFixturePreset(host.presetFolder().getChildFile("b.pre"));
    show();
    EXPECT_FALSE(list.isSelectionFrameShown());
    auto* b = thumbnailNamed("b");
    list.buttonClicked(b);
    EXPECT_EQ(callback.log.joinIntoString(","), "chosen b.pre");
    EXPECT_TRUE(list.isSelectionFrameShown());
    // The frame's position and alpha are animated, so the running fades are brought to their end
    // before the final values are compared.
    list.finishFades();
    EXPECT_EQ(list.selectionFrame->getPosition(), b->getPosition());
    EXPECT_EQ(list.selectionFrame->getAlpha(), 1.0f);
    list.hideSelectionFrame();
    EXPECT_FALSE(list.isSelectionFrameShown());

    // Without a callback a click is only shown.
    list.presetCallback = nullptr;
    list.buttonClicked(thumbnailNamed("a"));
    // The one entry is still the earlier choice of b; the click on a added nothing.
    EXPECT_EQ(callback.log.size(), 1);
}

TEST_F(PresetImageListTest, AnEmptyCategoryShowsNothingAndHasNoFrame)
{
    show();
    EXPECT_TRUE(list.thumbnailButtons.isEmpty());
    EXPECT_EQ(list.content, nullptr);
    EXPECT_FALSE(list.isSelectionFrameShown());
    // With no presets there is no content component, so edit mode must refuse to start and
    // resetting the previews must cope with the null content.
    list.toggleEditMode();
    EXPECT_FALSE(list.isEditModeShown());
    list.resetPreviews(true);
    EXPECT_TRUE(toolkit.modal.empty());
}

TEST_F(PresetImageListTest, DeletingRebuildsInEditModeAndTheLastDeletionEndsIt)
{
    writeFixturePreset(host.presetFolder().getChildFile("a.pre"));
    writeFixturePreset(host.presetFolder().getChildFile("b.pre"));
    host.presetFolder().getChildFile("a.jpg").replaceWithText("own picture");
    host.layerPresetFolder().createDirectory();
    // A picture with the same name in the other folder belongs to a different preset. Deletion
    // must look for the picture beside the deleted file, not by name alone.
    host.layerPresetFolder().getChildFile("a.jpg").replaceWithText("another preset's picture");
    show();
    longPress(thumbnailNamed("a"));
    // This is the release that ends the long press, sent so that the click on the delete icon
    // below is a gesture of its own.
    list.mouseUp(presetFixtureMouse(list, {}, {}));

    list.buttonClicked(dynamic_cast<juce::Button*>(iconOf(list.deleteIcons, thumbnailNamed("a"))));
    EXPECT_FALSE(host.presetFolder().getChildFile("a.pre").exists());
    EXPECT_FALSE(host.presetFolder().getChildFile("a.jpg").exists());
    EXPECT_TRUE(host.layerPresetFolder().getChildFile("a.jpg").exists());
    EXPECT_EQ(callback.log.joinIntoString(","), "deleted a.pre");
    ASSERT_EQ(list.thumbnailButtons.size(), 1);
    // The list has been rebuilt for the remaining preset, yet edit mode carries over: the new
    // delete icon takes clicks, and there is still one modal entry instead of a second one on top.
    EXPECT_TRUE(list.isEditModeShown());
    EXPECT_TRUE(presetFixtureTakesClicks(list.deleteIcons[0]));
    EXPECT_EQ(toolkit.modal.size(), 1u);

    // After the rebuild index 0 is the icon of b. Deleting it leaves nothing to edit, so edit mode
    // and its modal entry must both end.
    list.buttonClicked(dynamic_cast<juce::Button*>(list.deleteIcons[0]));
    EXPECT_TRUE(list.thumbnailButtons.isEmpty());
    EXPECT_FALSE(list.isEditModeShown());
    EXPECT_TRUE(toolkit.modal.empty());
}

TEST_F(PresetImageListTest, DeleteAndHeartNeedAnImage)
{
    writeFixturePreset(host.presetFolder().getChildFile("a.pre"));
    show();
    longPress(thumbnailNamed("a"));
    // The image goes away only after edit mode has started, so the icons are there and the refusal
    // has to come from the click handler itself.
    host.imageOpen = false;
    list.buttonClicked(dynamic_cast<juce::Button*>(list.deleteIcons[0]));
    list.buttonClicked(dynamic_cast<juce::Button*>(list.favouriteIcons[0]));
    EXPECT_TRUE(host.presetFolder().getChildFile("a.pre").exists());
    EXPECT_TRUE(list.favourites.isEmpty());
}

TEST_F(PresetImageListTest, AHeartIsStoredAtOnceAndReordersAfterLeavingEditMode)
{
    for (auto name : {"a", "b", "c"})
        writeFixturePreset(host.presetFolder().getChildFile(juce::String(name) + ".pre"));
    show();
    longPress(thumbnailNamed("c"));
    list.mouseUp(presetFixtureMouse(list, {}, {}));
    auto* heart = dynamic_cast<juce::Button*>(iconOf(list.favouriteIcons, thumbnailNamed("c")));
    list.buttonClicked(heart);
    // Written to the file at once, not only to the store in memory.
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile reread(toolkit.settingsFile->getFile(), options);
    // The entry ends with its separator because reading ignores whatever follows the last ";".
    // Stored as a bare "c", the favourite would be lost on the next load.
    EXPECT_EQ(reread.getValue("presetFavString"), "c;");
    // The release of the click on the heart still reaches the list, where a release can end edit
    // mode, so the click sets this flag to have that one release skipped.
    EXPECT_TRUE(list.ignoreNextMouseUp);
    list.mouseUp(presetFixtureMouse(*heart, {}, {}));
    // The new favourite stays in its place while edit mode is on, so the thumbnails do not move
    // under the pointer.
    EXPECT_EQ(presetFixtureShownOrder(list).joinIntoString(","), "a,b,c");

    list.toggleEditMode();
    // Leaving edit mode only starts the timer; the thumbnails move to their new order when it
    // fires. The test fires it by hand.
    EXPECT_TRUE(list.isTimerRunning(PresetImageList::reorderTimer));
    list.timerCallback(PresetImageList::reorderTimer);
    EXPECT_EQ(presetFixtureShownOrder(list).joinIntoString(","), "c,a,b");
    // The favourite keeps its filled heart as a plain mark.
    EXPECT_EQ(iconOf(list.favouriteIcons, thumbnailNamed("c"))->getAlpha(), 1.0f);
    EXPECT_EQ(iconOf(list.favouriteIcons, thumbnailNamed("a"))->getAlpha(), 0.0f);
}

TEST_F(PresetImageListTest, TheRemoveButtonShowsDeleteIconsOnly)
{
    writeFixturePreset(host.presetFolder().getChildFile("a.pre"));
    show();
    list.deleteOnlyMode = true;
    list.toggleEditMode();
    list.finishFades();
    EXPECT_TRUE(list.isEditModeShown());
    EXPECT_EQ(list.deleteIcons[0]->getAlpha(), 1.0f);
    EXPECT_EQ(list.favouriteIcons[0]->getAlpha(), 0.0f);
    EXPECT_FALSE(presetFixtureTakesClicks(list.favouriteIcons[0]));

    list.toggleEditMode();
    // The delete-only setting must not last into the next round of editing: edit mode entered by a
    // long press shows hearts that take clicks again.
    longPress(list.thumbnailButtons[0]);
    list.finishFades();
    EXPECT_EQ(list.favouriteIcons[0]->getAlpha(), 1.0f);
    EXPECT_TRUE(presetFixtureTakesClicks(list.favouriteIcons[0]));
}

TEST_F(PresetImageListTest, LoadsPicturesOffTheMessageThreadAndRenderedPreviewsWin)
{
    writeFixturePreset(host.presetFolder().getChildFile("red.pre"), juce::Colours::red);
    writeFixturePreset(host.presetFolder().getChildFile("green.pre"), juce::Colours::green);
    host.presetFolder().getChildFile("damaged.pre").replaceWithText("VER3 and nothing after it");
    // The cache is one instance for the whole process, so pictures kept from earlier tests could
    // otherwise hide a decode that never ran.
    PresetPictureCache::getInstance().clear();
    show();
    ASSERT_TRUE(list.waitForPictures(10000));
    EXPECT_TRUE(thumbnailNamed("red")->hasPicture());
    EXPECT_TRUE(thumbnailNamed("green")->hasPicture());
    // A damaged file gets a thumbnail without a picture and stays choosable.
    EXPECT_FALSE(thumbnailNamed("damaged")->hasPicture());
    list.buttonClicked(thumbnailNamed("damaged"));
    EXPECT_EQ(callback.log.joinIntoString(","), "chosen damaged.pre");

    // A rendered preview replaces the picture and outlives reloads ...
    SxImageRgbaBytes preview(8, 8);
    preview.fill(SxRgbaPixel::fromArgb(255, 0, 0, 255));
    const auto red = host.presetFolder().getChildFile("red.pre");
    list.setRenderedPreview(red, &preview);
    // The thumbnail is looked up on every call instead of being held, so the check does not depend
    // on a button surviving a reload.
    auto blueAt = [this](const juce::String& name) {
        auto* b = thumbnailNamed(name);
        return b->getPicture().isValid() && b->getPicture().getPixelAt(4, 4).getBlue() == 255 &&
               b->getPicture().getPixelAt(4, 4).getRed() == 0;
    };
    EXPECT_TRUE(blueAt("red"));
    list.reload();
    EXPECT_TRUE(blueAt("red"));
    // Waiting here lets a late decode finish first, so the next check would notice if it had
    // overwritten the preview.
    ASSERT_TRUE(list.waitForPictures(10000));
    EXPECT_TRUE(blueAt("red")); // a decode never replaces it
    // ... until the previews are reset.
    list.resetPreviews(false);
    list.reload();
    ASSERT_TRUE(list.waitForPictures(10000));
    EXPECT_FALSE(blueAt("red"));
    EXPECT_TRUE(thumbnailNamed("red")->hasPicture());
}

TEST_F(PresetImageListTest, OneHoverPanelAtATimeClosedAfterTenSeconds)
{
    writeFixturePreset(host.presetFolder().getChildFile("a.pre"));
    writeFixturePreset(host.presetFolder().getChildFile("b.pre"));
    // Call-outs are placed on the main component, so the list has to be part of it and the count
    // further down searches its children.
    toolkit.mainComponent.addAndMakeVisible(list);
    show();
    auto* a = thumbnailNamed("a");
    auto* b = thumbnailNamed("b");
    a->mouseEnter(presetFixtureMouse(*a, {}, {}));
    ASSERT_NE(list.hoverPreview.getCallOut(), nullptr);
    ASSERT_NE(a->getHoverPanel(), nullptr);
    EXPECT_EQ(a->getHoverPanel()->title->getText(), "a");

    b->mouseEnter(presetFixtureMouse(*b, {}, {}));
    EXPECT_EQ(a->getHoverPanel(), nullptr);
    ASSERT_NE(b->getHoverPanel(), nullptr);
    // The boxes are counted on the parent as well, because a box left behind would not show up
    // through the list's own pointer.
    int callOuts = 0;
    for (auto* child : toolkit.mainComponent.getChildren())
        if (dynamic_cast<SxCallOutBox*>(child) != nullptr)
            ++callOuts;
    EXPECT_EQ(callOuts, 1);

    EXPECT_TRUE(b->isTimerRunning(PresetImageListButton::hoverTimer));
    EXPECT_EQ(b->getTimerInterval(PresetImageListButton::hoverTimer), 10000);
    // Firing the timer by hand stands for the ten seconds passing; both the call-out and the
    // button's hold on its panel must be gone afterwards.
    b->timerCallback(PresetImageListButton::hoverTimer);
    EXPECT_EQ(list.hoverPreview.getCallOut(), nullptr);
    EXPECT_EQ(b->getHoverPanel(), nullptr);
    toolkit.mainComponent.removeChildComponent(&list);
}
