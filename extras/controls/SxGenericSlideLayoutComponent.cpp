/*
 * Builds a handle button and a content panel that slides in from the right of the main component,
 * and moves the panel between parked, sliding and open. The handle's name holds the state:
 * buttonClicked compares it to choose between opening and closing, and takes an unknown name for
 * content picked in the rows. The animator moves the panel, and one-shot timers then fix its final
 * bounds, detach it or end its modal state. Rows go into layoutController before buildSlidePanel,
 * which lays them out once. The panel is not among this component's children, so a SafePointer
 * tracks it and may turn null.
 */
#include "extras/controls/SxGenericSlideLayoutComponent.h"

#include "extras/controls/SxExtraControlParts.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxCheckbox.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLayoutController.h"
#include "widgets/SxScroller.h"
#include "widgets/SxSlidingPanel.h"
#include "widgets/SxToolkitHost.h"

namespace
{
// The panel's place while it is out: 256 wide plus 50 off-screen beyond the
// right edge, from y 34 to one pixel below the top of the preset controls.
const char* const openedPanelBounds =
    "parent.width - 256, 34, left + 256 + 50, top + presetControlComponent.top - top + 1";
// In a parent 1000 wide the parked panel starts at x 1001, just out of sight, and is 1050 wide.
const char* const parkedPanelBounds = "parent.width + 1, 0, left + parent.width + 50, top+parent.height";
// Animation and timers share this length, so the timers come due as the slide ends.
constexpr int slideMs = 300;

juce::Component* slideMainComponent()
{
    auto* host = SxToolkitHost::getInstance();
    return host != nullptr ? host->getMainComponent() : nullptr;
}

void addSlideTiles(juce::Component& panel, const char* left, const char* centre, const char* right,
                   const juce::String& bounds)
{
    auto* strip = new HorizontalTileComponent(sxInterfaceImage(left), sxInterfaceImage(centre), sxInterfaceImage(right));
    panel.addAndMakeVisible(strip);
    sxSetBounds(*strip, bounds);
}

void addSlideInset(juce::Component& panel, const juce::String& name, const char* image, const juce::String& bounds)
{
    auto* inset = new juce::ImageComponent(name);
    inset->setImage(sxInterfaceImage(image), juce::RectanglePlacement::stretchToFit);
    inset->setInterceptsMouseClicks(false, false);
    panel.addAndMakeVisible(inset);
    sxSetBounds(*inset, bounds);
}
} // namespace

SxGenericSlideLayoutComponentModalContainer::SxGenericSlideLayoutComponentModalContainer(
    SxGenericSlideLayoutComponent* panelOwner)
    : juce::Component("slideComponent"), owner(panelOwner)
{
}

SxGenericSlideLayoutComponentModalContainer::~SxGenericSlideLayoutComponentModalContainer()
{
    // juce::Component does not delete its children, so the raw pointers added in buildSlidePanel
    // are freed here.
    sxDeleteChildrenLastFirst(*this);
}

void SxGenericSlideLayoutComponentModalContainer::dismiss()
{
    if (owner != nullptr)
        owner->closePanel();
}

// The layout controller exists from the start so that rows can be added before the panel is built.
// Until then it has no parent, and the destructor has to delete it.
SxGenericSlideLayoutComponent::SxGenericSlideLayoutComponent(const juce::String& name, const juce::String& text)
    : SxComponent(juce::String()), buttonText(text)
{
    setName(name);
    // Placed by its expression once it is in the panel's list.
    layoutController = new SxLayoutController(5);
}

SxGenericSlideLayoutComponent::~SxGenericSlideLayoutComponent()
{
    // Timers, pending update and animation stop first, because they work on the panel that is
    // deleted below.
    for (int id : {GenericImageList::anchorTimer, GenericImageList::parkTimer, GenericImageList::reportTimer,
                   GenericImageList::endModalTimer})
        stopTimer(id);
    cancelPendingUpdate();
    animator.removeChangeListener(this);
    animator.cancelAllAnimations(false);
    if (auto* panel = slidePanel.getComponent())
    {
        // The panel is no child of ours: end its modal state, take it off
        // whatever holds it and delete it with its children (the scroller
        // deletes the rows).
        panel->owner = nullptr;
        if (auto* host = SxToolkitHost::getInstance())
            host->endModal(panel);
        takePanelOffItsParent();
        delete panel;
    }
    // A null scroller means the panel was not built and the controller still has no parent.
    // Otherwise the controller sits inside the panel's content and goes with it; deleting it here
    // would free it twice.
    if (scroller == nullptr)
        delete layoutController;
    sxDeleteChildrenLastFirst(*this);
}

void SxGenericSlideLayoutComponent::buildSlidePanel()
{
    // The scroller pointer doubles as the mark that the panel has been built, so later calls skip
    // to the detaching at the end.
    if (scroller == nullptr)
    {
        setInterceptsMouseClicks(false, true);
        scroller = new SxScroller("ImageListScroller");
        scroller->setComponentID("scrollerComponent");
        scroller->setInterceptsMouseClicks(true, true);
        scroller->addMouseListener(this, true);

        handleButton = new SxThreeImageButton("ImageButtonClosed", juce::String(), false);
        addAndMakeVisible(handleButton);
        sxSetBounds(*handleButton, "8, 0, left + parent.width - 8, top + parent.height");
        handleButton->addListener(this);
        sxAddButtonCaption(*handleButton, "randomButtonButtonLabel", buttonText, 0.5f);

        slidePanel = new SxGenericSlideLayoutComponentModalContainer(this);
        // The panel needs a parent while it is built, because its bounds, and through them its
        // children's, are expressions of the parent's size.
        auto* host = SxToolkitHost::getInstance();
        if (auto* effect = host != nullptr ? host->getPanelArea() : nullptr)
            effect->addAndMakeVisible(slidePanel.getComponent());
        slidePanel->setAlwaysOnTop(true);
        // A frame of the slide only moves the panel: kept as a picture, it is
        // drawn again without painting its frame pieces and rows.
        slidePanel->setBufferedToImage(true);
        sxSetBounds(*slidePanel, parkedPanelBounds);

        auto& panel = *slidePanel;
        // Children paint in the order they are added: frame, insets, then list and controls on
        // top. In a panel 500 high the three strips cover y 0 to 27, 27 to 473 and 473 to 500.
        addSlideTiles(panel, "ui_rpanel-top-left", "ui_rpanel-top-center", "ui_rpanel-top-right",
                      "0, 0, left+parent.width + 50, top+27");
        addSlideTiles(panel, "ui_bpanel-left", "ui_bpanel-center", "ui_bpanel-right",
                      "0, 27, left + parent.width + 50, top + parent.height - 27 - 27");
        addSlideTiles(panel, "ui_rpanel-bottom-left", "ui_rpanel-bottom-center", "ui_rpanel-bottom-right",
                      "0, parent.height - 27, left + parent.width + 50, top+27");
        addSlideInset(panel, "topInsetImgComp", "ui_inset-rpanel-top", "3, 30, left+parent.width - 6, top+27");
        addSlideInset(panel, "centerInsetImgComp", "ui_inset-rpanel-center",
                      "3, 27, left+parent.width - 6, parent.height - 27 - 71");
        // At a height of 500 this inset runs from 402 to 429. The scroller also ends at 429, which
        // leaves the last 71 pixels to the Close button.
        addSlideInset(panel, "bottomInsetImgComp", "ui_inset-rpanel-bottom",
                      "3, parent.height - 27 - 71, left+parent.width - 6, top+27");
        panel.addAndMakeVisible(scroller);
        sxSetBounds(*scroller, "0, 35, left + parent.width - 50, parent.height - 71");

        auto* title = new juce::Label("presetEffectTitleLabel", titleText);
        title->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        title->setFont(juce::Font(14.0f, juce::Font::plain));
        title->setJustificationType(juce::Justification::centred);
        panel.addAndMakeVisible(title);
        sxSetBounds(*title, "0, 3, left + parent.width-45, top + 23");

        // The toolkit's image button deletes its caption with itself.
        auto* close = new SxImageButton("ImageListCancel");
        const auto normal = sxInterfaceImage("butn_blu-dialog-r");
        const auto down = sxInterfaceImage("butn_blu-dialog-r-down");
        const juce::Colour none = juce::Colours::transparentBlack;
        close->setImages(true, true, true, normal, 1.0f, none, normal, 1.0f, none, down, 1.0f, none, 0.5f);
        close->addListener(this);
        panel.addAndMakeVisible(close);
        // The 25 is half of the 50 pixels that stay off-screen. In the open panel, 306 wide, the
        // button starts at 153 - 46 - 25 = 82, so its middle is at 128, half of the visible 256.
        sxSetBounds(*close, "(parent.width / 2) - (width / 2) - 25, parent.height - 31 - 30 + 1, left + 92, top + 31");
        sxAddButtonCaption(*close, "cancelImageListLabel", "Close", 0.5f);

        autoCloseCheckbox = sxMakeAutoCloseCheckbox(panel, this);

        insideComponent = new juce::Component("insideComponent");
        // The width is read from the scroller now and stays fixed unless fillsView is set: with a
        // panel area 256 wide, the panel is 306, the scroller 256 and the content 246. The height
        // of 10000 is provisional until layoutRows has set totalHeight.
        insideComponent->setBounds(10, 0, scroller->getWidth() - 10, 10000);
        insideComponent->setVisible(true);
        insideComponent->addAndMakeVisible(layoutController);
        sxSetBounds(*layoutController, "10, 0, left + parent.width - 12, top + parent.height");
        layoutController->layoutRows();
        // Without fillsView the height is fixed here once, so rows added later would not lengthen
        // the content.
        if (fillsView)
            sxSetBounds(*insideComponent, "0, 0, left + parent.width, top + parent.height");
        else
            insideComponent->setBounds(0, 0, insideComponent->getWidth(), layoutController->totalHeight);

        scroller->setScrollBarsShown(true, false);
        scroller->horizontalDrag = false;
        scroller->setScrollBarThickness(10);
        scroller->setViewedComponent(insideComponent, true);
        savedViewPosition = scroller->getViewPosition();
        insideComponent->addMouseListener(scroller, true);
    }
    if (slidePanel != nullptr)
        takePanelOffItsParent();
}

// The panel is detached, not deleted, and slidePanel keeps pointing to it. A panel without a
// parent is accepted.
void SxGenericSlideLayoutComponent::takePanelOffItsParent()
{
    // Keep its place, without the expression that would follow the parent
    // it leaves.
    const auto bounds = slidePanel->getBounds();
    slidePanel->setPositioner(nullptr);
    slidePanel->setBounds(bounds);
    if (auto* parent = slidePanel->getParentComponent())
        parent->removeChildComponent(slidePanel);
}

void SxGenericSlideLayoutComponent::togglePanel()
{
    if (handleButton != nullptr)
        buttonClicked(handleButton);
}

void SxGenericSlideLayoutComponent::openPanel()
{
    auto* main = slideMainComponent();
    if (slidePanel == nullptr || main == nullptr || animator.isAnimating(slidePanel))
        return;
    // Added before its bounds are set, because the expression is resolved against the main
    // component.
    main->addAndMakeVisible(slidePanel.getComponent());
    slidePanel->toFront(false);
    sxSetBounds(*slidePanel, "parent.width + 1, 34, left + 256 + 50, top + presetControlComponent.top - top + 1");
    // In a main component 1000 wide the panel starts at 1001, and moving it by 257 brings it to
    // 744, the left edge of openedPanelBounds.
    sxSlidePanelIn(animator, *slidePanel, 257, slideMs);
    scroller->setViewPosition(savedViewPosition);
    // Once the slide is over, this timer puts openedPanelBounds in place, so the panel follows
    // later size changes of the main component.
    startTimer(GenericImageList::anchorTimer, slideMs);
    // A park timer left from the last close would take the panel off again just after it opened.
    stopTimer(GenericImageList::parkTimer);
    handleButton->setName("ImageButtonOpened");
    if (auto* host = SxToolkitHost::getInstance())
        host->showModal(slidePanel.getComponent(), false);
    autoCloseCheckbox->setChecked(sxShouldAutoClosePanel());
    panelOpen = true;
}

void SxGenericSlideLayoutComponent::closePanel()
{
    // This covers the opening slide too: a close request during it is dropped, not queued.
    if (slidePanel == nullptr || animator.isAnimating(slidePanel))
        return;
    // Moving by 256 takes the left edge from 744 to 1000, just out of sight; the park timer then
    // sets the parked bounds.
    sxSlidePanelOut(animator, *slidePanel, 256, slideMs);
    startTimer(GenericImageList::parkTimer, slideMs);
    startTimer(GenericImageList::endModalTimer, slideMs);
    // An anchor timer still pending would pull the panel back to its open place.
    stopTimer(GenericImageList::anchorTimer);
    if (handleButton != nullptr)
        handleButton->setName("ImageButtonClosed");
    panelOpen = false;
}

void SxGenericSlideLayoutComponent::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    if (!listeningToAnimator)
    {
        animator.addChangeListener(this);
        listeningToAnimator = true;
    }
    // Renaming a button changes what its click does. Of these branches, just the content one
    // stores the scroll position; closing by the handle or Close keeps the earlier one.
    const auto name = button->getName();
    if (name == "ImageButtonClosed")
        openPanel();
    else if (name == "ImageButtonOpened" || name == "ImageListCancel")
        closePanel();
    else
    {
        // Content of the rows.
        if (scroller != nullptr)
            savedViewPosition = scroller->getViewPosition();
        if (sxShouldAutoClosePanel())
        {
            closePanel();
            // 350 outlasts the 300 of the slide, so the update is due after the panel has been
            // parked.
            startTimer(GenericImageList::reportTimer, 350);
            panelOpen = false;
        }
        else
            triggerAsyncUpdate();
    }
}

void SxGenericSlideLayoutComponent::timerCallback(int timerId)
{
    // juce::MultiTimer repeats until stopped; stopping here makes a timer fire once per start.
    stopTimer(timerId);
    if (slidePanel == nullptr)
        return;
    switch (timerId)
    {
    case GenericImageList::anchorTimer:
        if (slidePanel->getParentComponent() != nullptr)
            sxSetBounds(*slidePanel, openedPanelBounds);
        break;
    case GenericImageList::parkTimer:
        // The bounds are set while the panel still has a parent to measure; detaching then freezes
        // them.
        sxSetBounds(*slidePanel, parkedPanelBounds);
        takePanelOffItsParent();
        break;
    case GenericImageList::reportTimer:
        triggerAsyncUpdate();
        break;
    case GenericImageList::endModalTimer:
        if (auto* host = SxToolkitHost::getInstance())
            host->endModal(slidePanel.getComponent());
        break;
    default:
        break;
    }
}

void SxGenericSlideLayoutComponent::controlChanged(juce::Component* component)
{
    // The null test matters before the panel is built, when autoCloseCheckbox is null too and a
    // null component would match it.
    if (component != nullptr && component == autoCloseCheckbox)
        sxStoreAutoClosePanel(autoCloseCheckbox->isChecked());
}
