// The product's window as a user reaches it: the selected layer's page and
// tools in the control panel (Alla Prima's and the canvas layer's), and the
// top bar's, the preferences' and the Hide Panels command's way to the view,
// the crop panel and the side panels.
#include "tests/app/AppComponentFixtures.h"

#include "tests/support/ComponentSearch.h"
#include "app/AppStartup.h"
#include "app/VelumbraAppComponent.h"
#include "tools/CropController.h"
#include "tools/SxTool.h"

namespace
{
juce::StringArray toolNames(GenericAppComponent& component)
{
    juce::StringArray names;
    for (SxTool* tool : component.getToolsOfSelectedLayer())
        names.add(tool->getName());
    return names;
}

bool controlPanelShown(GenericAppComponent& component)
{
    return component.findChildWithID("effectControlComponent")->getX() < component.getWidth();
}
} // namespace

TEST_F(AppComponentTest, TheProductsWindowShowsEachLayersControlsAndItsButtonsReachTheirTargets)
{
    const ScopedAppStartup startup;
    const ScratchFolder scratch;
    auto component = std::make_unique<VelumbraAppComponent>();
    component->setSize(1280, 800);
    component->initialiseComponent();
    component->buildUserInterface();
    component->setTooltips();
    ASSERT_TRUE(component->openImage(writePhoto(scratch, "photo.png", 300, 200), false));
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }, 120000));
    ASSERT_TRUE(component->areControlsEnabled());

    auto* title = dynamic_cast<juce::Label*>(findDescendantNamed(*component, "effectTitleLabel"));
    juce::Component* pages = findDescendantNamed(*component, "effectTabController");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(pages, nullptr);

    // A new photo selects Alla Prima: its Adjust page and brush tools.
    LayerManager& manager = component->getDocument()->getLayerManager();
    Layer* allaPrima = manager.getSelectedLayer();
    ASSERT_NE(allaPrima, nullptr);
    EXPECT_EQ(title->getText(), "ADJUST : " + allaPrima->getTypeName());
    EXPECT_NE(findDescendantNamed(*pages, "layerOpacitySlider"), nullptr);
    EXPECT_NE(findDescendantNamed(*pages, "brushStyleImageList"), nullptr);
    EXPECT_TRUE(toolNames(*component).contains("brushOnTool"));
    EXPECT_TRUE(toolNames(*component).contains("brushOffTool"));

    // The canvas layer's page and its placement tool take their place.
    Layer* canvas = manager.getLayer(1);
    ASSERT_TRUE(canvas->isCanvasLayer());
    manager.selectLayer(canvas, true);
    component->showLayerControls(canvas);
    EXPECT_EQ(title->getText(), "ADJUST : " + canvas->getTypeName());
    EXPECT_NE(findDescendantNamed(*pages, "canvasStyleSegment"), nullptr);
    EXPECT_EQ(findDescendantNamed(*pages, "layerOpacitySlider"), nullptr);
    EXPECT_EQ(toolNames(*component), juce::StringArray("placementTool"));

    // The top bar's zoom button zooms the view.
    GenericAppDocument& view = *component->getDocumentViewComponent();
    const float zoomBefore = view.getZoom();
    auto* zoomIn = dynamic_cast<juce::Button*>(component->findChildWithID("topBar")->findChildWithID("zoomInButton"));
    ASSERT_NE(zoomIn, nullptr);
    zoomIn->triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return view.getZoom() != zoomBefore; }, 2000));
    EXPECT_EQ(view.getZoom(), GenericAppDocument::zoomInStep(zoomBefore));

    // The crop button opens the crop panel; Escape closes it again.
    component->controlChanged(component->findChildWithID("topBar")->findChildWithID("cropButton"));
    ASSERT_NE(component->getCropPanel(), nullptr);
    EXPECT_FALSE(component->areControlsEnabled());
    component->getCropPanel()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(pumpUntil([&] { return component->getCropPanel() == nullptr; }, 2000));
    pumpFor(20);
    EXPECT_TRUE(component->areControlsEnabled());

    // The preferences' Done button slides them away and gives the controls back.
    component->showPreferences();
    juce::Component* preferences = findDescendantNamed(*component, "preferenceDialog");
    ASSERT_NE(preferences, nullptr);
    EXPECT_FALSE(component->areControlsEnabled());
    pumpFor(400);
    component->controlChanged(findDescendantNamed(*preferences, "savePreferenceDoneButton"));
    ASSERT_TRUE(pumpUntil([&] { return findDescendantNamed(*component, "preferenceDialog") == nullptr; }, 2000));
    EXPECT_TRUE(component->areControlsEnabled());

    // The Hide Panels command slides the open control panel out.
    component->controlChanged(findDescendantNamed(*component, "leftArrowButton"));
    ASSERT_TRUE(pumpUntil([&] { return !component->areSidePanelsSliding(); }, 5000));
    ASSERT_TRUE(controlPanelShown(*component));
    component->getCommandManager().invokeDirectly(GenericAppComponent::hidePanelsCommand, false);
    pumpFor(20);
    ASSERT_TRUE(pumpUntil([&] { return !component->areSidePanelsSliding(); }, 5000));
    EXPECT_FALSE(controlPanelShown(*component));

    component->shutdownComponent();
}
