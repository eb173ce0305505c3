// The main component's own interface: the top bar in stand-alone and host
// forms, the places of the side panels, the splitter sizes, enabling while
// dialogs are modal, tooltips, hiding the side panels, the original
// comparison (also during a render) and a layer's controls in the panel.
#include "tests/app/AppComponentFixtures.h"

#include "tests/support/ComponentSearch.h"
#include "app/RenderThread.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxMainTabController.h"

namespace
{
// The top bar's button of that name, or null when the bar does not show it.
juce::Component* topBarButton(juce::Component& component, const juce::String& name)
{
    juce::Component* topBar = component.findChildWithID("topBar");
    return topBar != nullptr ? topBar->findChildWithID(name) : nullptr;
}

// Red of the view's picture at a point.
int shownRed(GenericAppComponent& component, int x, int y)
{
    return component.getDocumentViewComponent()->getImageCache().getPixelAt(x, y).getRed();
}
} // namespace

class MainInterfaceTest : public AppComponentTest
{
  protected:
    std::unique_ptr<TestAppComponent> makeInterface(int hostKind = 0)
    {
        auto component = makeComponent();
        component->setHostKind(hostKind);
        component->buildUserInterface();
        component->setTooltips();
        return component;
    }

    // Runs the start-up step (which slides the side panels in) and waits
    // for the slides.
    static void openSidePanels(TestAppComponent& component)
    {
        component.startupStep();
        settle(component);
    }
    // Waits for the side panels' slides and their layout timers.
    static void settle(GenericAppComponent& component)
    {
        pumpFor(20);
        EXPECT_TRUE(pumpUntil([&component] { return !component.areSidePanelsSliding(); }, 5000));
    }
    static bool presetShown(GenericAppComponent& component)
    {
        return component.findChildWithID("presetControlComponent")->getY() < component.getHeight();
    }
    static bool controlPanelShown(GenericAppComponent& component)
    {
        return component.findChildWithID("effectControlComponent")->getX() < component.getWidth();
    }
};

TEST_F(MainInterfaceTest, TopBarShowsTheButtonsOfTheHostKind)
{
    struct Case
    {
        int hostKind;
        bool getPhotoShown, cropShown;
        int applyCornerRadius; // -1: the round save button
    };
    for (const Case& c : {Case{0, true, true, -1}, Case{2, false, false, 0}, Case{10, false, false, 0},
                          Case{4, false, false, 1}})
    {
        SCOPED_TRACE(c.hostKind);
        auto component = makeInterface(c.hostKind);
        ASSERT_EQ(component->getWidth(), 1024);
        EXPECT_EQ(topBarButton(*component, "getPhotoButton") != nullptr, c.getPhotoShown);
        EXPECT_EQ(topBarButton(*component, "cropButton") != nullptr, c.cropShown);
        auto* save = dynamic_cast<juce::Button*>(topBarButton(*component, "savePhotoButton"));
        ASSERT_NE(save, nullptr);
        auto* apply = dynamic_cast<SxRoundRectangleButton*>(save);
        EXPECT_EQ(apply != nullptr ? apply->cornerRadius : -1, c.applyCornerRadius);
        if (apply != nullptr)
        {
            EXPECT_EQ(apply->text, "Apply to Photo");
            EXPECT_EQ(apply->getBounds(), juce::Rectangle<int>(15, 5, 130, 24));
        }
        else
            EXPECT_EQ(save->getX(), 82);

        // The centre buttons sit 60 pixels apart from the crop button's place.
        const std::pair<const char*, int> centre[] = {{"zoomInButton", 367}, {"undoButton", 427},
                                                      {"redoButton", 487},   {"zoomOutButton", 547},
                                                      {"originalButton", 607}};
        for (const auto& [name, left] : centre)
            EXPECT_EQ(topBarButton(*component, name)->getX(), left) << name;
        if (c.cropShown)
        {
            EXPECT_EQ(topBarButton(*component, "cropButton")->getX(), 307);
        }
        EXPECT_FALSE(topBarButton(*component, "newsButton")->isVisible());
        EXPECT_EQ(topBarButton(*component, "randomizeButton")->getX(), 1024 - 68);
    }
}

TEST_F(MainInterfaceTest, PlacesOfThePanelsAndTheView)
{
    auto component = makeInterface();
    juce::Component* preset = component->findChildWithID("presetControlComponent");
    juce::Component* panel = component->findChildWithID("effectControlComponent");
    ASSERT_NE(preset, nullptr);
    ASSERT_NE(panel, nullptr);
    // One effect group: 140 high, below the bottom edge until it slides in;
    // the control panel beyond the right edge.
    EXPECT_EQ(preset->getBounds(), juce::Rectangle<int>(0, 768, 1024, 140));
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(1024, 33, 256, 768 - 33));
    EXPECT_NE(panel->findChildWithID("layerContainer"), nullptr);
    EXPECT_FALSE(findDescendantNamed(*component, "randomizeEffectButton")->isVisible());

    openSidePanels(*component);
    EXPECT_EQ(preset->getBounds(), juce::Rectangle<int>(0, 768 - 140, 1024, 140));
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(1024 - 256, 33, 256, 768 - 140 - 33));
    // The view fills what the bars and panels leave, one pixel under both.
    EXPECT_EQ(component->getDocumentViewComponent()->getBounds(),
              juce::Rectangle<int>(0, 63, 1024 - 256 + 1, 768 - 140 - 63 + 1));
    // The tool bar ends at the panel, its row holds the pan tool.
    EXPECT_EQ(component->findChildWithID("subToolBarComp")->getRight(), 1024 - 256);
    EXPECT_TRUE(component->getToolStrip()->isParentOf(component->getPanTool()));

    // Closed again by its arrow: the layout follows the window.
    component->controlChanged(findDescendantNamed(*component, "arrowRightButton"));
    settle(*component);
    EXPECT_EQ(panel->getX(), 1024);
    component->setSize(1200, 800);
    EXPECT_EQ(panel->getX(), 1200);
    EXPECT_EQ(preset->getBounds(), juce::Rectangle<int>(0, 800 - 140, 1200, 140));
    EXPECT_FALSE(component->getSettings()->getBoolValue("effectControlComponentOpened", true));
}

TEST_F(MainInterfaceTest, StoredSplitterSizeSharesThePanel)
{
    auto component = makeComponent();
    component->getSettings()->setValue("layerSplitterBarSize", -0.4);
    component->buildUserInterface();
    openSidePanels(*component);
    juce::Component* panel = component->findChildWithID("effectControlComponent");
    juce::Component* layers = panel->findChildWithID("layerContainer");
    const double share = (double)layers->getHeight() / panel->getHeight();
    // The 8-pixel bar takes its share of the rounding.
    EXPECT_NEAR(share, 0.4, 0.015);
    EXPECT_EQ(findDescendantNamed(*panel, "splitterBar")->getY(), layers->getBottom());

    // A relayout keeps the sizes for the next start.
    component->resized();
    EXPECT_NEAR(component->getSettings()->getDoubleValue("layerSplitterBarSize", 0.0), -share, 1e-9);
    EXPECT_LT(component->getSettings()->getDoubleValue("controlSplitterBarSize", 0.0), -0.55);
}

TEST_F(MainInterfaceTest, NestedModalDialogsKeepTheControlsOffUntilTheLast)
{
    const ScratchFolder scratch;
    auto component = makeInterface();
    juce::Component* undo = topBarButton(*component, "undoButton");
    juce::Component* save = topBarButton(*component, "savePhotoButton");
    juce::Component* getPhoto = topBarButton(*component, "getPhotoButton");
    // Before an image only the get-photo button works.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(getPhoto->isEnabled());
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 300, 200)));
    EXPECT_TRUE(save->isEnabled());
    // A fresh photo has nothing to undo.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(topBarButton(*component, "cropButton")->isEnabled());

    juce::Component first, second;
    component->addAndMakeVisible(first);
    component->addAndMakeVisible(second);
    component->showModal(&first, true);
    component->showModal(&second, false);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(component->getToolStrip()->isEnabled());
    EXPECT_TRUE(getPhoto->isEnabled());

    component->endModal(&second);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(component->areControlsEnabled());
    EXPECT_FALSE(component->getBeepOnClickOutsideModal());

    component->endModal(&first);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(component->areControlsEnabled());
    EXPECT_TRUE(component->getBeepOnClickOutsideModal());
}

TEST_F(MainInterfaceTest, TooltipsFollowTheSetting)
{
    for (const bool shown : {true, false})
    {
        auto component = makeComponent();
        component->getSettings()->setValue("showToolTips", shown);
        component->buildUserInterface();
        component->setTooltips();
        EXPECT_EQ(component->hasTooltipWindow(), shown);
        EXPECT_EQ(dynamic_cast<juce::Button*>(topBarButton(*component, "zoomInButton"))->getTooltip(),
                  "Zoom in to examine small details : keyboard (+)");
    }
}

TEST_F(MainInterfaceTest, HidePanelsTogglesBothOrClosesTheShownOnes)
{
    auto component = makeInterface();
    openSidePanels(*component);
    ASSERT_TRUE(presetShown(*component));
    ASSERT_TRUE(controlPanelShown(*component));

    // Both shown: both out. Both hidden: both in.
    component->toggleSidePanels();
    settle(*component);
    EXPECT_FALSE(presetShown(*component));
    EXPECT_FALSE(controlPanelShown(*component));
    EXPECT_FALSE(component->getSettings()->getBoolValue("PresetManagerOpened", true));
    component->toggleSidePanels();
    settle(*component);
    EXPECT_TRUE(presetShown(*component));
    EXPECT_TRUE(controlPanelShown(*component));

    // Only the control panel shown: only it goes.
    component->toggleSidePanels();
    settle(*component);
    component->controlChanged(findDescendantNamed(*component, "leftArrowButton"));
    settle(*component);
    ASSERT_FALSE(presetShown(*component));
    ASSERT_TRUE(controlPanelShown(*component));
    component->toggleSidePanels();
    settle(*component);
    EXPECT_FALSE(presetShown(*component));
    EXPECT_FALSE(controlPanelShown(*component));

    // The Tab key is the Hide Panels command's: its key events alone move nothing.
    const ScratchFolder scratch;
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 300, 200)));
    component->keyPressed(juce::KeyPress(juce::KeyPress::tabKey));
    component->keyStateChanged(true);
    component->keyStateChanged(false);
    pumpFor(300);
    EXPECT_FALSE(presetShown(*component));
    EXPECT_FALSE(controlPanelShown(*component));

    // A second arrow click during the slide is ignored.
    component->controlChanged(findDescendantNamed(*component, "leftArrowButton"));
    component->controlChanged(findDescendantNamed(*component, "arrowRightButton"));
    settle(*component);
    EXPECT_TRUE(controlPanelShown(*component));
}

TEST_F(MainInterfaceTest, OriginalShowsTheWorkingImageAndThePaintingAgain)
{
    const ScratchFolder scratch;
    auto component = makeInterface();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 300, 200)));
    const int photoRed = component->getDocument()->getWorkingImage()->getPixel(20, 10).red;
    // The holding effect inverts the photo.
    ASSERT_EQ(shownRed(*component, 20, 10), 255 - photoRed);

    component->showOriginal(true);
    EXPECT_TRUE(component->isShowingOriginal());
    EXPECT_EQ(shownRed(*component, 20, 10), photoRed);
    component->showOriginal(false);
    EXPECT_FALSE(component->isShowingOriginal());
    EXPECT_EQ(shownRed(*component, 20, 10), 255 - photoRed);
}

TEST_F(MainInterfaceTest, OriginalReleasedDuringARenderWaitsForItsResult)
{
    const ScratchFolder scratch;
    auto component = makeInterface();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 300, 200)));
    const int photoRed = component->getDocument()->getWorkingImage()->getPixel(20, 10).red;

    HoldingEffect::Shared& shared = HoldingEffect::shared();
    ASSERT_TRUE(startHeldRender(*component));

    component->showOriginal(true);
    component->showOriginal(false);
    // Nothing rendered on the message thread; the view keeps the photo.
    EXPECT_EQ(shared.messageThreadRenders.load(), 0);
    EXPECT_FALSE(component->isShowingOriginal());
    EXPECT_EQ(shownRed(*component, 20, 10), photoRed);

    shared.hold = false;
    shared.released.signal();
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    EXPECT_EQ(shared.workerRenders.load(), 1);
    EXPECT_EQ(shared.messageThreadRenders.load(), 0);
    EXPECT_EQ(shownRed(*component, 20, 10), 255 - photoRed);
}

TEST_F(MainInterfaceTest, ShownEffectFillsTheControlPanel)
{
    const ScratchFolder scratch;
    auto component = makeInterface();
    auto* title = dynamic_cast<juce::Label*>(findDescendantNamed(*component, "effectTitleLabel"));
    auto* pages = dynamic_cast<SxMainTabController*>(findDescendantNamed(*component, "effectTabController"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(title->getText(), "ADJUST");

    // A new photo shows its selected layer's controls.
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 300, 200)));
    EXPECT_EQ(title->getText(), "ADJUST : Holding");
    EXPECT_EQ(pages->getNumPages(), 1);

    LayerManager& manager = component->getDocument()->getLayerManager();
    const int layersBefore = manager.getNumLayers();
    component->showEffect(0, false);
    ASSERT_EQ(manager.getNumLayers(), layersBefore + 1);
    Layer* shown = manager.getSelectedLayer();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(title->getText(), "ADJUST : Holding");
    const std::vector<SxMainTabComponent*> layerPages = shown->getTabPages();
    ASSERT_EQ(pages->getNumPages(), (int)layerPages.size());
    for (int i = 0; i < pages->getNumPages(); ++i)
    {
        EXPECT_EQ(pages->getPage(i)->getName(), layerPages[(size_t)i]->getName());
        EXPECT_TRUE(pages->isParentOf(pages->getPage(i)));
    }
    // The previous layer's pages are gone from the panel.
    EXPECT_TRUE(manager.getLayer(layersBefore - 1)->getTabPages().empty());

    // Select All: every layer over the photo, and no layer's controls.
    component->selectAll();
    EXPECT_EQ((int)manager.getSelectedLayers().size(), manager.getNumLayers() - 1);
    EXPECT_EQ(pages->getNumPages(), 0);
    EXPECT_EQ(title->getText(), "ADJUST");
}
