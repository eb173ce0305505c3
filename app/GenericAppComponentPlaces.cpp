/*
 * Slides the panel into or out of view along the parent's bottom edge and stores which state it
 * ended in. A click picks the direction by the button's name, then starts the animation and a
 * timer of the same 150 milliseconds. When the timer fires, the slide is ended, the panel is
 * pinned with bounds relative to its parent and the setting is written. The timer's id carries the
 * direction, so each slide has to start the matching timer.
 */
#include "app/GenericAppComponentPlaces.h"

#include "widgets/SxToolkitHost.h"

PresetPanelPlace::PresetPanelPlace()
{
    setName("presetControlComponent");
    setComponentID("presetControlComponent");
    setColor(SxRgbaPixel::fromArgb(255, 52, 52, 52));
}

// Animations are cancelled without jumping to their end position, since the panel is going away.
PresetPanelPlace::~PresetPanelPlace()
{
    for (int id : {(int)closedTimer, (int)openedTimer})
        stopTimer(id);
    animator.cancelAllAnimations(false);
}

bool PresetPanelPlace::isOpen() const
{
    return getParentComponent() != nullptr && getY() < getParentComponent()->getHeight();
}

void PresetPanelPlace::buttonClicked(juce::Button* button)
{
    if (button == nullptr || isSliding())
        return;
    const juce::String name = button->getName();
    const juce::Rectangle<int> bounds = getBounds();
    if (name == "upArrowButton")
    {
        // The positioner would hold the panel to its old bounds during the slide. The timer
        // callback sets relative bounds again.
        setPositioner(nullptr);
        // Overshoots by one pixel: a panel 140 high at 600 in a parent 600 high slides to 459, and
        // the timer then pins it at 460.
        animator.animateComponent(this, bounds.translated(0, -bounds.getHeight() - 1), 1.0f, 150, false, 0.5, 0.5, 1);
        startTimer(openedTimer, 150);
    }
    else if (name == "presetArrowDownButton")
    {
        setPositioner(nullptr);
        animator.animateComponent(this, bounds.translated(0, bounds.getHeight() + 1), 1.0f, 150, false, 0.5, 0.5, 0);
        startTimer(closedTimer, 150);
    }
}

void PresetPanelPlace::timerCallback(int timerId)
{
    stopTimer(timerId);
    // The slide is ended first: a frame in flight may have rounded the size.
    animator.cancelAnimation(this, true);
    const juce::String height(getHeight());
    if (timerId == openedTimer)
    {
        setBounds("0, parent.height - " + height + ", left + parent.width, top + " + height);
        storeOpened(true);
    }
    else if (timerId == closedTimer)
    {
        setBounds("0, parent.height, left + parent.width, top + " + height);
        storeOpened(false);
    }
}

void PresetPanelPlace::storeOpened(bool opened)
{
    auto* host = SxToolkitHost::getInstance();
    juce::PropertiesFile* settings = host != nullptr ? host->getSettings() : nullptr;
    if (settings == nullptr)
        return;
    // Closed is stored as an empty value, read back as false.
    settings->setValue("PresetManagerOpened", opened ? juce::var(true) : juce::var(juce::String()));
    settings->saveIfNeeded();
}
