#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GenericAppComponent;

// The bar between the layers place and the effect controls in the right-hand
// panel: a dark gradient with a grip dot in its middle. Dragged, it lets the
// main component lay the panel out again, which also stores the new sizes.
class GenericAppComponentStretchableLayoutResizerBar : public juce::StretchableLayoutResizerBar
{
  public:
    GenericAppComponentStretchableLayoutResizerBar(juce::StretchableLayoutManager* layout, int itemIndex,
                                                   bool isVertical, GenericAppComponent& owner);

    void paint(juce::Graphics& g) override;
    void hasBeenMoved() override;

  private:
    GenericAppComponent& owner;
};
