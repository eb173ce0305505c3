/*
 * Slides a panel in from the right edge of the host's panel area and out again, then deletes it.
 * showPanel builds the children and starts a chain of one-shot timers: slide in, then anchor to
 * the area. closePanel and dismiss differ only in the callback they make; both end in slideOut,
 * which starts the timer that deletes the object. The panel must therefore be created with new,
 * and nobody may keep using it after closing.
 */
#include "widgets/SxSlideInComponent.h"

#include "widgets/SxImageButton.h"
#include "widgets/SxPanelComponent.h"
#include "widgets/SxToolkitHost.h"

SxSlideInComponent::SxSlideInComponent(const juce::String& name, SxSlideInComponentCallback* callback)
    : SxComponent(name), callback(callback)
{
}

SxSlideInComponent::~SxSlideInComponent()
{
    stopTimer(slideInTimer);
    stopTimer(anchorTimer);
    stopTimer(deleteTimer);
    animator.cancelAllAnimations(false);
    sxDeleteChildrenLastFirst(*this);
}

void SxSlideInComponent::showPanel(const juce::String& title, juce::Component* content,
                                   const juce::String& closeButtonText)
{
    auto* host = SxToolkitHost::getInstance();
    if (auto* area = host != nullptr ? host->getPanelArea() : nullptr)
        area->addAndMakeVisible(this);
    // Needs the parent set above. The strings give left, top, right and bottom, so in an area 800
    // wide the panel spans 800 to 1600, just out of sight.
    setBounds("parent.width, 0, left + parent.width, top+parent.height");

    panel = new SxPanelComponent(true);
    addAndMakeVisible(panel);
    sxSetBounds(*panel, "0, 0, left + parent.width, top + parent.height");
    panel->setTitle(title);
    panel->buildPanel();

    inside = new SxComponent("PanelInsideComponent");
    addAndMakeVisible(inside);
    sxSetBounds(*inside, "0, 33, parent.width, parent.height - 33");
    if (content != nullptr)
        inside->addAndMakeVisible(content);

    auto* closeButton = new SxThreeImageButton("closeButton", closeButtonText, false);
    closeButton->setSize(100, 23);
    addAndMakeVisible(closeButton);
    // In a panel of 800 by 600 the button spans 350 to 450 and 570 to 593, below the inside
    // component, which ends at 567.
    sxSetBounds(*closeButton, "(parent.width / 2) - (100 / 2), parent.height - 30, left + 100, top + 23");
    closeButton->addListener(this);

    startTimer(slideInTimer, 100);
    if (host != nullptr)
        host->showModal(this, false);
}

void SxSlideInComponent::closePanel()
{
    if (closing)
        return;
    // Set before the callback, so a callback that calls closePanel or dismiss again returns at
    // once. It must not delete the panel, as slideOut still runs.
    closing = true;
    if (callback != nullptr)
        callback->panelClosed(this);
    slideOut();
}

void SxSlideInComponent::dismiss()
{
    if (closing)
        return;
    closing = true;
    if (callback != nullptr)
        callback->panelDismissed(this);
    slideOut();
}

void SxSlideInComponent::buttonClicked(juce::Button* button)
{
    if (button != nullptr && button->getName() == "closeButton")
        closePanel();
}

void SxSlideInComponent::slideOut()
{
    // A slide-in or anchoring still pending would bring the panel back.
    stopTimer(slideInTimer);
    stopTimer(anchorTimer);
    // Drops the relative bounds, which would put the panel back if the area were resized during
    // the slide.
    setPositioner(nullptr);
    // Mid-slide the bounds are rounded outwards: the size is the destination's.
    const auto size = animator.getComponentDestination(this);
    animator.animateComponent(this, {size.getWidth() + 1, 0, size.getWidth(), size.getHeight()}, 1.0f, 500, false,
                              0.5, 0.5, 10);
    // Leaves the 500 ms slide time to finish before the object goes.
    startTimer(deleteTimer, 1000);
    if (auto* host = SxToolkitHost::getInstance())
        host->endModal(this);
}

void SxSlideInComponent::timerCallback(int timerID)
{
    // Makes each timer fire once, and has to come before the branch that deletes this object.
    stopTimer(timerID);
    if (timerID == slideInTimer)
    {
        const auto size = animator.getComponentDestination(this);
        animator.animateComponent(this, {0, 0, size.getWidth(), size.getHeight()}, 1.0f, 300, false, 0.5, 0.5, 10);
        startTimer(anchorTimer, 350);
    }
    else if (timerID == anchorTimer)
    {
        // From now on the panel follows the panel area when it is resized.
        auto* host = SxToolkitHost::getInstance();
        auto* area = host != nullptr ? host->getPanelArea() : nullptr;
        const int areaWidth = area != nullptr ? area->getWidth() : getWidth();
        setBounds("parent.width - " + juce::String(areaWidth) + ", 0, left + parent.width, top+parent.height");
    }
    else if (timerID == deleteTimer)
    {
        delete this;
    }
}

bool SxSlideInComponentDocumentActive::canModalEventBeSentToComponent(const juce::Component* target)
{
    auto* host = SxToolkitHost::getInstance();
    // Lets events through to the document view itself, not to its children. The null test keeps a
    // null target from matching a null view.
    return host != nullptr && target != nullptr && target == host->getDocumentView();
}
