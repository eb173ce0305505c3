/*
 * Paints the splitter as a gradient picture stretched over the whole bar with a small dot on top,
 * and passes each move on to the owner.
 */
#include "app/GenericAppComponentStretchableLayoutResizerBar.h"

#include "app/GenericAppComponent.h"
#include "widgets/SxInterfaceImages.h"

GenericAppComponentStretchableLayoutResizerBar::GenericAppComponentStretchableLayoutResizerBar(
    juce::StretchableLayoutManager* layout, int itemIndex, bool isVertical, GenericAppComponent& owner)
    : juce::StretchableLayoutResizerBar(layout, itemIndex, isVertical), owner(owner)
{
    setName("splitterBar");
}

void GenericAppComponentStretchableLayoutResizerBar::paint(juce::Graphics& g)
{
    const juce::Image gradient = sxInterfaceImage("tab_breaker_bar_gradient");
    if (gradient.isValid())
        g.drawImage(gradient, 0, 0, getWidth(), getHeight(), 0, 0, gradient.getWidth(), gradient.getHeight());
    const juce::Image dot = sxInterfaceImage("tab_breaker_bar_dot");
    // Centred by half the dot's 6 pixels: on a bar 200 wide it covers x 97 to 102. The top stays
    // at 1 whatever the height.
    if (dot.isValid())
        g.drawImage(dot, getWidth() / 2 - 3, 1, 6, 6, 0, 0, dot.getWidth(), dot.getHeight());
}

void GenericAppComponentStretchableLayoutResizerBar::hasBeenMoved()
{
    // Replaces JUCE's default, which calls resized() on the bar's parent instead of on the main
    // component.
    owner.resized();
}
