#pragma once

#include <vector>

#include "widgets/SxComponent.h"

class SxLayoutComponent;

// A panel of pages (row stacks) that shows the one named by a variable of its
// client: update() cross-fades from the shown page to the chosen one (fade
// out 200 ms, a 10 ms pause, fade in 200 ms) and takes the chosen page's
// row height at once, so a surrounding row stack lays out what follows. An
// index naming no page shows none and keeps the height.
class SxTabController : public SxComponent, public juce::MultiTimer
{
  public:
    static constexpr int fadeInTimer = 100;

    // selectedIndex belongs to the client and must outlive the container.
    SxTabController(int* selectedIndex, const juce::String& name);
    ~SxTabController() override;

    // Adds count transparent pages (row stacks of the full width without a
    // scroll bar). Earlier pages stay children but leave the list.
    virtual void addPages(int count, int rowGap, int topOffset);
    // Starts the switch to the selected page: the shown one fades out and
    // the chosen one fades in 210 ms later.
    virtual void showSelectedPage();

    // Reloads every page, starts the switch and takes the selected page's
    // height, also in the bounds expression's height term.
    void update() override;
    void resized() override;
    void timerCallback(int id) override;

    int* selectedIndex = nullptr;
    int shownIndex = -1;
    std::vector<SxLayoutComponent*> pages;
    juce::ComponentAnimator animator;
    int rowGap = 0;
    int topOffset = 0;

  private:
    SxLayoutComponent* pageAt(int index) const;
};
