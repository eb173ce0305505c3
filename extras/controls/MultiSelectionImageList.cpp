/*
 * Keeps a choice of several items by name in selectedNames and draws it as frames laid over the
 * tiles. A tile click toggles its name there and redraws the frames, while clicks on other buttons
 * go to the base list. Because the choice is held as names and not as tile pointers,
 * buildComponents can rebuild the panel and put the frames back from the same list.
 */
#include "extras/controls/MultiSelectionImageList.h"

#include <algorithm>

#include "widgets/SxCheckbox.h"

MultiSelectionImageList::MultiSelectionImageList(const juce::String&, bool fullScreenPanel, bool useCallOut,
                                                 const juce::String& panelBounds)
    : GenericImageList(fullScreenPanel, useCallOut, panelBounds, false)
{
}

bool MultiSelectionImageList::isChosen(int index) const
{
    return index >= 0 && index < (int)itemNames.size() && selectedNames.contains(itemNames[(size_t)index], false);
}

void MultiSelectionImageList::buttonClicked(juce::Button* button)
{
    const auto tile = std::find(tiles.begin(), tiles.end(), button);
    if (tile == tiles.end())
    {
        GenericImageList::buttonClicked(button);
        return;
    }
    const auto index = (size_t)(tile - tiles.begin());
    if (index >= itemNames.size())
        return;
    const auto& name = itemNames[index];
    // The match is case-sensitive, as in isChosen, so two items with the same name are chosen and
    // dropped together.
    const int at = selectedNames.indexOf(name, false);
    if (at >= 0)
        selectedNames.remove(at);
    else
        selectedNames.add(name);
    showChosenTiles();
}

void MultiSelectionImageList::buildComponents(bool skipTiles)
{
    GenericImageList::buildComponents(skipTiles);
    if (autoCloseCheckbox != nullptr)
    {
        // The pointer has to leave framePieces before the delete, or that list would keep a
        // dangling entry.
        framePieces.erase(std::remove(framePieces.begin(), framePieces.end(), autoCloseCheckbox), framePieces.end());
        if (auto* parent = autoCloseCheckbox->getParentComponent())
            parent->removeChildComponent(autoCloseCheckbox);
        delete autoCloseCheckbox;
        autoCloseCheckbox = nullptr;
    }
    // The chosen tiles carry the frames; the single one would mark an item
    // that is not chosen.
    if (selectionFrame != nullptr)
        selectionFrame->setVisible(false);
    showChosenTiles();
}

void MultiSelectionImageList::showChosenTiles()
{
    // A frame already deleted elsewhere reads as null through its SafePointer, and deleting null
    // does nothing.
    for (auto& frame : chosenFrames)
        delete frame.getComponent();
    chosenFrames.clear();
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        auto* tile = tiles[i];
        auto* parent = tile->getParentComponent();
        if (parent == nullptr || !isChosen((int)i))
            continue;
        auto* frame = makePicture("chosenFrame", "ImageListBorder");
        frame->setBounds(tile->getBounds().expanded(3));
        parent->addAndMakeVisible(frame);
        chosenFrames.emplace_back(frame);
    }
}
