/*
 * Keeps a list of pages stacked in one place and switches between them by alpha, 1 for the
 * selected page and 0 for the others. tabBar has to be set before addPage, or the page keeps its
 * button. Adding a page selects nothing: buildTabs and then selectPage follow once the pages are
 * in.
 */
#include "widgets/SxMainTabController.h"

#include "widgets/SxMainTabComponent.h"
#include "widgets/SxTabSegmentController.h"

SxMainTabController::~SxMainTabController()
{
    // The pages are the layer's: only let go of them.
    removeAllChildren();
}

SxMainTabComponent* SxMainTabController::getPage(int index) const
{
    // Null also stands for a page its owner has deleted: the slot stays, so the other indices
    // don't shift.
    return index >= 0 && index < (int) pages.size() ? pages[(size_t) index].getComponent() : nullptr;
}

void SxMainTabController::removeAllPages()
{
    removeAllChildren();
    pages.clear();
    if (tabBar != nullptr)
        tabBar->removeAllTabs();
    selectedIndex = -1;
}

void SxMainTabController::addPage(SxMainTabComponent* page)
{
    if (page == nullptr)
        return;
    pages.emplace_back(page);
    addAndMakeVisible(page);
    // Gives the page its own title again so that setName copies it to the button as well.
    page->setName(page->message);
    sxSetBounds(*page, "0, 0, parent.width, parent.height");
    page->setAlpha(0.0f);
    if (tabBar != nullptr)
        if (auto* button = page->handOverTabButton())
            tabBar->addTabButton(button);
}

void SxMainTabController::buildTabs()
{
    if (tabBar != nullptr)
        tabBar->buildTabBar();
}

void SxMainTabController::selectPage(int index, bool remember)
{
    if (index == selectedIndex || index < 0 || index >= (int) pages.size())
        return;
    if (tabBar != nullptr)
        tabBar->selectTab(index, false, remember);
    if (auto* previous = getPage(selectedIndex))
        previous->setAlpha(0.0f);
    auto* page = getPage(index);
    if (page != nullptr)
        page->setAlpha(1.0f);
    // Stored before the layer and the listener are told, so a call back into selectPage with the
    // same index returns at once.
    selectedIndex = index;
    if (layer != nullptr && remember)
        layer->rememberTabPage(index);
    if (page != nullptr && page->listener != nullptr)
        page->listener->tabPageSelected(page);
}

void SxMainTabController::selectPageComponent(SxMainTabComponent* page)
{
    if (page == nullptr || (getPage(selectedIndex) == page))
        return;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].getComponent() == page)
        {
            selectPage((int) i, true);
            return;
        }
}
