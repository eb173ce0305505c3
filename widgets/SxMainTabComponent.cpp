/*
 * Builds one page of a tabbed control panel together with the button that stands for it in the tab
 * bar. Rows are recorded with trackWidget and then handed to the layout's controller. Two pointers
 * hold the button: ownedTabButton decides who deletes it, tabButton only watches it, so after
 * handOverTabButton the page can still rename a button it no longer owns.
 */
#include "widgets/SxMainTabComponent.h"

#include "widgets/SxInterfaceImages.h"

SxMainTabComponent::SxMainTabComponent(bool isFullWidth, bool isScrollable) : SxLayoutComponent(isFullWidth, isScrollable)
{
    const auto home = sxInterfaceImage("icon_tab_home");
    const auto homeDown = sxInterfaceImage("icon_tab_home_down");
    auto* button = new SxTabSegmentButton();
    // Integer halves: an 81-pixel-wide picture gives a 40-pixel-wide button.
    button->setSize(home.getWidth() / 2, home.getHeight() / 2);
    button->setName("SxHomeTabButton");
    button->showImages(home, 1.0f, home, homeDown);
    button->normalImage = home;
    button->downImage = homeDown;
    button->selectedImage = homeDown;
    button->message = message;
    setTabButton(button);
}

SxMainTabComponent::~SxMainTabComponent() = default;

void SxMainTabComponent::setName(const juce::String& name)
{
    SxLayoutComponent::setName(name);
    if (auto* button = getTabButton())
        button->message = name;
    message = name;
}

void SxMainTabComponent::setTabButton(SxTabSegmentButton* button)
{
    // reset deletes the replaced button only if the page still owns it; after a hand-over it holds
    // null and the tab bar's button is left alone.
    ownedTabButton.reset(button);
    tabButton = button;
}

SxTabSegmentButton* SxMainTabComponent::handOverTabButton()
{
    return ownedTabButton.release();
}

void SxMainTabComponent::setTabImages(const juce::Image& normal, const juce::Image& down, const juce::Image& selected)
{
    auto* button = new SxTabSegmentButton();
    button->setSize(normal.getWidth() / 2, normal.getHeight() / 2);
    button->setName("SxHomeTabButton");
    button->showImages(normal, 0.9f, normal, down);
    button->normalImage = normal;
    button->downImage = down;
    button->selectedImage = selected;
    setTabButton(button);
    // The new button has no bubble text yet either; the next setName gives it to both.
    message = {};
}

void SxMainTabComponent::appendRow(juce::Component* control)
{
    trackWidget(control);
    controller->appendRow(control);
}

void SxMainTabComponent::addTripleRow(juce::Component* first, juce::Component* second, juce::Component* third,
                                      bool keep)
{
    trackWidget(first);
    trackWidget(second);
    trackWidget(third);
    controller->addTripleRow(first, second, third, keep);
}

void SxMainTabComponent::notifyPageSelected()
{
    if (listener != nullptr)
        listener->tabPageSelected(this);
}
