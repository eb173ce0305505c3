#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "panels/PresetImageList.h"
#include "panels/PresetManagerCallback.h"
#include "panels/PresetSegmentController.h"
#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxScroller.h"

class PresetBrowserHost;
class SxColorComponent;
class SxImageButton;
class SxImageRgbaBytes;

// The preset browser, the "Style Browser" along the bottom of the main
// window: category tabs with scroll arrows (the title "PRESETS" in their
// place in a layered application), the preset thumbnails of the chosen
// category, and buttons to hide the panel, save a preset and delete presets.
// While it is closed a show button sits at the main component's bottom left
// corner. It slides down out of view and back up; whether it is open is kept
// under "PresetManagerOpened". Choices go to the main component through
// PresetManagerCallback.
class PresetManager : public juce::Component,
                      public PresetImageListCallback,
                      public PresetSegmentControllerCallback,
                      public juce::Button::Listener,
                      public juce::MultiTimer,
                      public SxScrollerCallback,
                      public SxDismissable
{
public:
    static constexpr int closeTimer = 200;
    static constexpr int openTimer = 201;
    static constexpr int tabTimer = 350;
    static constexpr int appTimer = 351;
    static constexpr int slideMilliseconds = 150;
    static constexpr int pendingChoiceMilliseconds = 400;
    static constexpr int tabHeight = 28;

    // host serves the working image, the settings, the folders and modal
    // display; it outlives the browser.
    explicit PresetManager(PresetBrowserHost& host);
    ~PresetManager() override;

    virtual void selectApp(int index);
    virtual void selectCategoryByName(const juce::String& name);
    virtual juce::String getPresetRootFolder();
    virtual juce::String getPresetFolder();
    virtual juce::String getLayerPresetFolder();
    virtual void setRenderedPreview(const juce::File& preset, const SxImageRgbaBytes* preview);
    virtual juce::StringArray getCategoryNames();
    virtual void rebuildCategoryTabs();
    virtual void build();
    virtual void selectCategory(int index);

    void setEffectTitle(const juce::String& text);
    void closePresetList(bool flag);
    bool showsAppBar();
    // Opens or closes the panel as the show and hide buttons do.
    void openPanel();
    void closePanel();
    // True while the panel slides open or closed.
    bool isSliding() const { return animator.isAnimating(const_cast<PresetManager*>(this)); }

    void setEnabled(bool shouldBeEnabled);
    void resized() override;
    void dismiss() override { closePanel(); }

    void presetChosen(const juce::File& preset) override;
    void presetsChanged(const juce::File& deletedPreset) override;
    void presetSegmentChosen(int index, PresetSegmentController* controller, juce::Button* tile) override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;
    void scrollerMoved(SxScroller* scroller, const juce::Rectangle<int>& visibleArea) override;

    SxColorComponent* background = nullptr;
    SxComponent* innerComponent = nullptr;
    SxComponent* scrollerParent = nullptr;
    SxScroller* tabScroller = nullptr;
    juce::Component* tabContent = nullptr;
    SxImageButton* leftArrow = nullptr;
    SxImageButton* rightArrow = nullptr;
    PresetManagerCallback* callback = nullptr;
    PresetImageList* presetList = nullptr;
    PresetSegmentController* categoryTabs = nullptr;
    PresetSegmentController* appBar = nullptr;
    SxColorComponent* appScrollerParent = nullptr;
    SxScroller* appScroller = nullptr;
    juce::Component* changeAppButton = nullptr;
    juce::Component::SafePointer<SxImageButton> showButton;
    SxImageButton* hideButton = nullptr;
    SxImageButton* addButton = nullptr;
    SxImageButton* removeButton = nullptr;
    SxImageButton* randomizeButton = nullptr;
    juce::Label* titleLabel = nullptr;
    EaseComponentAnimator animator;
    bool enabled = true;

    // The tab and app choices waiting for their scroll to end.
    static int pendingTabIndex;
    static int pendingAppIndex;

protected:
    // The building steps shared with the category browser.
    void buildBackgroundAndInner();
    void buildTabRow(const juce::String& scrollerParentBounds, const juce::String& arrowImagePrefix);
    void fillCategoryTabs(const juce::StringArray& labels);
    void placeTabScroller(bool hideArrowsWhenCentred);
    void buildButtons();
    void buildAppBar();
    void buildList(PresetImageList* list);
    juce::String imageVariant(const juce::String& name);
    int scrollToCentre(SxScroller* scroller, juce::Button* segment);
    juce::PropertiesFile* getSettings();
    void saveOpened(bool opened);
    void showAppMenu(juce::Component* anchor);
    juce::Array<juce::String> currentCategoryNames();
    PresetBrowserHost& host;
    bool appBarShown = false;
};
