/*
 * Pages lie on top of one another and one at a time is faded into view. update() refreshes the
 * pages, starts the switch and takes the selected page's height; the timer later finishes the
 * switch and records the page in shownIndex. The selection is read afresh through the client's
 * pointer at each of these steps, so the timer shows the page selected when it fires.
 */
#include "extras/controls/SxTabController.h"

#include "widgets/SxLayoutComponent.h"
#include "widgets/SxLayoutController.h"

SxTabController::SxTabController(int* selectedIndex_, const juce::String& name) : selectedIndex(selectedIndex_)
{
    setName(name);
}

SxTabController::~SxTabController()
{
    // Both the pending switch and a running fade refer to this object or its pages, so they end
    // before the members go.
    stopTimer(fadeInTimer);
    animator.cancelAllAnimations(false);
}

SxLayoutComponent* SxTabController::pageAt(int index) const
{
    return index >= 0 && index < (int)pages.size() ? pages[(size_t)index] : nullptr;
}

void SxTabController::addPages(int count, int gap, int offset)
{
    pages.clear();
    rowGap = gap;
    topOffset = offset;
    for (int i = 0; i < count; ++i)
    {
        auto* page = new SxLayoutComponent(true, false);
        page->rebuild(gap, offset);
        sxSetBounds(*page, "0, 0, left + parent.width, top + parent.height");
        pages.push_back(page);
        addAndMakeVisible(page);
        page->setAlpha(0.0f);
    }
}

void SxTabController::showSelectedPage()
{
    const int selected = selectedIndex != nullptr ? *selectedIndex : -1;
    // shownIndex keeps the old page until the timer fires. Going back to that page within the 210
    // ms therefore returns here, and the timer still running fades it in again.
    if (shownIndex == selected)
        return;
    if (auto* shown = pageAt(shownIndex))
        animator.fadeOut(shown, 200);
    if (pageAt(selected) != nullptr)
    {
        startTimer(fadeInTimer, 210);
    }
    else
    {
        // Nothing to fade in: no page shows.
        stopTimer(fadeInTimer);
        shownIndex = -1;
    }
}

void SxTabController::timerCallback(int id)
{
    // JUCE timers repeat, so stopping first makes this a single shot.
    stopTimer(id);
    const int selected = selectedIndex != nullptr ? *selectedIndex : -1;
    auto* page = pageAt(selected);
    if (page == nullptr)
        return;
    if (id == fadeInTimer)
        animator.fadeIn(page, 200);
    shownIndex = selected;
}

void SxTabController::update()
{
    for (auto* page : pages)
        page->update();
    showSelectedPage();

    auto* page = pageAt(selectedIndex != nullptr ? *selectedIndex : -1);
    if (page == nullptr || page->controller == nullptr)
        return;
    // Must come before totalHeight is read, which would otherwise hold the height of an earlier
    // layout.
    page->controller->computeTotalHeight(true);
    const int h = page->controller->totalHeight;

    auto parts = juce::StringArray::fromTokens(sxStoredBoundsExpression(*this), ",", {});
    // Expressions that do not split into exactly four terms, for instance with commas inside a
    // term, are left alone; then only the pixel size below changes.
    if (parts.size() == 4)
    {
        for (int i = 0; i < 3; ++i)
            parts.set(i, parts[i].removeCharacters(" \t"));
        // Only the height changes: a row stack that placed the container
        // keeps it where it put it.
        const juce::Point<int> placed = getPosition();
        // With h = 120, "0, 40, left + 300, top + 90" becomes "0, 40, left+300, top + 120".
        setBounds(parts[0] + ", " + parts[1] + ", " + parts[2] + ", top + " + juce::String(h));
        setTopLeftPosition(placed);
    }
    setSize(getWidth(), h);
}

void SxTabController::resized()
{
    for (auto* page : pages)
    {
        // Without its positioner a page can no longer be moved back by a bounds expression after
        // the plain bounds are set.
        page->setPositioner(nullptr);
        page->setBounds(0, 0, getWidth(), getHeight());
    }
}
