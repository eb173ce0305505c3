/*
 * Runs a text bubble through its whole life inside the host's main component: fade in, hold, fade
 * out, deletion. The label's text decides the bubble's width, so setMessage has to come before
 * placeAbove. showMessage starts a timer that leads to hideMessage, which starts the one that
 * deletes this object, so it must be created with new.
 */
#include "widgets/SxTabTextAnimationComponent.h"

#include <algorithm>

#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabel.h"
#include "widgets/SxToolkitHost.h"

namespace
{
juce::Component* mainComponent()
{
    auto* host = SxToolkitHost::getInstance();
    return host != nullptr ? host->getMainComponent() : nullptr;
}
} // namespace

SxTabTextAnimationComponent::SxTabTextAnimationComponent() : SxComponent(juce::String())
{
    auto* image = new SxImageComponent(juce::String());
    image->setSize(150, 20);
    image->setImage(sxInterfaceImage("activity-window_small"), juce::RectanglePlacement::stretchToFit);
    image->setAlpha(0.0f);
    image->setInterceptsMouseClicks(false, false);
    if (auto* main = mainComponent())
        main->addAndMakeVisible(image);
    bubble = image;

    label = new SxLabel("SxTabControllerMessageLabel", {});
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    label->setSize(190, 40);
    image->addAndMakeVisible(label);
    label->setCentreRelative(0.5f, 0.5f);
}

SxTabTextAnimationComponent::~SxTabTextAnimationComponent()
{
    animator.cancelAllAnimations(false);
    // The safe pointer is null if the bubble was already deleted elsewhere, which prevents a
    // second delete.
    if (auto* image = bubble.getComponent())
    {
        sxDeleteChildrenLastFirst(*image);
        delete image;
    }
}

void SxTabTextAnimationComponent::setMessage(const juce::String& text)
{
    label->setText(text, juce::dontSendNotification);
}

void SxTabTextAnimationComponent::placeAbove(juce::Component* target, int offsetY)
{
    auto* main = mainComponent();
    if (bubble == nullptr || target == nullptr || main == nullptr)
        return;
    const int width = label->getTextWidth() + 30;
    const auto r = main->getLocalArea(target->getParentComponent(), target->getBounds());
    // With a main width of 400, a bubble 100 wide and a target centred at 380, x starts at 330,
    // overshoots by 30 and becomes 300.
    int x = r.getX() + r.getWidth() / 2 - width / 2;
    // Pushed left to end inside the main component, never starting left of it.
    x = std::max(0, x + std::min(0, main->getWidth() - x - width));
    bubble->setSize(width, bubble->getHeight());
    bubble->setTopLeftPosition(x, offsetY + r.getY() - bubble->getHeight() - 4);
    label->setCentreRelative(0.5f, 0.5f);
}

void SxTabTextAnimationComponent::showMessage(int milliseconds)
{
    animator.cancelAllAnimations(false);
    stopTimer(holdTimer);
    // Cancels a deletion still pending from an earlier hideMessage, which would otherwise remove
    // the bubble just shown again.
    stopTimer(goneTimer);
    fadingOut = false;
    if (bubble != nullptr)
    {
        // From the alpha the bubble has now, so a bubble caught fading out
        // comes back without a flash.
        bubble->setVisible(true);
        animator.animateComponent(bubble, bubble->getBounds(), 1.0f, milliseconds, false, 1.0, 1.0, 0);
    }
    // The hold counts from the end of the fade: a 200 ms fade with the default holdTime fires
    // after 1200 ms.
    startTimer(holdTimer, milliseconds + holdTime);
}

void SxTabTextAnimationComponent::hideMessage(int milliseconds)
{
    fadingOut = true;
    animator.fadeOut(bubble, milliseconds);
    startTimer(goneTimer, milliseconds + 50);
}

void SxTabTextAnimationComponent::timerCallback(int timerID)
{
    // These timers repeat until stopped, and after the delete below no member may be touched.
    stopTimer(timerID);
    if (timerID == holdTimer)
        hideMessage(300);
    else if (timerID == goneTimer)
    {
        fadingOut = false;
        delete this;
    }
}
