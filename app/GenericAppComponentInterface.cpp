// The main component's own interface: top bar, tool bar, control panel and
// the places the preset browser and the layers panel fill.
#include "app/GenericAppComponent.h"

#include <cmath>

#include "app/AboutFeature.h"
#include "app/OnlineFeature.h"
#include "app/GenericAppComponentStretchableLayoutResizerBar.h"
#include "app/GenericAppDocument.h"
#include "app/SidePanelBounds.h"
#include "panels/LayerController.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "panels/PresetManager.h"
#include "tools/SxPanTool.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxMainTabController.h"
#include "widgets/SxTabSegmentController.h"

namespace
{
SxRgbaPixel opaque(juce::uint8 red, juce::uint8 green, juce::uint8 blue)
{
    return SxRgbaPixel::fromArgb(255, red, green, blue);
}

// Name and component ID get the same word because the bounds strings refer to parts by such words,
// as in topBar.width or effectControlComponent.left. Changing an id here means changing the
// strings that use it. The caller gets a bare new object and has to place it in the component
// tree.
SxColorComponent* makeColourPlace(const juce::String& id, SxRgbaPixel colour)
{
    auto* place = new SxColorComponent();
    place->setName(id);
    place->setComponentID(id);
    place->setColor(colour);
    return place;
}

// The same picture in all three states, rescaled with the button.
void setSingleImage(SxImageButton& button, const juce::Image& image)
{
    button.setImages(false, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {});
}

// The centre buttons of the top bar with the tool bar: 60 pixels apart
// around the middle.
juce::String centreButtonBounds(int offset)
{
    // A larger offset lies further left. In a window 1024 wide the left edge is 512 - 25 - offset
    // + 140: offset 140 gives 487, a button centred on 512, while 200 gives 427 and 80 gives 547.
    // The offsets in use run from 320 for crop down to 20 for the original.
    return "(parent.width / 2 - 25) - " + juce::String(offset) + " + 140, 1, left + 50, top + 30";
}

// A top-bar button acts on a click and keeps no keyboard focus: the keys stay
// with the document view (a focused button would take Return and lose the
// focus when it is disabled).
void leaveKeyboardAlone(juce::Component& button)
{
    button.setWantsKeyboardFocus(false);
    button.setMouseClickGrabsKeyboardFocus(false);
}

// The round buttons draw no disabled look of their own: a disabled control
// is dimmed.
void setControlEnabled(juce::Component* control, bool enabled)
{
    if (control == nullptr)
        return;
    control->setEnabled(enabled);
    if (dynamic_cast<juce::Button*>(control) != nullptr)
        control->setAlpha(enabled ? 1.0f : 0.35f);
}
} // namespace

//==== Building ===========================================================================================

void GenericAppComponent::buildUserInterface()
{
    // Runs once: a set topBar marks the interface as built, and setTooltips, toggleSidePanels and
    // restoreSidePanels use the same test to do nothing before that.
    if (topBar != nullptr)
        return;
    // The relative bounds below are worked out against this size, so it comes before the parts are
    // added.
    setSize(1024, 768);
    if (settingsStore != nullptr)
    {
        settingsStore->setValue("freshProject", true);
        settingsStore->saveIfNeeded();
    }
    if (settingsStore == nullptr || settingsStore->getBoolValue("showToolTips", true))
        showTooltips();
    else
        hideTooltips();

    // The order of the builders matters: the parts made further down are put behind topBar and use
    // its height, and the bounds of the tool strip and the view refer to effectControlComponent
    // and to the preset browser's place.
    buildTopBar();

    // The preset browser's place starts below the bottom edge; the start-up
    // step slides it in.
    buildPresetBrowser();

    buildControlPanel();

    // Arrow buttons: the right one at the open panel's left edge (hidden
    // while the panel is closed), the left one at the window's right edge.
    auto* rightArrow = new SxImageButton("arrowRightButton");
    setSingleImage(*rightArrow, sxInterfaceImage("ui_arrow-right"));
    addAndMakeVisible(rightArrow);
    sxSetBounds(*rightArrow, SidePanelBounds::arrowRight);
    rightArrow->setAlpha(0.0f);
    rightArrow->setEnabled(false);
    rightArrow->setTooltip("Click to hide the Adjust Tab.");
    rightArrow->addListener(this);
    arrowRightButton = rightArrow;

    auto* leftArrow = new SxImageButton("leftArrowButton");
    setSingleImage(*leftArrow, sxInterfaceImage("ui_arrow-left"));
    addAndMakeVisible(leftArrow);
    sxSetBounds(*leftArrow, SidePanelBounds::leftArrow);
    leftArrow->setAlpha(1.0f);
    leftArrow->setEnabled(true);
    leftArrow->setTooltip("Click to show the Adjust Tab.");
    leftArrow->addListener(this);
    leftArrowButton = leftArrow;
    presetPanel->toFront(false);

    // Tool bar: the strip under the top bar and, in it, the tool row.
    subToolBarComp = makeColourPlace("subToolBarComp", opaque(77, 77, 77));
    addChildComponent(subToolBarComp);
    subToolBarComp->toBehind(topBar);
    sxSetBounds(*subToolBarComp, "0, 0, effectControlComponent.left, top+30");
    subToolInsideControlComponent = new juce::Component("subToolInsideControlComponent");
    subToolInsideControlComponent->setComponentID("subToolInsideControlComponent");
    addChildComponent(subToolInsideControlComponent);
    subToolInsideControlComponent->toBehind(topBar);
    // With the height of 33 set in buildTopBar, the strip and the tool row end up from y 33 to 63,
    // directly below the bar.
    const juce::String barHeight(topBar->getHeight());
    sxSetBounds(*subToolInsideControlComponent,
                "0, 1+" + barHeight + ", " + SidePanelBounds::toolRowRight + ", top+29");
    sxSetBounds(*subToolBarComp, "0, " + barHeight + ", effectControlComponent.left, top+30");
    subToolBarComp->setVisible(true);
    subToolInsideControlComponent->setVisible(true);
    sxSetBounds(*subToolInsideControlComponent,
                "50, " + barHeight + ", " + juce::String(SidePanelBounds::toolRowRight) + ", top+30");
    if (toolStrip != nullptr)
    {
        subToolInsideControlComponent->addAndMakeVisible(*toolStrip);
        sxSetBounds(*toolStrip, "4, 0, left + parent.width, top + parent.height");
    }

    // The terms with left and top cancel out: the view ends one pixel past the left edge of
    // effectControlComponent and one past the top of presetControlComponent. With the strip at 33
    // to 63 it starts at y 63.
    if (documentView != nullptr)
        sxSetBounds(*documentView, "0, subToolBarComp.height + subToolBarComp.top, left + effectControlComponent.left "
                                   "- left + 1, top + presetControlComponent.top - top + 1");
    topBarShadow->toFront(false);

    // Places of the notices and the news, filled by the online services.
    noticeController = new juce::Component("noticeController");
    addChildComponent(noticeController);
    sxSetBounds(*noticeController, "0, 0, 0, 0");
    newsController = new juce::Component("newsController");
    addChildComponent(newsController);
    sxSetBounds(*newsController, "0, 0, 0, 0");

    // The pan tool is shown in the tool row; the canvas pans by dragging
    // until an effect's tool is chosen.
    if (panTool != nullptr)
    {
        panTool->setTooltip("Use this to move the image within the app.");
        setActiveTool(panTool.get());
    }
    if (toolStrip != nullptr)
        toolStrip->rebuildToolRow(true, true);

    // Replaces the half-and-half placing from buildControlPanel with the splitter's sizes; without
    // a layer stack it returns at once and the halves stay.
    layOutControlPanel(false);
    // There is nothing to edit yet, so the editing controls start disabled. This runs after the
    // builders, when the buttons exist and can be reached.
    disableControls();

    if (isShowing())
    {
        grabKeyboardFocus();
        if (documentView != nullptr)
            documentView->grabKeyboardFocus();
    }
    startTimer(focusViewTimer, 600);
}

void GenericAppComponent::buildTopBar()
{
    topBar = makeColourPlace("topBar", opaque(65, 65, 65));
    addAndMakeVisible(topBar);
    sxSetBounds(*topBar, "0, 0, left+parent.width, top+33");

    auto* shadow = new juce::ImageComponent("topBarShadow");
    shadow->setComponentID("topBarShadow");
    shadow->setImage(sxInterfaceImage("bar_top-shadow"), juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible(shadow);
    shadow->toBehind(topBar);
    sxSetBounds(*shadow, "0, " + juce::String(topBar->getHeight()) + ", topBar.width, top+8");
    shadow->setEnabled(false);
    // It lies over the tool row: clicks go through to the tools.
    shadow->setInterceptsMouseClicks(false, false);
    topBarShadow = shadow;

    const bool standAloneLike = isHost(0) || isHost(5) || isHost(6);
    // A round button: placed in the top bar when shown, else kept here so
    // that enabling and disabling still reach it.
    auto roundButton = [this](const juce::String& name, const juce::String& icon, const juce::String& tooltip,
                              const juce::String& bounds, bool shown) {
        auto* button = new SxMainMenuButton(name, sxInterfaceImage(icon), tooltip);
        button->setComponentID(name);
        button->setTooltip(tooltip);
        leaveKeyboardAlone(*button);
        if (!shown)
        {
            unplacedButtons.emplace_back(button);
            return (SxMainMenuButton*)button;
        }
        topBar->addAndMakeVisible(button);
        sxSetBounds(*button, bounds);
        button->addListener(this);
        return button;
    };

    getPhotoButton = roundButton("getPhotoButton", "tool_get-photo", "Load a photo from your hard drive. ",
                                 "16, 1, left + 50, top + 30", standAloneLike);

    if (!isHost(1))
        savePhotoButton = roundButton("savePhotoButton", "tool_save", "Save your image to your hard drive.",
                                      "82, 1, left + 50, top + 30", true);
    else
    {
        // isHost(1) holds in this branch and yet other kinds are asked for, so isHost has to be
        // able to say yes to more than one number for the same host. The first match in the chain
        // below sets the wording; with no match the general one stays.
        const bool squareCorners = isHost(2) || isHost(9) || isHost(10);
        juce::String tooltip = "Apply your image back to Host.";
        if (isHost(4))
            tooltip = "Apply your image back to Lightroom.";
        else if (isHost(3))
            tooltip = "Apply your image back to Aperture.";
        else if (isHost(8))
            tooltip = "Apply your image back to Photos.";
        auto* apply = new SxRoundRectangleButton("savePhotoButton", "Apply to Photo", {}, squareCorners ? 0 : 1,
                                                 opaque(79, 195, 212), opaque(129, 129, 129), opaque(39, 39, 39),
                                                 opaque(49, 49, 49));
        apply->setComponentID("savePhotoButton");
        apply->setTooltip(tooltip);
        leaveKeyboardAlone(*apply);
        topBar->addAndMakeVisible(apply);
        sxSetBounds(*apply, "15, 5, left + 130, top + 24");
        apply->addListener(this);
        // Both variants end in the same member and share the name savePhotoButton, so the enabling
        // code and setTooltips need not tell them apart.
        savePhotoButton = apply;
    }

    cropButton = roundButton("cropButton", "tool_crop", "Cut off unwanted areas around the image.",
                             centreButtonBounds(320), standAloneLike && hasCropButton());
    setControlEnabled(cropButton, false);
    undoButton = roundButton("undoButton", "tool_undo", "Undo the last edit", centreButtonBounds(200), true);
    zoomInButton =
        roundButton("zoomInButton", "tool_zoom-in", "Zoom in to examine small details.", centreButtonBounds(260), true);
    zoomOutButton = roundButton("zoomOutButton", "tool_zoom-out",
                                "Zoom Out to view a larger proportion of your image.", centreButtonBounds(80), true);
    redoButton =
        roundButton("redoButton", "tool_redo", "Redo the last edit that was undone.", centreButtonBounds(140), true);
    // The zoom buttons report to the view.
    if (documentView != nullptr)
        for (juce::Button* zoom : {zoomInButton, zoomOutButton})
        {
            // roundButton registered this component; the view takes its place. Without a view the
            // component stays registered, and controlChanged has no branch for the zoom names.
            zoom->removeListener(this);
            zoom->addListener(documentView);
        }

    auto* original =
        roundButton("originalButton", "tool_original", "Hold down to view the original image for a quick comparison.",
                    centreButtonBounds(20), hasOriginalButton());
    // Held down: it reports its press and its release itself.
    original->reportsPress = true;
    // roundButton registered this component for finished clicks, which would come on top of the
    // press and release the button reports itself.
    original->removeListener(this);
    originalButton = original;

    infoButton = roundButton("infoButton", "tool_info",
                             "Opens the Info Page for this product. Internet connection required to view Info Page "
                             "using web browser.",
                             "parent.width - 180, 1, left + 50, top + 30", true);
    productsButton = roundButton("productsButton", "tool_products", "Takes you to our website.",
                                 "parent.width - 126, 1, left + 50, top + 30", true);

    newsButton = new SxNotifyButton("newsButton", sxInterfaceImage("tool_news"), "Shows the Latest News.");
    newsButton->setComponentID("newsButton");
    newsButton->setTooltip("Shows the Latest News.");
    leaveKeyboardAlone(*newsButton);
    topBar->addChildComponent(newsButton);
    sxSetBounds(*newsButton, "parent.width - 234, 1, left + 50, top + 30");
    newsButton->addListener(this);

    randomizeButton = roundButton("randomizeButton", "tool_randomize",
                                  "Randomizes the Styles. This feature creates thousands of variations by switching "
                                  "'Styles' and adjusting their settings.",
                                  "parent.width - 68, 1, left + 50, top + 30", true);
    if (usesLayerStack() && !allowsRandomizeWithLayers())
        randomizeButton->setVisible(false);
}

void GenericAppComponent::buildControlPanel()
{
    effectControlComponent = makeColourPlace("effectControlComponent", opaque(52, 52, 52));
    addAndMakeVisible(effectControlComponent);
    sxSetBounds(*effectControlComponent, SidePanelBounds::closed);
    auto* titleStrip = makeColourPlace("effectTitleStrip", opaque(77, 77, 77));
    effectControlComponent->addAndMakeVisible(titleStrip);
    sxSetBounds(*titleStrip, "0,0,parent.width, 30");

    // componentMovedOrResized lays the parts out again on a resize. Such a call may already come
    // while the parts are still being made; layOutControlPanel then finds a null member and
    // returns.
    effectControlComponent->addComponentListener(this);

    // The layers panel's place.
    juce::Component* layers =
        usesLayerStack() ? (juce::Component*)buildLayerPanel() : makeColourPlace("layerContainer", opaque(52, 52, 52));
    effectControlComponent->addAndMakeVisible(layers);
    // The layers, the bar and the controls meet around the middle: in a panel 700 high the layers
    // take 0 to 346, the bar 346 to 354 and the controls 354 to 700. This placing stays in force
    // when there is no layer stack.
    sxSetBounds(*layers, "0, 0, parent.width, parent.height/2 - 4");
    layerContainer = layers;
    updateLayerPanel(false);

    // Carries the same name and ID as the panel that holds it, so reach it through the member and
    // not by name.
    effectControlArea = new SxComponent("effectControlComponent");
    effectControlArea->setComponentID("effectControlComponent");
    effectControlComponent->addAndMakeVisible(effectControlArea);
    sxSetBounds(*effectControlArea, "0, parent.height/2 + 4, left + parent.width, parent.height");

    auto* titleBar = makeColourPlace("effectTabSegmentTitleBar", opaque(77, 77, 77));
    effectControlArea->addAndMakeVisible(titleBar);
    sxSetBounds(*titleBar, "0,0,parent.width,30");

    effectTabBar = new SxTabSegmentController();
    effectTabBar->setName("effectTabSegmentController");
    effectTabBar->highlightColour = SxRgbaPixel::fromArgb(0, 0, 0, 0);
    effectTabBar->centred = false;
    effectControlArea->addAndMakeVisible(effectTabBar);
    sxSetBounds(*effectTabBar, "62, 0, left + parent.width - 62, 30");

    effectTitleLabel = new juce::Label("effectTitleLabel", "ADJUST");
    effectTitleLabel->setFont(juce::Font(14.0f, juce::Font::plain));
    effectTitleLabel->setJustificationType(juce::Justification::centredLeft);
    effectTitleLabel->setColour(juce::Label::textColourId, juce::Colours::white);
    effectTitleLabel->setInterceptsMouseClicks(false, false);
    effectControlArea->addAndMakeVisible(effectTitleLabel);
    sxSetBounds(*effectTitleLabel, "2,3, 300, top + 23");

    auto* randomizeEffect = new SxImageButton("randomizeEffectButton");
    randomizeEffect->setImages(false, true, true, sxInterfaceImage("tool_random-style_light"), 1.0f, {},
                               sxInterfaceImage("tool_random-style-hover_light"), 1.0f, {},
                               sxInterfaceImage("tool_random-style-hover"), 1.0f, {});
    effectControlArea->addAndMakeVisible(randomizeEffect);
    sxSetBounds(*randomizeEffect, "parent.width - 50, -7, left + 44, top + 44");
    // The button spans y -7 to 37, while the tab controller, added later, starts at 35; without
    // this the later sibling would lie over the button's lower edge.
    randomizeEffect->setAlwaysOnTop(true);
    randomizeEffect->setTooltip(
        "Randomizes the settings. This feature keeps the chosen 'Style' and varies the adjust settings.");
    randomizeEffect->addListener(this);
    const std::vector<EffectGroup>& groups = getEffectGroups();
    const int current = getCurrentGroupIndex();
    if (current >= 0 && current < (int)groups.size() && groups[(size_t)current].prototypes.size() == 1)
        randomizeEffect->setVisible(false);
    randomizeEffectButton = randomizeEffect;

    effectTabController = new SxMainTabController();
    effectTabController->setName("effectTabController");
    effectControlArea->addAndMakeVisible(effectTabController);
    sxSetBounds(*effectTabController, "0, 35, left + parent.width, parent.height");
    // The link is needed in both directions: the controller reaches the bar through tabBar, and
    // the bar reports to the controller through listener.
    effectTabController->tabBar = effectTabBar;
    effectTabBar->listener = effectTabController;

    // The 1 is the bar's own index in splitterLayout; 0 is the layers and 2 the effect controls.
    // layOutControlPanel lists the parts in the same order, and the two have to agree.
    splitterBar = new GenericAppComponentStretchableLayoutResizerBar(&splitterLayout, 1, false, *this);
    effectControlComponent->addAndMakeVisible(splitterBar);
    sxSetBounds(*splitterBar, "0, parent.height / 2 -4, parent.width, top + 8");
    // Negative sizes are proportions of the panel's height. Without a stored
    // size of its own the effect controls take what the layers leave.
    const double layerSize =
        settingsStore != nullptr ? settingsStore->getDoubleValue("layerSplitterBarSize", -0.25) : -0.25;
    // A layerSize of -0.25 gives -(1 - 0.25) = -0.75, and a stored -0.4 gives -0.6. std::abs drops
    // the sign that marks a proportion and the leading minus puts it back.
    const double controlDefault = -(1.0 - std::abs(layerSize));
    const double controlSize = settingsStore != nullptr
                                   ? settingsStore->getDoubleValue("controlSplitterBarSize", controlDefault)
                                   : controlDefault;
    // The sizes are least, greatest and preferred: in a panel 700 high the layers and the controls
    // may each take 175 to 560 pixels. The bar's three equal values fix it at 8 pixels.
    splitterLayout.setItemLayout(0, -0.25, -0.8, layerSize);
    splitterLayout.setItemLayout(1, 8, 8, 8);
    splitterLayout.setItemLayout(2, -0.25, -0.8, controlSize);
}

//==== Tooltips ===========================================================================================

void GenericAppComponent::setTooltips()
{
    if (topBar == nullptr)
        return;
    // These replace the texts given while building, the host wording of the save button included.
    // Buttons not listed, such as undoButton, keep theirs, and members that are null at the time
    // are skipped.
    const std::pair<juce::Button*, const char*> tips[] = {
        {getPhotoButton, "Load a photo or project"},
        {savePhotoButton, "Save your image or project"},
        {cropButton, "Cut out an area of your image hiding the rest"},
        {zoomInButton, "Zoom in to examine small details : keyboard (+)"},
        {panTool.get(), "Move your image within the app (spacebar)"},
        {zoomOutButton, "Zoom Out to view a larger proportion of your image : keyboard (-)"},
        {redoButton, "Redo the last edit that was undone"},
        {originalButton, "Hold down to view the original image for a quick comparison"},
        {infoButton, "Opens up the Product Tips dialog"},
        {productsButton, "Takes you to our website"},
        {leftArrowButton, "Click to hide/show layers and settings"}};
    for (const auto& [button, tip] : tips)
        if (button != nullptr)
            button->setTooltip(tip);
    if (hasToolBar() && subToolInsideControlComponent != nullptr)
        sxSetBounds(*subToolInsideControlComponent, "10, " + juce::String(topBar->getHeight()) +
                                                        ", " + juce::String(SidePanelBounds::toolRowRight) + ", top+30");
}

//==== Enabling =============================================================================================

void GenericAppComponent::enableControls()
{
    // Without a working image nothing is changed, not even controlsEnabled, so a call that comes
    // too early leaves the controls as they are.
    if (document == nullptr || document->getWorkingImage() == nullptr)
        return;
    controlsEnabled = true;
    for (juce::Component* control :
         {(juce::Component*)getPhotoButton, (juce::Component*)savePhotoButton, (juce::Component*)zoomInButton,
          (juce::Component*)undoButton, (juce::Component*)cropButton, (juce::Component*)zoomOutButton,
          (juce::Component*)redoButton, (juce::Component*)originalButton, (juce::Component*)randomizeButton,
          (juce::Component*)randomizeEffectButton})
        setControlEnabled(control, true);
    setPresetBrowserEnabled(true);
    if (toolStrip != nullptr && topBar != nullptr)
        toolStrip->setEnabled(true);
    commandManager->commandStatusChanged();
    menuItemsChanged();
    // Has to come after the loop, which enables undo and redo regardless; this sets them back to
    // what undoStore allows. It relies on controlsEnabled being true by now.
    updateButtonStates();
}

void GenericAppComponent::updateButtonStates()
{
    // An edit history alone does not enable the buttons: while controlsEnabled is false both stay
    // disabled, even if undoStore could undo.
    setControlEnabled(undoButton, controlsEnabled && undoStore.canUndo());
    setControlEnabled(redoButton, controlsEnabled && undoStore.canRedo());
    if (layerPanel != nullptr)
        layerPanel->updateAddButton();
}

void GenericAppComponent::disableControls()
{
    controlsEnabled = false;
    // Left usable, since loading a photo is the way out of the disabled state: enableControls
    // needs a working image.
    setControlEnabled(getPhotoButton, true);
    for (juce::Component* control :
         {(juce::Component*)savePhotoButton, (juce::Component*)zoomInButton, (juce::Component*)undoButton,
          (juce::Component*)cropButton, (juce::Component*)zoomOutButton, (juce::Component*)redoButton,
          (juce::Component*)originalButton, (juce::Component*)randomizeButton,
          (juce::Component*)randomizeEffectButton})
        setControlEnabled(control, false);
    setPresetBrowserEnabled(false);
    if (toolStrip != nullptr && topBar != nullptr)
        toolStrip->setEnabled(false);
    commandManager->commandStatusChanged();
    menuItemsChanged();
}

//==== The original ============================================================================================

void GenericAppComponent::showOriginal(bool show)
{
    if (document == nullptr || documentView == nullptr)
        return;
    if (show)
    {
        if (SxImageRgbaBytes* working = document->getWorkingImage())
        {
            documentView->setImage(working);
            showingOriginal = true;
        }
        return;
    }
    // Cleared before the render test, so that even on the early return the flag no longer says the
    // original is showing.
    showingOriginal = false;
    // The stack and its caches belong to a running render's worker; its
    // completion shows the painting.
    if (isRenderInProgress())
        return;
    SxImageRgbaBytes* result = document->renderPreview();
    // The source is null here, so applyHostMask and its replacements have to accept that; the mask
    // is left to the parameter's default.
    applyHostMask(result, nullptr);
    showImage(result);
}

//==== Clicks ===================================================================================================

void GenericAppComponent::buttonClicked(juce::Button* button)
{
    controlChanged(button);
}

// Shared entry for clicks and for calls from code: toggleSidePanels and restoreSidePanels pass the
// arrow buttons in, and whether a control is enabled is not tested. Crop and plug-in quit controls
// are offered first and end the call when taken. After that the control's name picks the branch,
// so renaming a button cuts it off from its action. The preference handler sits in the middle of
// the chain: the names after it are reached only if it declines.
void GenericAppComponent::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    if (handleCropControl(control) || handlePluginQuitControl(control))
        return;
    const juce::String name = control->getName();
    if (name == "randomizeEffectButton")
    {
        // The preset browser varies the adjust settings of the chosen style.
    }
    else if (name == "getPhotoButton")
        getPhoto();
    else if (name == "arrowRightButton")
        closeControlPanel();
    else if (name == "leftArrowButton")
        openControlPanel();
    else if (getAboutFeature().handlePreferenceControl(control))
        return;
    else if (name == "savePhotoButton")
    {
        if (isHost(0))
            getShareFeature().openSavePopover();
        else
            savePhoto();
    }
    else if (name == "originalButton")
    {
        // Reports that change nothing are dropped. Pressing gives isDown true against
        // showingOriginal false and shows the original; a second report while still held finds
        // both true and does nothing; the release finds false against true and brings the painting
        // back. Without the comparison, repeated reports would set the image or render the preview
        // again.
        SxImageRgbaBytes* source = document != nullptr ? document->getSourceImage() : nullptr;
        auto* button = dynamic_cast<juce::Button*>(control);
        // It reports its press, its release and the pointer leaving it held:
        // only a change of what is shown counts.
        if (source != nullptr && source->getWidth() > 0 && source->getHeight() > 0 && button != nullptr &&
            button->isDown() != showingOriginal)
            showOriginal(button->isDown());
    }
    else if (name == "randomizeButton")
        randomize();
    else if (name == "undoButton")
        undo();
    else if (name == "redoButton")
        redo();
    else if (name == "infoButton")
    {
        if (hasProductTips())
            showProductTips();
        else
            showInfo();
    }
    else if (name == "newsButton")
        getOnlineFeature().newsButtonClicked(control);
    else if (name == "productsButton")
        openProductsPage();
}

//==== The side panels ==========================================================================================

bool GenericAppComponent::areSidePanelsSliding() const
{
    // The layout timers count as sliding too: they are started for the same 150 ms as the
    // animation, and the slide is not finished until they have stopped.
    return linkedAnimator.isAnimating() || componentAnimator.isAnimating() ||
           (presetPanel != nullptr && presetPanel->isSliding()) || isTimerRunning(closedPanelLayoutTimer) ||
           isTimerRunning(openPanelLayoutTimer);
}

void GenericAppComponent::closeControlPanel()
{
    // A second click during the slide is ignored; otherwise the new target would be worked out
    // from a place halfway.
    if (effectControlComponent == nullptr || linkedAnimator.isAnimating(effectControlComponent))
        return;
    // Relative bounds left in force could put the panel back in its place while the animation
    // moves it.
    effectControlComponent->setPositioner(nullptr);
    // The target is relative to the present place: a panel 300 wide at x 724 in a window of 1024
    // goes to 1024, exactly where isControlPanelHidden starts to answer true. This holds only if
    // the panel is open when the method is called.
    const juce::Rectangle<int> bounds = effectControlComponent->getBounds();
    linkedAnimator.animateLinkedComponent(effectControlComponent, bounds.translated(bounds.getWidth(), 0), 1.0f, 150,
                                          false, 0.5, 0.5, 0, presetPanel);
    componentAnimator.fadeOut(arrowRightButton, 150);
    sxSetBounds(*arrowRightButton, SidePanelBounds::arrowRight);
    startTimer(closedPanelLayoutTimer, 150);
    arrowRightButton->setEnabled(false);
    if (settingsStore != nullptr)
    {
        // restoreSidePanels reads this key. It is saved at once, so the choice does not depend on
        // how the program ends.
        settingsStore->setValue("effectControlComponentOpened", juce::String());
        settingsStore->saveIfNeeded();
    }
}

void GenericAppComponent::openControlPanel()
{
    if (effectControlComponent == nullptr || linkedAnimator.isAnimating(effectControlComponent))
        return;
    effectControlComponent->setPositioner(nullptr);
    const juce::Rectangle<int> bounds = effectControlComponent->getBounds();
    // Moves one panel width to the left from wherever the panel is, so it must be closed at the
    // time. toggleSidePanels and restoreSidePanels test isControlPanelHidden first, and the left
    // arrow is taken away below once the panel opens.
    linkedAnimator.animateLinkedComponent(effectControlComponent, bounds.translated(-bounds.getWidth(), 0), 1.0f, 150,
                                          false, 0.5, 0.5, 1, presetPanel);
    componentAnimator.fadeIn(arrowRightButton, 150);
    if (settingsStore != nullptr)
    {
        settingsStore->setValue("effectControlComponentOpened", true);
        settingsStore->saveIfNeeded();
    }
    sxSetBounds(*arrowRightButton, SidePanelBounds::arrowRight);
    startTimer(openPanelLayoutTimer, 150);
    arrowRightButton->setEnabled(true);
    // Transparent and disabled; hidden too, so that it takes no clicks from
    // the panel under it until it fades in again.
    leftArrowButton->setAlpha(0.0f);
    leftArrowButton->setEnabled(false);
    leftArrowButton->setVisible(false);
    sxSetBounds(*leftArrowButton, SidePanelBounds::leftArrow);
}

bool GenericAppComponent::isControlPanelHidden() const
{
    // Measured from the actual position, so during a slide the panel counts as visible until its
    // left edge reaches the window's right edge. A panel not yet built counts as hidden.
    return effectControlComponent == nullptr || effectControlComponent->getX() >= getWidth();
}

bool GenericAppComponent::isPresetPanelHidden() const
{
    return presetPanel == nullptr || presetPanel->getY() >= getHeight();
}

void GenericAppComponent::clickPresetPanel(const juce::String& buttonName)
{
    if (presetPanel == nullptr)
        return;
    // A short-lived button that brings only its name to the panel's handler. It is gone when this
    // method returns, so the handler must not keep the pointer.
    juce::ImageButton temporary(buttonName);
    presetPanel->buttonClicked(&temporary);
}

// With both panels hidden, both open. In any other state whatever is visible closes, so with one
// panel open the first call closes it and the next opens both.
void GenericAppComponent::toggleSidePanels()
{
    if (topBar == nullptr)
        return;
    if (isPresetPanelHidden() && isControlPanelHidden())
    {
        clickPresetPanel("upArrowButton");
        controlChanged(leftArrowButton);
        return;
    }
    if (!isPresetPanelHidden())
        clickPresetPanel("presetArrowDownButton");
    if (!isControlPanelHidden())
        controlChanged(arrowRightButton);
}

void GenericAppComponent::restoreSidePanels()
{
    if (topBar == nullptr || settingsStore == nullptr)
        return;
    // Both keys default to true, so the panels open when nothing is stored. The tests for hidden
    // panels keep one that is already open from being moved once more.
    if (settingsStore->getBoolValue("PresetManagerOpened", true) && isPresetPanelHidden())
        clickPresetPanel("upArrowButton");
    if (settingsStore->getBoolValue("effectControlComponentOpened", true) && isControlPanelHidden())
        controlChanged(leftArrowButton);
}

//==== Layout ======================================================================================================

void GenericAppComponent::layOutControlPanel(bool store)
{
    if (!usesLayerStack() || effectControlComponent == nullptr || layerContainer == nullptr ||
        effectControlArea == nullptr || splitterBar == nullptr)
        return;
    juce::Component* parts[] = {layerContainer, splitterBar, effectControlArea};
    // Relative bounds left in place would move the parts back at the panel's next resize.
    for (juce::Component* part : parts)
        part->setPositioner(nullptr);
    // The last two arguments stack the parts vertically and leave the other dimension alone: they
    // get a new y and height but keep their x and width.
    splitterLayout.layOutComponents(parts, 3, 0, 0, effectControlComponent->getWidth(),
                                    effectControlComponent->getHeight(), true, false);
    if (store && settingsStore != nullptr)
    {
        // The relative sizes are negative proportions, the form buildControlPanel reads back as
        // preferred sizes: 175 of 700 pixels is stored as -0.25.
        settingsStore->setValue("layerSplitterBarSize", splitterLayout.getItemCurrentRelativeSize(0));
        settingsStore->setValue("controlSplitterBarSize", splitterLayout.getItemCurrentRelativeSize(2));
    }
}

void GenericAppComponent::componentMovedOrResized(juce::Component& component, bool, bool wasResized)
{
    // Sliding only moves the panel, so it causes no new layout at each step.
    if (&component == effectControlComponent && wasResized)
        layOutControlPanel(false);
}

juce::Component* GenericAppComponent::getPanelArea()
{
    return effectControlComponent;
}

juce::Component* GenericAppComponent::getControlsParent()
{
    if (effectControlArea != nullptr)
        return effectControlArea;
    return this;
}

//==== Showing a layer's controls ====================================================================================

void GenericAppComponent::showLayerControls(Layer* layer)
{
    if (effectTabController == nullptr || document == nullptr)
        return;
    LayerManager& manager = document->getLayerManager();
    // Index 0 is the photo and is left out. The other layers lose their controls, the one about to
    // be shown included, so its controls are built afresh even if it was showing before.
    for (int i = 1; i < manager.getNumLayers(); ++i)
        if (Layer* each = manager.getLayer(i))
            each->destroyControls();
    effectTabController->removeAllPages();
    // Cleared before the early return below, so that with no layer to show the tab controller does
    // not keep pointing at the former one.
    effectTabController->layer = nullptr;
    if (layer == nullptr)
    {
        effectTitleLabel->setText("ADJUST", juce::dontSendNotification);
        if (toolStrip != nullptr)
            toolStrip->rebuildToolRow(true, true);
        return;
    }
    effectTitleLabel->setText(usesLayerStack() ? "ADJUST : " + layer->getTypeName() : layer->getTypeName(),
                              juce::dontSendNotification);
    effectTabController->layer = layer;
    layer->aboutToShowControls();
    // The steps build on each other: the controls are made before the pages are fetched, the pages
    // are added before buildTabs, and one is selected once the tabs are there. The tool buttons
    // come before the tool row is rebuilt at the end, so that the row can take them in.
    layer->buildControls();
    for (SxMainTabComponent* page : layer->getTabPages())
        effectTabController->addPage(page);
    effectTabController->buildTabs();
    effectTabController->selectPage(layer->getSelectedTabPage(), false);
    layer->buildToolButtons();
    layer->controlsShown();
    if (toolStrip != nullptr)
        toolStrip->rebuildToolRow(true, true);
}

void GenericAppComponent::selectAll()
{
    // Every layer above the photo selected, as the layers panel's select
    // all does; with several selected no layer's controls are shown.
    if (!usesLayerStack() || document == nullptr || document->getWorkingImage() == nullptr || !controlsEnabled)
        return;
    LayerManager& manager = document->getLayerManager();
    // Index 0 is the photo, so with fewer than two layers there is nothing to select.
    if (manager.getNumLayers() < 2)
        return;
    if (layerPanel != nullptr)
    {
        layerPanel->selectAllRows();
        return;
    }
    for (int i = 1; i < manager.getNumLayers(); ++i)
        manager.selectLayer(manager.getLayer(i), false);
    showLayerControls(nullptr);
}
