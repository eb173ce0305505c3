#pragma once

#include <vector>

#include "image/SxRgbaPixel.h"
#include "widgets/SxComponent.h"

class SxMainTabController;
class SxTabTextAnimationComponent;

// The button of one tab: the normal and pressed looks while the tab is not
// selected, the look of the selected tab, and the text of the bubble shown
// when the tab is clicked.
class SxTabSegmentButton : public juce::ImageButton
{
public:
    SxTabSegmentButton() : juce::ImageButton(juce::String()) {}

    // Shows the three images with the tab's usual settings: drawn at the
    // button's size, proportions kept, no overlay colours.
    void showImages(const juce::Image& normal, float normalOpacity, const juce::Image& over, const juce::Image& down);

    juce::Image normalImage;
    juce::Image downImage;
    juce::Image selectedImage;
    juce::String message;
};

// The tab bar: a row of tab buttons in a holder, with a highlight behind the
// selected one. It owns its buttons from the moment they are added. With the
// single-tab rule on, the buttons and the highlight appear only when there are
// at least two tabs.
class SxTabSegmentController : public SxComponent, public juce::Button::Listener
{
public:
    SxTabSegmentController();
    ~SxTabSegmentController() override;

    // The button is named after its index ("0", "1", ...) and appended.
    virtual void addTabButton(SxTabSegmentButton* button);
    // Marks the tab at index as selected; notify tells the listener, which
    // shows the page (and, with remember, tells the layer).
    virtual void selectTab(int index, bool notify, bool remember);
    // Deletes every button and the holder, so that the bar can be built again.
    virtual void removeAllTabs();
    // Puts the buttons into a new holder (once per filling) and selects tab 0.
    virtual void buildTabBar();

    void paint(juce::Graphics& g) override;
    void buttonClicked(juce::Button* button) override;

    bool centred = true;
    int tabGap = 14;
    bool hideSingleTab = true;
    SxRgbaPixel highlightColour = SxRgbaPixel::fromArgb(255, 52, 52, 52);
    SxRgbaPixel backgroundColour = SxRgbaPixel::fromArgb(0, 255, 255, 255);
    SxMainTabController* listener = nullptr;
    SxComponent* holder = nullptr;
    SxTabSegmentButton* selectedButton = nullptr;
    std::vector<SxTabSegmentButton*> buttons;
    // The bubble of the last click while it lasts (it deletes itself).
    juce::Component::SafePointer<SxTabTextAnimationComponent> lastMessage;
};
