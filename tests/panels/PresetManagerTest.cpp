/*
 * Covers the tab row, the preset panel and the variant whose tabs are folders on disk, with a fake
 * host and a recording callback in place of the application. A tab click goes from the segment
 * controller to the panel, which reports it to the callback at once or when a timer fires; the
 * tests call the timer callbacks themselves. Effects, groups and folders are set up before build,
 * which makes the tabs from them. The second fixture inherits the toolkit, host and callback of
 * the first and adds its own panel beside the inherited one.
 */
#include <gtest/gtest.h>

#include "panels/PresetManagerCategory.h"
#include "tests/panels/PresetBrowserFixtures.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxToolkitClock.h"

namespace
{
// Finds the caption by its component ID among the tile's direct children. The result is null when
// no child has that ID or the child is not a label.
juce::Label* presetTabCaption(juce::Component* tile)
{
    for (auto* child : tile->getChildren())
        if (child->getComponentID() == "SxTiledButtonsLabel")
            return dynamic_cast<juce::Label*>(child);
    return nullptr;
}

// Keeps the reported indices in order, so a test can tell a click that was reported from one that
// was ignored.
struct SegmentLog : public PresetSegmentControllerCallback
{
    void presetSegmentChosen(int index, PresetSegmentController*, juce::Button*) override { chosen.add(index); }
    juce::Array<int> chosen;
};

// Searches direct children only and returns the first match, or null when there is none.
juce::Component* presetChildNamed(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}

// A solid colour makes one pixel enough to tell which image a tile shows. The image is 214 by 56,
// twice the size at which the tile is drawn.
juce::Image presetTabTestImage(juce::Colour c)
{
    juce::Image image(juce::Image::ARGB, 214, 56, true);
    image.clear(image.getBounds(), c);
    return image;
}
} // namespace

TEST(PresetSegmentController, SelectsOneTileAndRestoresTheOther)
{
    PresetSegmentController tabs(true);
    SegmentLog log;
    tabs.segmentCallback = &log;
    tabs.setBounds(0, 0, 600, 28);
    const auto normal = presetTabTestImage(juce::Colours::grey), down = presetTabTestImage(juce::Colours::cyan);
    for (auto caption : {"One", "Two", "Three"})
        tabs.addSegment(normal, normal, down, caption);
    tabs.buildSegments();
    // Half the image width: 214 / 2 = 107.
    EXPECT_EQ(tabs.tileWidth, 107);
    EXPECT_EQ(tabs.getSelectedIndex(), 0);
    // Building selects the first tile without reporting it, so setting up the row does not look
    // like a click.
    EXPECT_TRUE(log.chosen.isEmpty());
    // Centred in the controller; captions are 190 wide whatever the tile.
    EXPECT_EQ(tabs.tileStrip->getX(), (600 - 321) / 2);
    EXPECT_EQ(presetTabCaption(tabs.tiles[1])->getWidth(), 190);

    tabs.buttonClicked(tabs.tiles[0]); // the selected tile: nothing
    EXPECT_TRUE(log.chosen.isEmpty());
    tabs.buttonClicked(tabs.tiles[2]);
    EXPECT_EQ(log.chosen, juce::Array<int>({2}));
    EXPECT_EQ(tabs.getSelectedIndex(), 2);
    EXPECT_EQ(presetTabCaption(tabs.tiles[2])->findColour(juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ(presetTabCaption(tabs.tiles[0])->findColour(juce::Label::textColourId), juce::Colours::black);
    // Selection swaps the image a tile uses as its normal one. The tile that loses it must get its
    // own grey image back, or two tiles would look selected.
    EXPECT_EQ(tabs.tiles[0]->getNormalImage().getPixelAt(5, 5), juce::Colours::grey);
    EXPECT_EQ(tabs.tiles[2]->getNormalImage().getPixelAt(5, 5), juce::Colours::cyan);

    tabs.setEnabled(false);
    tabs.buttonClicked(tabs.tiles[1]);
    EXPECT_EQ(tabs.getSelectedIndex(), 2);
    EXPECT_EQ(log.chosen.size(), 1);
    // The valid indices are 0 to 2. An index outside them leaves the selection alone instead of
    // clearing it.
    tabs.setSelectedIndex(7); // no such tile
    EXPECT_EQ(tabs.getSelectedIndex(), 2);
}

namespace
{
class PresetManagerTest : public testing::Test
{
protected:
    PresetManagerTest()
    {
        toolkit.mainComponent.addAndMakeVisible(panel);
        panel.callback = &callback;
    }
    // The clock is static and outlives the fixture, so it is reset to keep one test from affecting
    // the next.
    ~PresetManagerTest() override { SxToolkitClock::reset(); }

    // The panel starts at y 800, just below a main component 800 high, which is its closed
    // position. Opening it moves it up by its height of 160 to y 640.
    void buildAt(int width)
    {
        toolkit.mainComponent.setSize(width, 800);
        panel.setBounds(0, 800, width, 160);
        panel.build();
    }

    // Turns the layer stack off and gives each effect a folder of its own, so "A" keeps its
    // presets in "APresets". Call it before buildAt, which makes the tabs from this list.
    void useEffects(std::initializer_list<const char*> names)
    {
        host.layered = false;
        for (auto n : names)
            host.effects.add({n, juce::String(n) + "Presets"});
    }

    // The order of these members matters: the host takes the toolkit and the panel takes the host.
    // Being declared last, the panel is destroyed first, while everything it refers to still
    // exists.
    FakeToolkitHost toolkit;
    FakePresetBrowserHost host{toolkit};
    RecordingPresetCallback callback;
    PresetManager panel{host};
};
} // namespace

TEST_F(PresetManagerTest, LayeredProductShowsPresetsOverHiddenTabsThatStillSelect)
{
    host.effects.add({"Oil", "OilPresets"});
    host.effects.add({"oil", "LaterOil"});
    host.effects.add({"Ink", "InkPresets"});
    writeFixturePreset(host.presetFolder().getChildFile("a.pre"));
    buildAt(1280);
    ASSERT_NE(panel.titleLabel, nullptr);
    EXPECT_EQ(panel.titleLabel->getText(), "PRESETS");
    EXPECT_FALSE(panel.scrollerParent->isVisible());
    EXPECT_FALSE(panel.leftArrow->isVisible());
    EXPECT_FALSE(panel.rightArrow->isVisible());
    EXPECT_FALSE(panel.randomizeButton->isVisible());
    EXPECT_EQ(panel.presetList->thumbnailButtons.size(), 1);
    // The arrows go with the panel, beside the hidden row.
    EXPECT_EQ(panel.leftArrow->getParentComponent()->getComponentID(), "mainInsideComponent");

    // Case is ignored, so "OIL" fits both of the first two effects, and the later one wins: index
    // 1 with the folder LaterOil.
    panel.selectCategoryByName("OIL");
    EXPECT_EQ(panel.categoryTabs->getSelectedIndex(), 1);
    EXPECT_EQ(panel.presetList->categoryName, "LaterOil");
    // Selecting by name from code changes the tab and the list but is not reported as a click
    // would be.
    EXPECT_TRUE(callback.log.isEmpty());
    // Folders end in the separator; the layered product keeps presets in the root.
    EXPECT_EQ(panel.getPresetFolder(), host.presetFolder().getFullPathName() + "/");
    EXPECT_EQ(panel.getLayerPresetFolder(), host.layerPresetFolder().getFullPathName() + "/");
    // The show button lives on the main component.
    EXPECT_NE(presetChildNamed(toolkit.mainComponent, "upArrowButton"), nullptr);
}

TEST_F(PresetManagerTest, TabClicksReportAtOnceOrAfterTheirScroll)
{
    useEffects({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"});
    buildAt(600); // 13 tabs of 107 overflow the row
    // Without a layer stack the folder is that of the selected effect, here the first tab, and not
    // the root.
    EXPECT_EQ(panel.getPresetFolder(), host.presetFolder().getChildFile("APresets").getFullPathName() + "/");
    EXPECT_TRUE(panel.scrollerParent->isVisible());
    EXPECT_EQ(panel.tabScroller->getX(), 0);
    auto& tiles = panel.categoryTabs->tiles;

    // A tab that needs a scroll reports 400 ms later; a second click replaces it.
    panel.presetSegmentChosen(8, panel.categoryTabs, tiles[8]);
    EXPECT_TRUE(callback.log.isEmpty());
    EXPECT_EQ(panel.getTimerInterval(PresetManager::tabTimer), 400);
    // The second click comes before the timer has fired and takes over the waiting report. Only
    // tab 9 may reach the log, since reporting tab 8 as well would apply an effect the user has
    // already left.
    panel.presetSegmentChosen(9, panel.categoryTabs, tiles[9]);
    panel.timerCallback(PresetManager::tabTimer);
    EXPECT_EQ(callback.log.joinIntoString(","), "effect 9");

    // A tab already centred reports at once.
    callback.log.clear();
    // This is the scroll position that puts the middle of the tile in the middle of the view. For
    // a tile at x 963 that is 107 wide and a view of 500 it gives 963 + 53.5 - 250 = 766.5, cut to
    // 766.
    const int centre = (int)(tiles[9]->getX() + tiles[9]->getWidth() * 0.5f - panel.tabScroller->getViewWidth() * 0.5f);
    panel.tabScroller->setViewPosition(centre, 0);
    panel.presetSegmentChosen(9, panel.categoryTabs, tiles[9]);
    EXPECT_EQ(callback.log.joinIntoString(","), "effect 9");
    // With no distance left to scroll there is nothing to wait for, so no timer may be left that
    // would report the tab a second time.
    EXPECT_FALSE(panel.isTimerRunning(PresetManager::tabTimer));

    // The arrows follow the visible part of the row.
    EXPECT_TRUE(panel.leftArrow->isVisible());
    // Back at the left end nothing is hidden on that side, so only the right arrow stays.
    panel.tabScroller->setViewPosition(0, 0);
    EXPECT_FALSE(panel.leftArrow->isVisible());
    EXPECT_TRUE(panel.rightArrow->isVisible());

    // While disabled, clicks do nothing.
    callback.log.clear();
    panel.setEnabled(false);
    panel.presetSegmentChosen(0, panel.categoryTabs, tiles[0]);
    EXPECT_TRUE(callback.log.isEmpty());
    // The button was not disabled itself; a JUCE component counts as disabled as soon as one of
    // its parents is.
    EXPECT_FALSE(panel.addButton->isEnabled());
}

// A tab whose report waits for its scroll reports only when the document's
// stack is free: while a render holds it the report waits and asks again.
TEST_F(PresetManagerTest, AScrolledTabWaitsWhileTheDocumentIsBusy)
{
    useEffects({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"});
    buildAt(600);
    auto& tiles = panel.categoryTabs->tiles;
    panel.presetSegmentChosen(8, panel.categoryTabs, tiles[8]);
    ASSERT_TRUE(panel.isTimerRunning(PresetManager::tabTimer));

    callback.busy = true;
    // The timer fires while the callback is busy. The report is neither made nor dropped: the
    // timer keeps running at 400 ms, so tab 8 is tried again later.
    panel.timerCallback(PresetManager::tabTimer);
    EXPECT_TRUE(callback.log.isEmpty());
    EXPECT_TRUE(panel.isTimerRunning(PresetManager::tabTimer));
    EXPECT_EQ(panel.getTimerInterval(PresetManager::tabTimer), 400);

    callback.busy = false;
    panel.timerCallback(PresetManager::tabTimer);
    EXPECT_EQ(callback.log.joinIntoString(","), "effect 8");
}

TEST_F(PresetManagerTest, NarrowTabsAreCentredWithoutArrowsUntilTheParentShrinks)
{
    useEffects({"A", "B"});
    // Two tabs of 107 take 214 pixels, far less than the panel's width, so the row is centred and
    // has nothing to scroll to.
    buildAt(1280);
    EXPECT_GT(panel.tabScroller->getX(), 0);
    EXPECT_FALSE(panel.leftArrow->isVisible());
    EXPECT_FALSE(panel.rightArrow->isVisible());
    // Resizing alone has to lay the row out again, without another build: the scroller now starts
    // at 0 and fills its parent.
    panel.setSize(280, 160);
    EXPECT_EQ(panel.tabScroller->getX(), 0);
    EXPECT_EQ(panel.tabScroller->getWidth(), panel.scrollerParent->getWidth());
}

TEST_F(PresetManagerTest, HidingTwiceClosesOnceAndTheStateIsStoredBothWays)
{
    host.effects.add({"Oil", "OilPresets"});
    buildAt(1280);
    auto* hide = panel.hideButton;
    auto* show = dynamic_cast<juce::Button*>(presetChildNamed(toolkit.mainComponent, "upArrowButton"));
    ASSERT_NE(show, nullptr);

    panel.buttonClicked(show);
    // Firing the timer by hand finishes the opening slide, so the final position and the stored
    // state can be checked at once.
    panel.timerCallback(PresetManager::openTimer);
    EXPECT_EQ(panel.getY(), 800 - 160);
    // The default passed here is the opposite of the expected value, so a setting that was never
    // written fails the check. The check after closing does the same with true.
    EXPECT_TRUE(host.getSettings()->getBoolValue("PresetManagerOpened", false));

    panel.buttonClicked(hide);
    panel.buttonClicked(hide); // while the first close still slides
    // The second click must not start another slide on top of the first. A single animation task
    // with an unchanged target shows that it was ignored.
    EXPECT_EQ(panel.animator.getNumTasks(), 1);
    // The slide aims one pixel past the panel's height, 640 + 161 = 801. The close timer then puts
    // the panel at exactly 800.
    EXPECT_EQ(panel.animator.getComponentDestination(&panel).getY(), 800 - 160 + 161);
    panel.timerCallback(PresetManager::closeTimer);
    EXPECT_EQ(panel.getY(), 800);
    EXPECT_FALSE(host.getSettings()->getBoolValue("PresetManagerOpened", true));
    EXPECT_TRUE(show->isVisible());
}

TEST_F(PresetManagerTest, ButtonsByNameAndChoicesNeedAnImage)
{
    host.effects.add({"Oil", "OilPresets"});
    writeFixturePreset(host.presetFolder().getChildFile("a.pre"));
    buildAt(1280);
    panel.buttonClicked(panel.addButton);
    // Adding a preset goes to the host, which owns the dialog, while randomizing is reported to
    // the callback. That is why the two end up in different logs.
    EXPECT_EQ(host.log.joinIntoString(","), "showSavePresetDialog");
    panel.buttonClicked(panel.randomizeButton);
    panel.buttonClicked(panel.removeButton);
    EXPECT_TRUE(panel.presetList->isEditModeShown());
    // The remove button opens edit mode for deleting only, unlike a long press on a thumbnail,
    // which also offers the hearts.
    EXPECT_TRUE(panel.presetList->deleteOnlyMode);

    panel.presetList->toggleEditMode();
    host.imageOpen = false;
    // Without an open image the choice is dropped, not kept for later, so the log further down
    // holds a.pre once although it is chosen twice.
    panel.presetChosen(host.presetFolder().getChildFile("a.pre"));
    host.imageOpen = true;
    panel.presetChosen(host.presetFolder().getChildFile("a.pre"));
    EXPECT_EQ(callback.log.joinIntoString(","), "randomize,chosen a.pre");

    // closePresetList drops the previews and leaves edit mode.
    panel.buttonClicked(panel.removeButton);
    panel.closePresetList(true);
    EXPECT_FALSE(panel.presetList->isEditModeShown());
}

TEST_F(PresetManagerTest, AppBarSwitchesGroups)
{
    // The groups come from the callback, so they must be there before build decides whether to
    // make the app bar.
    callback.groups = {"Painter", "Sketcher", "Toner"};
    useEffects({"A", "B"});
    buildAt(1280);
    ASSERT_NE(panel.appBar, nullptr);
    EXPECT_EQ(panel.appBar->tiles.size(), 3);
    EXPECT_EQ(panel.appBar->tileWidth, 101);
    // The same method receives the clicks of both rows and tells them apart by the controller
    // passed in: here the app bar, so a category is reported and not an effect.
    panel.presetSegmentChosen(2, panel.appBar, panel.appBar->tiles[2]);
    EXPECT_EQ(callback.log.joinIntoString(","), "category 2 0");
    host.effects.add({"C", "CPresets"});
    panel.selectApp(1);
    EXPECT_EQ(panel.appBar->getSelectedIndex(), 1);
    // Selecting an app makes the tabs again from the host's current effects, so C, added after the
    // first build, now has its tab.
    EXPECT_EQ(panel.categoryTabs->tiles.size(), 3);

    // Plug-in hosts that hide it get none.
    PresetManager plain{host};
    plain.callback = &callback;
    host.effects.clear();
    plain.setBounds(0, 800, 1280, 160);
    EXPECT_TRUE(plain.showsAppBar());
    toolkit.mainComponent.addAndMakeVisible(plain);
    plain.build();
    EXPECT_NE(plain.appBar, nullptr);
}

//==============================================================================
namespace
{
class PresetManagerCategoryTest : public PresetManagerTest
{
protected:
    PresetManagerCategoryTest()
    {
        host.projects = true;
        categories.callback = &callback;
        toolkit.mainComponent.addAndMakeVisible(categories);
    }

    // The Projects category is switched on before build, because build makes the tabs. The panel
    // is placed at y 640, its open position.
    void buildCategories()
    {
        categories.setShowsProjectsCategory(true);
        categories.setBounds(0, 640, 1280, 160);
        categories.build();
    }

    PresetManagerCategory categories{host};
};
} // namespace

TEST_F(PresetManagerCategoryTest, CategoryFoldersSortNaturallyAfterProjects)
{
    for (auto name : {"b", "A10", "a2"})
        host.presetFolder().getChildFile(name).createDirectory();
    buildCategories();
    // Building creates the Projects folder when it does not exist; the test made only the other
    // three.
    EXPECT_TRUE(host.presetFolder().getChildFile("Projects").isDirectory());
    // Projects is put in front and takes no part in the sort, which would otherwise place it last,
    // after b. The rest follow in natural order, 2 before 10 and without regard to case.
    EXPECT_EQ(categories.categoryTabs->captions.joinIntoString(","), "Projects,a2,A10,b");
    EXPECT_EQ(categories.getPresetFolder(), host.presetFolder().getChildFile("Projects").getFullPathName() + "/");

    // Unlike selectCategoryByName, this acts as a click does: it stores the index for the next
    // start and tells the callback, here with 2 for A10.
    categories.selectCategoryByNameAsClicked("A10");
    EXPECT_EQ(categories.categoryTabs->getSelectedIndex(), 2);
    EXPECT_EQ(host.getSettings()->getIntValue("LastPresetCategory", 0), 2);
    EXPECT_EQ(callback.log.joinIntoString(","), "invalidated 2");
    EXPECT_EQ(categories.presetList->categoryName, "A10");
}

TEST_F(PresetManagerCategoryTest, EmptyRootGivesUserPresetsTab)
{
    host.projects = false;
    categories.setBounds(0, 640, 1280, 160);
    categories.build();
    EXPECT_EQ(categories.categoryTabs->captions.joinIntoString(","), "User Presets");
    // The tab is only a stand-by entry for an empty root; showing it must not create a folder on
    // disk.
    EXPECT_FALSE(host.presetFolder().getChildFile("User Presets").exists());
}

TEST_F(PresetManagerCategoryTest, ProjectsOpenAndSaveWithTheReplaceQuestion)
{
    const auto projects = host.presetFolder().getChildFile("Projects");
    projects.createDirectory();
    writeFixturePreset(projects.getChildFile("Garden.dovp"));
    writeFixturePreset(projects.getChildFile("Look.pre"));
    buildCategories();
    // The category lists projects and presets together and shows both without their extensions.
    EXPECT_EQ(presetFixtureShownOrder(*categories.presetList).joinIntoString(","), "Garden,Look");

    categories.presetChosen(projects.getChildFile("Garden.dovp"));
    EXPECT_TRUE(categories.isTimerRunning(PresetManagerCategory::openProjectTimer));
    // Choosing a project only starts this timer. The project is opened when it fires, after the
    // overlay has been put up.
    categories.timerCallback(PresetManagerCategory::openProjectTimer);
    EXPECT_EQ(host.log.joinIntoString(","), "overlay Laoding Project...,openProject Garden.dovp");

    // A blank name saves nothing.
    host.log.clear();
    // The name is trimmed first. Otherwise blanks would pass as a name, and an empty one would
    // give a file called just ".dovp", which is checked below.
    categories.projectNameEntered("   ");
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_FALSE(projects.getChildFile(".dovp").exists());

    // Cancel keeps the file and asks for a name again on timer 512.
    host.answerOk = false;
    categories.projectNameEntered("Garden");
    EXPECT_EQ(host.log.joinIntoString(","), "ask Replace Project?");
    EXPECT_EQ(categories.getTimerInterval(PresetManagerCategory::askAgainTimer), 400);
    // A fresh fixture file serves as the measure: Garden.dovp still has that size, so cancelling
    // did not overwrite it. The extra file is deleted again to leave the folder as it was.
    EXPECT_EQ(projects.getChildFile("Garden.dovp").getSize(), writeFixturePreset(projects.getChildFile("x.pre")).getSize());
    projects.getChildFile("x.pre").deleteFile();

    // OK replaces it; a second save within 100 ms is ignored.
    host.log.clear();
    host.answerOk = true;
    categories.projectNameEntered("Garden");
    categories.buttonClicked(categories.addButton);
    categories.projectNameEntered("Other");
    // The log shows one question and one overlay. Neither the add button nor the second name left
    // an entry, so both were turned away while the first save was pending.
    EXPECT_EQ(host.log.joinIntoString(","), "ask Replace Project?,overlay Saving Project...");
    // The file is written only when this timer fires, so the content is checked after it, and the
    // overlay must come down once the saving is done.
    categories.timerCallback(PresetManagerCategory::saveProjectTimer);
    EXPECT_EQ(projects.getChildFile("Garden.dovp").loadFileAsString(), "project 1");
    EXPECT_EQ(host.log[host.log.size() - 1], "removeOverlay");
    EXPECT_FALSE(projects.getChildFile("Other.dovp").exists());
}

TEST_F(PresetManagerCategoryTest, WithProjectsOffAPresetInProjectsIsApplied)
{
    host.projects = false;
    const auto projects = host.presetFolder().getChildFile("Projects");
    writeFixturePreset(projects.getChildFile("Look.pre"));
    categories.setBounds(0, 640, 1280, 160);
    categories.build();
    // With projects off the folder is an ordinary category: the preset goes straight to the
    // callback, and the add button opens the preset dialog instead of asking for a project name.
    categories.presetChosen(projects.getChildFile("Look.pre"));
    EXPECT_EQ(callback.log.joinIntoString(","), "chosen Look.pre");
    categories.buttonClicked(categories.addButton);
    EXPECT_EQ(host.log.joinIntoString(","), "showSavePresetDialog");
}
