/*
 * Runs a row of picture tabs that choose a page. Tabs are added first, then buildTabBar() lays
 * them out in a holder and selects the first one, and from then on clicks go through selectTab(),
 * which swaps the pictures and tells the listener. A tab's place in the list is its page index.
 * The listener has to be set before the bar is built to hear of the first page.
 */
#include "widgets/SxTabSegmentController.h"

#include "widgets/ColorComponent.h"
#include "widgets/SxMainTabController.h"
#include "widgets/SxTabTextAnimationComponent.h"
#include "widgets/SxToolkitHost.h"

void SxTabSegmentButton::showImages(const juce::Image& normal, float normalOpacity, const juce::Image& over,
                                    const juce::Image& down)
{
    // The button is not resized, so swapping pictures leaves the layout alone. The zero alpha
    // threshold makes transparent parts clickable too.
    setImages(false, true, true, normal, normalOpacity, {}, over, 1.0f, {}, down, 1.0f, {}, 0.0f);
}

SxTabSegmentController::SxTabSegmentController() : SxComponent(juce::String()) {}

SxTabSegmentController::~SxTabSegmentController()
{
    removeAllTabs();
}

// Takes ownership: removeAllTabs() deletes the button. Its name is overwritten with its index,
// which buttonClicked() reads back.
void SxTabSegmentController::addTabButton(SxTabSegmentButton* button)
{
    if (button == nullptr)
        return;
    button->addListener(this);
    button->setName(juce::String((int) buttons.size()));
    buttons.push_back(button);
}

// The selection points into the list, so it is cleared with it. With holder null again,
// buildTabBar() can build a new bar.
void SxTabSegmentController::removeAllTabs()
{
    for (auto* button : buttons)
        delete button;
    buttons.clear();
    selectedButton = nullptr;
    if (holder != nullptr)
    {
        holder->removeAllChildren();
        delete holder;
        holder = nullptr;
    }
}

void SxTabSegmentController::buildTabBar()
{
    if (buttons.empty() || holder != nullptr)
        return;

    const int n = (int) buttons.size();
    // Pictures count at half their pixel width: three tabs with 120-pixel pictures and a gap of 10
    // need 3 * 60 + 3 * 10 = 210.
    const int width = n * (buttons.front()->selectedImage.getWidth() / 2) + n * tabGap;
    holder = new SxComponent(juce::String());
    addAndMakeVisible(holder);
    if (centred)
        sxSetBounds(*holder, "(parent.width / 2) - (" + juce::String(width / 2) + "), 0, left + " + juce::String(width) +
                                 ", top + parent.height");
    else
        sxSetBounds(*holder, "0, 0, left + " + juce::String(width) + ", top + parent.height");

    int x = tabGap / 2;
    for (auto* button : buttons)
    {
        holder->addAndMakeVisible(button);
        button->setTopLeftPosition(x, (int) ((holder->getHeight() - button->getHeight()) * 0.5));
        x += button->getWidth() + tabGap;
    }
    if (selectedButton == nullptr)
        selectedButton = buttons.front();
    holder->setVisible(hideSingleTab && n >= 2);
    selectTab(0, true, false);
}

// An index out of range changes nothing. The old tab is reset before the new one is marked, so
// selecting the current tab again also ends up right.
void SxTabSegmentController::selectTab(int index, bool notify, bool remember)
{
    if (index < 0 || index >= (int) buttons.size())
        return;
    if (selectedButton != nullptr)
    {
        selectedButton->showImages(selectedButton->normalImage, 1.0f, selectedButton->normalImage,
                                   selectedButton->downImage);
        selectedButton->setInterceptsMouseClicks(true, true);
    }
    selectedButton = buttons[(size_t) index];
    selectedButton->showImages(selectedButton->selectedImage, 1.0f, selectedButton->selectedImage,
                               selectedButton->selectedImage);
    // The selected tab cannot be clicked.
    selectedButton->setInterceptsMouseClicks(false, false);
    if (notify && listener != nullptr)
        listener->selectPage(index, remember);
    repaint();
}

void SxTabSegmentController::paint(juce::Graphics& g)
{
    g.fillAll(sxColour(backgroundColour));
    if (selectedButton == nullptr || holder == nullptr || (hideSingleTab && buttons.size() < 2))
        return;
    g.setColour(sxColour(highlightColour));
    // Half a gap is added on each side, so the highlights of neighbouring tabs would meet without
    // a space.
    g.fillRect(holder->getX() + selectedButton->getX() - tabGap / 2, 0, tabGap + selectedButton->getWidth(),
               holder->getHeight());
}

void SxTabSegmentController::buttonClicked(juce::Button* button)
{
    if (listener == nullptr || button == nullptr || button == selectedButton)
        return;
    auto* tab = dynamic_cast<SxTabSegmentButton*>(button);
    if (tab == nullptr)
        return;
    const int index = tab->getName().getIntValue();
    // The bubble lives on the main component and deletes itself when it has faded.
    if (auto* host = SxToolkitHost::getInstance(); host != nullptr && host->getMainComponent() != nullptr)
    {
        auto* bubble = new SxTabTextAnimationComponent();
        bubble->setMessage(tab->message);
        bubble->placeAbove(tab, -5);
        bubble->showMessage(300);
        lastMessage = bubble;
    }
    // A click asks the listener to remember the page, unlike the first selection made by
    // buildTabBar().
    selectTab(index, true, true);
}
