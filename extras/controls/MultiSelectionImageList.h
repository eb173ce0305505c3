#pragma once

#include <vector>

#include "widgets/GenericImageList.h"

// The toolkit's pop-open image list in which several items can be chosen: a
// tile click adds the item's name to selectedNames or takes it out again,
// frames every chosen tile with "ImageListBorder" and leaves the panel open.
// Nobody is told; the owner reads selectedNames when it needs them. The
// panel has no auto-close box, and the list's single selection frame is not
// shown. The opener, "Close" and the other panel buttons work as in the
// base list.
class MultiSelectionImageList : public GenericImageList
{
  public:
    // The name is not applied: the owner names the list.
    MultiSelectionImageList(const juce::String& name, bool fullScreenPanel, bool useCallOut,
                            const juce::String& panelBounds);

    void buttonClicked(juce::Button* button) override;
    void buildComponents(bool skipTiles) override;

    // True when the item's name is chosen.
    bool isChosen(int index) const;

    // In the order chosen, each name once.
    juce::StringArray selectedNames;

  private:
    // Frames the tiles of the chosen items, and only those.
    void showChosenTiles();

    std::vector<juce::Component::SafePointer<juce::Component>> chosenFrames;
};
