#pragma once

#include <functional>
#include <memory>

#include "widgets/SxCallOutBox.h"

// The enlarged picture of a list's tile, shown in a call-out beside the tile
// while the pointer rests on it. The list owns one and hands it to its tiles;
// it holds the call-out and the panel in it, so at most one preview of the
// list is on screen and nothing of it outlives the list. The call-out is a
// child of the main component and may go first when the main component is
// deleted: it is watched, never touched once gone.
//
// A tile keeps the preview's timer (id closeTimer of the tile's own
// MultiTimer): the preview starts it on opening and stops it on closing.
class SxHoverPreview
{
public:
    static constexpr int closeTimer = 1;
    static constexpr int closeMilliseconds = 10000;

    SxHoverPreview() = default;
    // Closes the preview it shows.
    ~SxHoverPreview();

    // Opens tile's preview: closes the one shown, makes the panel, shows it in
    // a call-out pointing at the tile's bounds in the main component (its
    // parent) and restarts the tile's timer. Nothing without a main
    // component or while the tile has no parent.
    void open(juce::Component& tile, juce::MultiTimer& tileTimer,
              const std::function<std::unique_ptr<SxComponent>()>& makePanel);
    // Closes the preview, if any: the call-out's dismiss hook runs, the
    // call-out and the panel are deleted and the tile's timer stops.
    void close();
    // A tile is going away: closes the preview when it is the tile's, or
    // whichever it is unless the application is quitting.
    void tileDeleted(const juce::Component& tile);

    bool isOpen() const { return box != nullptr; }
    bool isOpenFor(const juce::Component& tile) const { return isOpen() && shownTile == &tile; }
    // The call-out on screen and the panel in it, null when none.
    SxCallOutBox* getCallOut() const { return box.getComponent(); }
    SxComponent* getPanel() const { return panel.get(); }

private:
    juce::Component::SafePointer<SxCallOutBox> box;
    std::unique_ptr<SxComponent> panel;
    juce::Component::SafePointer<juce::Component> shownTile;
    juce::MultiTimer* shownTimer = nullptr;

    JUCE_DECLARE_NON_COPYABLE(SxHoverPreview)
};
