/*
 * Shows and removes one call-out with its panel for a tile: open() first closes what is shown,
 * then records the tile and its timer, and close() undoes this in reverse, call-out before panel.
 */
#include "widgets/SxHoverPreview.h"

#include "widgets/SxCallOutBox.h"
#include "widgets/SxToolkitHost.h"

SxHoverPreview::~SxHoverPreview()
{
    close();
}

void SxHoverPreview::open(juce::Component& tile, juce::MultiTimer& tileTimer,
                          const std::function<std::unique_ptr<SxComponent>()>& makePanel)
{
    if (isOpen())
        close();
    auto* host = SxToolkitHost::getInstance();
    juce::Component* main = host != nullptr ? host->getMainComponent() : nullptr;
    auto* parent = tile.getParentComponent();
    if (main == nullptr || parent == nullptr)
        return;
    panel = makePanel();
    box = new SxCallOutBox(panel.get(), main->getLocalArea(parent, tile.getBounds()), main, false);
    shownTile = &tile;
    shownTimer = &tileTimer;
    tileTimer.stopTimer(closeTimer);
    tileTimer.startTimer(closeTimer, closeMilliseconds);
}

void SxHoverPreview::close()
{
    // shownTile turns null by itself when the tile is deleted, but shownTimer does not, so the
    // timer is touched only while the tile still exists.
    if (shownTile != nullptr && shownTimer != nullptr)
        shownTimer->stopTimer(closeTimer);
    shownTile = nullptr;
    shownTimer = nullptr;
    if (auto* shown = box.getComponent())
    {
        // Cleared first, so isOpen() already answers false while dismiss() runs.
        box = nullptr;
        shown->dismiss();
        delete shown; // gives the panel back; the panel goes below
    }
    panel.reset();
}

void SxHoverPreview::tileDeleted(const juce::Component& tile)
{
    auto* host = SxToolkitHost::getInstance();
    const bool quitting = host != nullptr && host->isQuitInProgress();
    if (shownTile == &tile || (!quitting && isOpen()))
        close();
}
