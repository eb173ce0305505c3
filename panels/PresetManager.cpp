/*
 * Builds the preset panel lazily on the first build() and afterwards just refreshes its list. The
 * host supplies the effects behind the tabs, and the list shows the category whose index matches
 * the selected tile. A click on a tab or app tile first scrolls that tile to the centre. The
 * choice goes to the callback at once when no scroll is needed, otherwise from a timer. The panel
 * slides by animation, and a second timer then pins it to its parent's bottom edge and stores the
 * open state. Set callback before build(), since the app bar is decided there.
 */
#include "panels/PresetManager.h"

#include "panels/PresetBrowserHost.h"
#include "panels/PresetFileOrder.h"
#include "platform/SxModalAnswer.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabel.h"
#include "widgets/SxPanelComponent.h"

// Static, so every PresetManager shares these two slots. presetSegmentChosen() fills one just
// before it starts the matching timer, and timerCallback() reads it when that timer fires.
int PresetManager::pendingTabIndex = 0;
int PresetManager::pendingAppIndex = 0;

namespace
{
constexpr const char* openedKey = "PresetManagerOpened";

// The clip of the tab row: the row is centred or stretched again whenever
// its width changes (it follows the panel's width through its bounds).
class PresetTabRowParent : public SxComponent
{
public:
    explicit PresetTabRowParent(PresetManager& owner) : owner(owner) {}
    // Runs as early as the first sxSetBounds() on the row, before the scroller and arrows exist,
    // so PresetManager::resized() has to cope with null members.
    void resized() override { owner.resized(); }

private:
    PresetManager& owner;
};

// The normal picture also serves the hover state, so just a press can change the look. Passing the
// same image for down, as the hide and show buttons do, gives a button that looks the same in all
// states.
void presetManagerButtonImages(SxImageButton& button, const juce::Image& normal, const juce::Image& down,
                               bool resize, bool keepProportions)
{
    button.setImages(resize, true, keepProportions, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {}, 0.0f);
}
} // namespace

PresetManager::PresetManager(PresetBrowserHost& browserHost) : host(browserHost) {}

PresetManager::~PresetManager()
{
    // Timers and animation stop before any child goes, so no callback can reach a half-destroyed
    // panel.
    stopTimer(closeTimer);
    stopTimer(openTimer);
    stopTimer(tabTimer);
    stopTimer(appTimer);
    animator.cancelAllAnimations(false);
    // The show button is a child of the main component, so deleting this panel's children would
    // not reach it. The SafePointer is null when the main component has already destroyed it,
    // which rules out a second delete.
    if (showButton != nullptr)
        delete showButton.getComponent();
    sxDeleteChildrenLastFirst(*this);
}

juce::PropertiesFile* PresetManager::getSettings()
{
    return host.getSettings();
}

// Picks the image name for the current layout: "preset_tab" becomes "preset_tab_touch" on touch,
// "preset_tab_appbar" with the app bar, and stays as it is otherwise. It reads appBarShown, so
// buildBackgroundAndInner() must have run first.
juce::String PresetManager::imageVariant(const juce::String& name)
{
    if (host.isTouchConfiguration())
        return name + "_touch";
    return appBarShown ? name + "_appbar" : name;
}

// A bar with a single entry would offer no choice, so at least two names are needed. Without a
// callback there are no names to ask for and the answer is false.
bool PresetManager::showsAppBar()
{
    if (callback == nullptr || host.isTouchConfiguration() || host.hidesAppBar())
        return false;
    return callback->getCategoryNames().size() >= 2;
}

// Gives the key of each effect, which becomes the list's categoryName. It walks the host's effects
// in the same order as getCategoryNames(), so index i means the same effect in both; filtering or
// sorting one alone would make a tab show another category's presets.
juce::Array<juce::String> PresetManager::currentCategoryNames()
{
    juce::Array<juce::String> names;
    for (const auto& effect : host.getCurrentEffects())
        names.add(effect.categoryName);
    return names;
}

// Gives the visible tab labels, index for index with currentCategoryNames(). The callback's own
// getCategoryNames() is a different list: the entries of the app bar and app menu.
juce::StringArray PresetManager::getCategoryNames()
{
    juce::StringArray names;
    for (const auto& effect : host.getCurrentEffects())
        names.add(effect.typeName);
    return names;
}

//==============================================================================
void PresetManager::buildBackgroundAndInner()
{
    const bool touch = host.isTouchConfiguration();
    // Decided once per panel and kept, because image names, bounds and button pictures in the
    // later steps all depend on it. This step therefore has to come first in build().
    appBarShown = showsAppBar();

    background = new SxColorComponent();
    const std::uint8_t grey = touch ? 52 : 77;
    background->setColor(SxRgbaPixel::fromArgb(255, grey, grey, grey));
    addAndMakeVisible(background);
    sxSetBounds(*background, "0, 0, left + parent.width, top + parent.height");
    if (!touch && appBarShown)
    {
        auto* band = new SxColorComponent();
        band->setColor(SxRgbaPixel::fromArgb(255, 65, 65, 65));
        background->addAndMakeVisible(band);
        sxSetBounds(*band, "0, 0, left + parent.width, top + 30");
    }

    innerComponent = new SxComponent();
    innerComponent->setComponentID("mainInsideComponent");
    addAndMakeVisible(innerComponent);
    // The four parts are left, top, right and bottom, with "left +" and "top +" turning the last
    // two into sizes. With the app bar the content starts at 30, just under the band.
    sxSetBounds(*innerComponent, appBarShown && !touch ? "0, 30, left + parent.width, top + parent.height"
                                                       : "0, 0, left + parent.width, top + parent.height");
}

// Makes the clipped row, its scroller, an empty content strip, the header picture and the two
// arrows. The strip is not handed to the scroller here; the caller does that once the tabs have
// given it its real width.
void PresetManager::buildTabRow(const juce::String& scrollerParentBounds, const juce::String& arrowImagePrefix)
{
    scrollerParent = new PresetTabRowParent(*this);
    scrollerParent->setComponentID("scrollerParent");
    innerComponent->addAndMakeVisible(scrollerParent);
    sxSetBounds(*scrollerParent, scrollerParentBounds);

    tabScroller = new SxScroller("PresetScroller");
    scrollerParent->addAndMakeVisible(tabScroller);
    tabScroller->addMouseListener(this, true);
    tabScroller->setComponentID("PresetScrollerComponent");
    tabScroller->setInterceptsMouseClicks(true, true);
    sxSetBounds(*tabScroller, "0, 0, left + parent.width, top + " + juce::String(tabHeight));
    tabScroller->setScrollBarsShown(false, true);
    tabScroller->setScrollBarThickness(0);
    tabScroller->horizontalDrag = true;
    // Position changes arrive in scrollerMoved(), which shows or hides the arrows.
    tabScroller->callback = this;

    tabContent = new juce::Component();
    // The width of 32 is a placeholder until fillCategoryTabs() sizes the strip to its tiles.
    tabContent->setBounds(0, 0, 32, tabHeight);
    tabContent->setVisible(true);

    auto* header = new juce::ImageComponent();
    header->setImage(sxInterfaceImage(imageVariant("preset_tab_header")), juce::RectanglePlacement::stretchToFit);
    header->setInterceptsMouseClicks(false, false);
    innerComponent->addAndMakeVisible(header);
    sxSetBounds(*header, "0, 0, left + parent.width, top + " + juce::String(tabHeight));
    // Sent behind its siblings so that the stretched picture forms the backdrop of the tabs
    // instead of covering them.
    header->toBack();

    // The arrows live beside the tab row in the inner component, so they go
    // with the panel and hide with the row.
    leftArrow = new SxImageButton("leftArrowButton");
    const auto left = sxInterfaceImage(arrowImagePrefix + "left");
    leftArrow->setImages(false, true, true, left, 1.0f, {}, sxInterfaceImage(arrowImagePrefix + "left_over"), 1.0f,
                         {}, sxInterfaceImage(arrowImagePrefix + "left_down"), 1.0f, {}, 0.0f);
    // Added without being shown, since the row starts at its left end and there is nothing to
    // scroll back to.
    innerComponent->addChildComponent(leftArrow);
    sxSetBounds(*leftArrow, "scrollerParent.left - 30, 0, left + 30, top + " + juce::String(tabHeight));
    leftArrow->setBounds(scrollerParent->getX() - 30, 0, 30, tabHeight);
    leftArrow->addListener(this);

    rightArrow = new SxImageButton("rightArrowButton");
    rightArrow->setImages(false, true, true, sxInterfaceImage(arrowImagePrefix + "right"), 1.0f, {},
                          sxInterfaceImage(arrowImagePrefix + "right_over"), 1.0f, {},
                          sxInterfaceImage(arrowImagePrefix + "right_down"), 1.0f, {}, 0.0f);
    innerComponent->addAndMakeVisible(rightArrow);
    sxSetBounds(*rightArrow, "scrollerParent.right, 0, left + 30, top + " + juce::String(tabHeight));
    rightArrow->setBounds(scrollerParent->getRight(), 0, 30, tabHeight);
    rightArrow->addListener(this);
}

// Creates a new strip and overwrites categoryTabs without deleting an earlier one;
// rebuildCategoryTabs() removes the old strip before calling this.
void PresetManager::fillCategoryTabs(const juce::StringArray& labels)
{
    categoryTabs = new PresetSegmentController(true);
    categoryTabs->setName("presetSegmentController");
    tabContent->addAndMakeVisible(categoryTabs);
    categoryTabs->setBounds(0, 0, tabContent->getWidth(), tabContent->getHeight());
    categoryTabs->segmentCallback = this;
    const auto tab = sxInterfaceImage(imageVariant("preset_tab"));
    const auto tabSelected = sxInterfaceImage(imageVariant("preset_tab_selected"));
    const auto end = sxInterfaceImage(imageVariant("preset_tab_end"));
    const auto endSelected = sxInterfaceImage(imageVariant("preset_tab_end_selected"));
    for (int i = 0; i < labels.size(); ++i)
    {
        // The last tile uses the end pictures to close the strip. With a single label that one
        // tile is already the last.
        const bool last = i == labels.size() - 1;
        categoryTabs->addSegment(last ? end : tab, last ? end : tab, last ? endSelected : tabSelected, labels[i]);
    }
    // The strip needs the tiles' final width before they are laid out.
    const int width = juce::jmax(32, categoryTabs->tileWidth * labels.size());
    tabContent->setSize(width, tabHeight);
    categoryTabs->setBounds(0, 0, width, tabHeight);
    categoryTabs->buildSegments();
    categoryTabs->setAlwaysOnTop(true);
}

// Centres the scroller when the tabs are narrower than the row, otherwise lets it fill the row. It
// returns early while any part is missing, since resized() can call it in the middle of building.
// It never shows the arrows again; scrollerMoved() does that.
void PresetManager::placeTabScroller(bool hideArrowsWhenCentred)
{
    if (tabContent == nullptr || tabScroller == nullptr || scrollerParent == nullptr)
        return;
    if (tabContent->getWidth() < scrollerParent->getWidth())
    {
        // A 300 wide strip in a 630 wide row lands at 315 - 150 = 165. The bounds are an
        // expression on the parent's width, and the fixed size is the strip's width at this
        // moment, so a rebuilt strip needs another call.
        sxSetBounds(*tabScroller, "(parent.width / 2) - (width / 2), 0, left + " +
                                      juce::String(tabContent->getWidth()) + ", top + " +
                                      juce::String(tabScroller->getHeight()));
        if (hideArrowsWhenCentred)
        {
            leftArrow->setVisible(false);
            rightArrow->setVisible(false);
        }
    }
    else
        sxSetBounds(*tabScroller, "0, 0, left + parent.width, top + " + juce::String(tabScroller->getHeight()));
}

// Takes the list the caller has made and connects its callback before the caller's first reload.
// The list sits directly below the tab row and is 113 high.
void PresetManager::buildList(PresetImageList* list)
{
    presetList = list;
    presetList->presetCallback = this;
    presetList->setOpaque(true);
    innerComponent->addAndMakeVisible(presetList);
    sxSetBounds(*presetList, "0, " + juce::String(tabHeight) + ", left + parent.width, top + 113");
}

// Creates the hide button, the show button and the three corner buttons. buttonClicked() tells
// them apart by the names given here, so a renamed button stops working until that method is
// changed too.
void PresetManager::buildButtons()
{
    hideButton = new SxImageButton("presetArrowDownButton");
    const auto down = sxInterfaceImage(appBarShown ? "preset_hide_appbar" : "preset_hide");
    presetManagerButtonImages(*hideButton, down, down, true, true);
    hideButton->addListener(this);
    addAndMakeVisible(hideButton);
    sxSetBounds(*hideButton, appBarShown ? "0, 0, left + 41, top + 30" : "0, -1, left + 41, top + 30");
    hideButton->setTooltip("Click to hide the Style Browser.");

    // The show button has to stay visible while the panel is slid out of view, so it lives in the
    // main component. With no main component it is never made, which is why each use checks
    // showButton for null.
    if (auto* main = host.getMainComponent())
    {
        auto* show = new SxImageButton("upArrowButton");
        show->setAlpha(1.0f);
        const auto up = sxInterfaceImage("preset_show");
        presetManagerButtonImages(*show, up, up, true, true);
        show->addListener(this);
        show->setTooltip("Click to show the Style Browser.");
        main->addAndMakeVisible(show);
        sxSetBounds(*show, "0, parent.height - 33, left + 41, top + 30");
        showButton = show;
    }

    auto makeCornerButton = [this](const juce::String& name, const juce::String& image, const juce::String& bounds,
                                   const juce::String& tooltip) {
        auto* button = new SxImageButton(name);
        auto normal = sxInterfaceImage(image), pressed = sxInterfaceImage(image + "_down");
        // With the app bar the two pictures trade places: the "_down" picture is the resting look
        // and the plain one appears on a press.
        if (appBarShown)
            std::swap(normal, pressed);
        presetManagerButtonImages(*button, normal, pressed, false, false);
        addAndMakeVisible(button);
        // Each button is 44 square and starts 8 above the panel's top edge, so it covers y from -8
        // to 36.
        sxSetBounds(*button, bounds);
        button->setTooltip(tooltip);
        button->addListener(this);
        return button;
    };
    addButton = makeCornerButton("addPresetButton", "preset_save", "parent.width - 103, -8, left + 44, top + 44",
                                 "Save Preset. This saves the current settings to a file located in the 'Style "
                                 "Browser' and allows you to apply the settings to future projects.");
    removeButton = makeCornerButton(
        "removePresetButton", "preset_remove", "parent.width - 55, -8, left + 44, top + 44",
        "Blue delete icons will appear on the preset thumbnails in the 'Style Browser'- use them to delete. If you "
        "delete a default preset (one that came with the app), go to the File menu in Preferences and choose "
        "'Rebuild Default Presets'.");
    randomizeButton = makeCornerButton(
        "randomizeEffectButton", "preset_randomize", "parent.width - 150, -8, left + 44, top + 44",
        "Randomizes the settings. This feature keeps the chosen 'Style' and varies the adjust settings.");
    // Its span, from 150 to 106 pixels before the right edge, overlaps the tab row, which without
    // an app bar ends 110 before that edge. Staying on top keeps it from being covered. It starts
    // hidden.
    randomizeButton->setAlwaysOnTop(true);
    randomizeButton->setVisible(false);
}

void PresetManager::buildAppBar()
{
    if (!appBarShown || callback == nullptr)
        return;
    const auto names = callback->getCategoryNames();
    appScrollerParent = new SxColorComponent();
    appScrollerParent->setColor(SxRgbaPixel::fromArgb(255, 77, 77, 77));
    appScrollerParent->setComponentID("appSelectionScrollerParent");
    background->addAndMakeVisible(appScrollerParent);
    // The right edge is 60 + parent.width - 170, so 110 pixels stay free for the corner buttons:
    // in an 800 wide panel the bar runs from 60 to 690.
    sxSetBounds(*appScrollerParent, "60, 0, left + parent.width-60-110, top + 30");

    appScroller = new SxScroller("appSelectionScroller");
    appScrollerParent->addAndMakeVisible(appScroller);
    appScroller->addMouseListener(this, true);
    appScroller->setComponentID("appSelectionScroller");
    appScroller->setInterceptsMouseClicks(true, true);
    sxSetBounds(*appScroller, "0, 0, left + parent.width, top + 30");
    appScroller->setScrollBarsShown(false, true);
    appScroller->setScrollBarThickness(0);
    appScroller->callback = this;

    appBar = new PresetSegmentController(true);
    appBar->setName("appSelectionSegmentController");
    appBar->selectedTextColour = juce::Colour(0xff000000);
    appBar->unselectedTextColour = juce::Colour(0xffffffff);
    const auto segment = sxInterfaceImage("preset_app_segment");
    // Each tile gets half the picture's width, so a 240 wide picture and three names make a bar
    // 360 wide.
    appBar->setBounds(0, 0, segment.getWidth() / 2 * names.size(), 30);
    appBar->segmentCallback = this;
    const auto selected = sxInterfaceImage("preset_app_segment_selected");
    const auto end = sxInterfaceImage("preset_app_segment_end");
    const auto endSelected = sxInterfaceImage("preset_app_segment_end_selected");
    for (int i = 0; i < names.size(); ++i)
    {
        const bool last = i == names.size() - 1;
        appBar->addSegment(last ? end : segment, last ? end : segment, last ? endSelected : selected, names[i]);
    }
    appBar->buildSegments();
    appBar->setAlwaysOnTop(true);
    appScroller->setViewedComponent(appBar, true);
    // Lets the scroller hear mouse events that begin on a tile, which would otherwise stay with
    // the tile that covers it.
    appBar->addMouseListener(appScroller, true);
    // Centres the bar now that it and its scroller have sizes; earlier calls to resized() skipped
    // it because appBar was still null.
    resized();
}

// The first call creates the whole panel; once both the list and the tabs exist, a call just
// reloads the list. The tabs and the app bar are not refreshed here, so a changed set of effects
// needs rebuildCategoryTabs().
void PresetManager::build()
{
    if (presetList != nullptr && categoryTabs != nullptr)
    {
        const int selected = categoryTabs->getSelectedIndex();
        const auto categories = currentCategoryNames();
        // With no valid selection the list keeps the category it had and is still reloaded.
        if (selected >= 0 && selected < categories.size())
            presetList->categoryName = categories[selected];
        presetList->reload();
        return;
    }
    buildBackgroundAndInner();
    buildTabRow(appBarShown ? "0, 0, left + parent.width, top + " + juce::String(tabHeight)
                            : "60, 0, left + parent.width-60-110, top + " + juce::String(tabHeight),
                "preset_arrow_");
    leftArrow->setVisible(false);
    buildList(new PresetImageList(host, "presetImageList", false));
    presetList->reload();
    fillCategoryTabs(getCategoryNames());
    // Placed before the strip goes into the scroller but after fillCategoryTabs(), because the
    // choice between centring and filling compares the strip's final width with the row's.
    placeTabScroller(true);
    tabScroller->setViewedComponent(tabContent, true);
    tabScroller->setAlwaysOnTop(true);
    scrollerParent->setAlwaysOnTop(true);
    tabContent->addMouseListener(tabScroller, true);
    // A layered application shows a title in place of the tabs. The row is still built and just
    // hidden, so categoryTabs stays valid for selectCategory() and for the reload path above, and
    // scrollerMoved() checks the row's visibility to keep the arrows hidden.
    if (host.usesLayerStack())
    {
        scrollerParent->setVisible(false);
        leftArrow->setVisible(false);
        rightArrow->setVisible(false);
        titleLabel = new SxLabel({}, "PRESETS");
        titleLabel->setFont(juce::Font(15.0f, juce::Font::plain));
        titleLabel->setJustificationType(juce::Justification::centred);
        titleLabel->setColour(juce::Label::textColourId, juce::Colour(67, 67, 67));
        titleLabel->setInterceptsMouseClicks(false, false);
        innerComponent->addAndMakeVisible(titleLabel);
        sxSetBounds(*titleLabel, "parent.width / 2 - 40, 0, left + 80, 30");
    }
    buildButtons();
    buildAppBar();
}

//==============================================================================
void PresetManager::selectCategory(int index)
{
    // Makes the method usable before the panel was ever built; the members read below would be
    // null otherwise.
    if (presetList == nullptr || categoryTabs == nullptr)
        build();
    const auto categories = currentCategoryNames();
    // Checked against both lists because the categories come from the host now, while the tiles
    // date from the last fill and may differ in number. An index outside either one changes
    // nothing.
    if (index < 0 || index >= categories.size() || index >= categoryTabs->tiles.size())
        return;
    categoryTabs->setSelectedIndex(index);
    presetList->categoryName = categories[index];
    presetList->reload();
}

// Compares with the visible tab labels, not the category keys, and ignores case. An unknown name
// leaves the selection alone; if a label occurs twice, both are selected in turn and the last one
// stays.
void PresetManager::selectCategoryByName(const juce::String& name)
{
    if (presetList == nullptr || categoryTabs == nullptr)
        build();
    const auto labels = categoryTabs->captions;
    for (int i = 0; i < labels.size(); ++i)
        if (labels[i].equalsIgnoreCase(name))
            selectCategory(i);
}

// Marks the app's tile and rebuilds the category tabs. The tabs are read from the host's current
// effects, so the host must have switched to the app before this call. Without an app bar, or with
// an index out of range, nothing happens.
void PresetManager::selectApp(int index)
{
    if (appBar == nullptr || index < 0 || index >= appBar->tiles.size())
        return;
    appBar->setSelectedIndex(index);
    setEffectTitle(appBar->captions[index]);
    rebuildCategoryTabs();
    scrollToCentre(appScroller, appBar->tiles[index]);
}

void PresetManager::rebuildCategoryTabs()
{
    if (tabContent == nullptr)
        return;
    if (categoryTabs != nullptr)
    {
        // Detached and deleted here because the strip's tile count and widths belong to the old
        // labels. The pointer is cleared so nothing sees the deleted strip before the new one is
        // in place.
        tabContent->removeChildComponent(categoryTabs);
        delete categoryTabs;
        categoryTabs = nullptr;
    }
    fillCategoryTabs(getCategoryNames());
    placeTabScroller(false);
    // The list and the new tabs exist by now, so this takes build()'s short path and reloads the
    // thumbnails.
    build();
}

void PresetManager::setEffectTitle(const juce::String& text)
{
    // Only a background that really is an SxPanelComponent has a title to set. For another type,
    // or before the background exists, the cast gives null and the call has no effect.
    if (auto* panel = dynamic_cast<SxPanelComponent*>(static_cast<juce::Component*>(background)))
        panel->setTitle(text);
}

void PresetManager::closePresetList(bool flag)
{
    if (presetList != nullptr)
        presetList->resetPreviews(flag);
}

void PresetManager::setRenderedPreview(const juce::File& preset, const SxImageRgbaBytes* preview)
{
    if (presetList != nullptr)
        presetList->setRenderedPreview(preset, preview);
}

//==============================================================================
juce::String PresetManager::getPresetRootFolder()
{
    return presetFolderPath(host.getUserDataFolder().getChildFile("EffectPresets"));
}

// A layered application keeps its presets directly in the root folder; otherwise each effect
// category has its own subfolder, so a first effect in category "Glow" gives EffectPresets/Glow.
juce::String PresetManager::getPresetFolder()
{
    const juce::File root(getPresetRootFolder());
    if (host.usesLayerStack())
        return presetFolderPath(root);
    return presetFolderPath(root.getChildFile(host.getFirstEffectCategoryName()));
}

// Returns an empty string outside a layered application, so callers must test the result before
// using it as a path.
juce::String PresetManager::getLayerPresetFolder()
{
    if (!host.usesLayerStack())
        return {};
    return presetFolderPath(host.getUserDataFolder().getChildFile("Layer_Presets"));
}

//==============================================================================
void PresetManager::setEnabled(bool shouldBeEnabled)
{
    for (auto* c : {static_cast<juce::Component*>(addButton), static_cast<juce::Component*>(removeButton),
                    static_cast<juce::Component*>(randomizeButton), changeAppButton})
        if (c != nullptr)
            c->setEnabled(shouldBeEnabled);
    if (categoryTabs != nullptr)
        categoryTabs->setEnabled(shouldBeEnabled);
    if (appBar != nullptr)
        appBar->setEnabled(shouldBeEnabled);
    // presetSegmentChosen() tests this flag, so tab and app choices are dropped while it is false.
    enabled = shouldBeEnabled;
}

// Called for the panel's own size changes, by the tab row when its width changes, and at the end
// of buildAppBar(). Any of the parts may still be null.
void PresetManager::resized()
{
    juce::Component::resized();
    placeTabScroller(false);
    if (appBar != nullptr && appScroller != nullptr && appScrollerParent != nullptr)
    {
        if (appBar->getWidth() < appScrollerParent->getWidth())
            sxSetBounds(*appScroller, "(parent.width / 2) - (width / 2), 0, left + " + juce::String(appBar->getWidth()) +
                                          ", top + " + juce::String(appScroller->getHeight()));
        else
            sxSetBounds(*appScroller, "0, 0, left + parent.width, top + " + juce::String(appScroller->getHeight()));
    }
    if (leftArrow != nullptr && scrollerParent != nullptr)
    {
        // The arrows stay attached to the row's two ends: a row from 60 to 690 puts them at 30 and
        // 690, each 30 wide.
        leftArrow->setBounds(scrollerParent->getX() - 30, 0, 30, tabHeight);
        rightArrow->setBounds(scrollerParent->getRight(), 0, 30, tabHeight);
    }
}

//==============================================================================
void PresetManager::presetChosen(const juce::File& preset)
{
    // A preset needs a picture to be applied to, so without a working image the click is ignored.
    if (callback != nullptr && host.hasWorkingImage())
        callback->presetChosen(preset);
}

void PresetManager::presetsChanged(const juce::File&)
{
    if (callback != nullptr)
        callback->presetsChanged();
}

// Scrolls so that the tile's middle meets the middle of the view. The result is 1 when a scroll
// takes place, and the caller then waits with the choice; 0 means there is nothing to wait for,
// which includes a null scroller or tile.
int PresetManager::scrollToCentre(SxScroller* scroller, juce::Button* segment)
{
    if (scroller == nullptr || segment == nullptr)
        return 0;
    // The tile's place in the scrolled content (tiles sit in a strip).
    auto* viewed = scroller->getViewedComponent();
    const auto tileBounds = viewed != nullptr ? viewed->getLocalArea(segment->getParentComponent(), segment->getBounds())
                                              : segment->getBounds();
    // A 90 wide tile at 360 in a 300 wide view gives 360 + 45 - 150 = 255. Tiles near the start
    // give a negative x, so a tile at 0 gives -105.
    const int x = (int)(tileBounds.getX() + tileBounds.getWidth() * 0.5f - scroller->getViewWidth() * 0.5f);
    return scroller->scrollToPosition({x, scroller->getViewPositionY()}, false, true) ? 1 : 0;
}

// Sends the choice on at once when the tile needs no scroll. Otherwise it stores the index and
// waits 400 ms, so that the work started by the choice does not interrupt the scroll.
void PresetManager::presetSegmentChosen(int index, PresetSegmentController* controller, juce::Button* tile)
{
    if (!enabled)
        return;
    // The null test matters because categoryTabs may itself be null, and two null pointers would
    // compare equal.
    if (controller == categoryTabs && controller != nullptr)
    {
        // A newer click replaces a tab choice that is still waiting, so just the last one reaches
        // the callback.
        stopTimer(tabTimer);
        if (scrollToCentre(tabScroller, tile) == 0)
        {
            if (callback != nullptr)
                callback->effectChosen(index);
        }
        else
        {
            pendingTabIndex = index;
            startTimer(tabTimer, pendingChoiceMilliseconds);
        }
    }
    else if (controller == appBar && controller != nullptr)
    {
        stopTimer(tabTimer);
        if (scrollToCentre(appScroller, tile) == 0)
        {
            if (callback != nullptr)
                callback->categoryChosen(index, 0, true);
        }
        else
        {
            pendingAppIndex = index;
            startTimer(appTimer, pendingChoiceMilliseconds);
        }
    }
}

void PresetManager::showAppMenu(juce::Component* anchor)
{
    if (callback == nullptr)
        return;
    juce::PopupMenu menu;
    const auto names = callback->getCategoryNames();
    // Item ids start at 1 because a popup menu answers 0 when it is dismissed; the answer handler
    // subtracts the 1 again.
    for (int i = 0; i < names.size(); ++i)
        menu.addItem(i + 1, names[i], true, false);
    if (auto* window = host.getMainWindow())
        menu.setLookAndFeel(&window->getLookAndFeel());
    // The menu answers later, when the panel may be gone, so the handler holds a SafePointer and
    // checks both it and the callback again.
    juce::Component::SafePointer<PresetManager> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(anchor), sxModalAnswer([self](int id) {
        if (self != nullptr && id > 0 && self->callback != nullptr)
            self->callback->categoryChosen(id - 1, 0, true);
    }));
}

// Slides up by the height plus one pixel. In a parent 600 high, a closed panel of height 141 goes
// from y 600 to 458, and timerCallback() then settles it at 459. A call during a slide is ignored,
// because the bounds read then would be a wrong starting point.
void PresetManager::openPanel()
{
    if (animator.isAnimating(this))
        return;
    const auto b = getBounds();
    animator.animateComponent(this, b.withY(b.getY() - b.getHeight() - 1), 1.0f, slideMilliseconds, false, 0.5, 0.5,
                              1);
    startTimer(openTimer, slideMilliseconds);
    if (showButton != nullptr)
    {
        showButton->setAlpha(0.0f);
        if (auto* main = host.getMainComponent())
        {
            main->addAndMakeVisible(showButton.getComponent());
            sxSetBounds(*showButton, "0, parent.height - 33, left + 41, top + 30");
        }
    }
    // On touch the panel is modal for as long as it is open; closePanel() ends that.
    if (host.isTouchConfiguration())
        host.showModal(this, true);
}

// The reverse of openPanel(): with the same numbers the panel goes from 459 to 601 and is then
// settled at 600, exactly below the visible area.
void PresetManager::closePanel()
{
    if (animator.isAnimating(this))
        return;
    const auto b = getBounds();
    animator.animateComponent(this, b.withY(b.getY() + b.getHeight() + 1), 1.0f, slideMilliseconds, false, 0.5, 0.5,
                              0);
    startTimer(closeTimer, slideMilliseconds);
    if (host.isTouchConfiguration())
        host.endModal(this);
}

void PresetManager::saveOpened(bool opened)
{
    if (auto* settings = getSettings())
    {
        // Closed is stored as an empty string and not as false, so a reader must take an empty
        // value to mean closed. Without a settings file the state is not kept.
        settings->setValue(openedKey, opened ? juce::var(true) : juce::var(juce::String()));
        settings->saveIfNeeded();
    }
}

void PresetManager::buttonClicked(juce::Button* button)
{
    const auto name = button->getName();
    if (name == "changeAppButton")
        showAppMenu(button);
    else if (name == "presetArrowDownButton")
        closePanel();
    else if (name == "upArrowButton")
        openPanel();
    else if (name == "addPresetButton")
    {
        host.showSavePresetDialog();
    }
    else if (name == "removePresetButton")
    {
        if (presetList != nullptr)
        {
            // Set before the toggle so that the list already has its delete-only mode when editing
            // changes.
            presetList->deleteOnlyMode = true;
            presetList->toggleEditMode();
        }
    }
    else if (name == "randomizeEffectButton")
    {
        if (callback != nullptr)
            callback->randomizeCurrentEffect();
    }
    else if (name == "leftArrowButton")
    {
        if (tabScroller != nullptr)
            tabScroller->scrollToPosition({0, 0}, false, true);
    }
    else if (name == "rightArrowButton")
    {
        // The target is the strip's full width, which lies past the last full view: 900 of content
        // in a 630 view ends at 270. This counts on the scroller to limit the position.
        if (tabScroller != nullptr && tabContent != nullptr)
            tabScroller->scrollToPosition({tabContent->getWidth(), 0}, false, true);
    }
}

void PresetManager::timerCallback(int timerId)
{
    // These timers repeat until stopped, so this makes each one fire once. It has to come before
    // the branches, because a choice that finds a render in progress starts the same timer again
    // and asks every 400 ms until it is free.
    stopTimer(timerId);
    // The slide ends first: a height read mid-slide may be rounded a pixel
    // off the panel's own.
    if (timerId == openTimer || timerId == closeTimer)
        animator.cancelAnimation(this, true);
    const juce::String h(getHeight());
    if (timerId == openTimer)
    {
        // Replaces the animated position with bounds tied to the parent's bottom edge, so the open
        // panel follows later size changes of the parent.
        sxSetBounds(*this, "0, parent.height - " + h + ", left + parent.width, top + " + h);
        saveOpened(true);
    }
    else if (timerId == closeTimer)
    {
        sxSetBounds(*this, "0, parent.height, left + parent.width, top + " + h);
        if (showButton != nullptr)
        {
            // openPanel() set the alpha to 0, so the button has to be faded back in once the panel
            // is out of view.
            animator.fadeIn(showButton.getComponent(), 300);
            if (auto* main = host.getMainComponent())
            {
                main->addAndMakeVisible(showButton.getComponent());
                sxSetBounds(*showButton, "0, parent.height - 33, left + 41, top + 30");
            }
        }
        saveOpened(false);
    }
    else if (timerId == tabTimer || timerId == appTimer)
    {
        // The choice changes the document's stack: while a render or a save
        // holds it, the choice waits and asks again.
        if (callback != nullptr && callback->isRenderInProgress())
            startTimer(timerId, pendingChoiceMilliseconds);
        else if (callback != nullptr && timerId == tabTimer)
            callback->effectChosen(pendingTabIndex);
        else if (callback != nullptr)
            callback->categoryChosen(pendingAppIndex, 0, true);
    }
}

// The app scroller reports here too and is filtered out by the first test. With 900 of content in
// a 630 view, position 0 shows just the right arrow, 100 shows both, and 270 shows just the left
// one.
void PresetManager::scrollerMoved(SxScroller* scroller, const juce::Rectangle<int>& visibleArea)
{
    if (scroller != tabScroller || scroller == nullptr || tabContent == nullptr || !scrollerParent->isVisible())
        return;
    rightArrow->setVisible(visibleArea.getRight() < tabContent->getWidth());
    leftArrow->setVisible(visibleArea.getX() != 0);
}
