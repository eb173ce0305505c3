#pragma once

#include <vector>

#include "widgets/SxComponent.h"

class SxMainTabComponent;
class SxTabPageOwner;
class SxTabSegmentController;

// The stack of an effect's pages, of which exactly one is opaque at a time;
// all of them stay visible children and only their alpha changes. The pages
// belong to the layer that made them: the controller never deletes one, and
// lets go of those it still holds before it goes.
class SxMainTabController : public SxComponent, public juce::MultiTimer
{
public:
    SxMainTabController() : SxComponent(juce::String()) {}
    ~SxMainTabController() override;

    // Lets go of every page (none is deleted), empties the tab bar.
    virtual void removeAllPages();
    // The page becomes a child filling the controller, transparent, and its
    // tab button goes to the tab bar (which owns it from then on).
    virtual void addPage(SxMainTabComponent* page);
    virtual void buildTabs();
    // Shows the page at index; remember tells the layer the user picked it.
    virtual void selectPage(int index, bool remember);
    virtual void selectPageComponent(SxMainTabComponent* page);

    void timerCallback(int) override {}

    int getNumPages() const noexcept { return (int) pages.size(); }
    SxMainTabComponent* getPage(int index) const;

    // The layer whose pages are shown; not owned.
    SxTabPageOwner* layer = nullptr;
    SxTabSegmentController* tabBar = nullptr;
    int selectedIndex = -1;

private:
    std::vector<juce::Component::SafePointer<SxMainTabComponent>> pages;
};
