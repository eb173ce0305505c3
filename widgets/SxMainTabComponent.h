#pragma once

#include <memory>

#include "widgets/SxLayoutComponent.h"
#include "widgets/SxTabSegmentController.h"
#include "widgets/SxToolCallback.h"
#include "widgets/SxToolkitCallbacks.h"

// One page of an effect's control panel: a scrolling column of control rows
// that also carries the button representing it in the tab bar. The page
// owns its tab button until the page controller hands it to the tab bar; a
// button replaced before then is deleted by the page.
class SxMainTabComponent : public SxLayoutComponent, public SxToolCallback, public SxControlChangedCallback
{
public:
    // The default tab: the home icon.
    SxMainTabComponent(bool fullWidth, bool scrollable);
    ~SxMainTabComponent() override;

    // The page's name, its title and its tab's bubble text.
    void setName(const juce::String& name) override;
    void paint(juce::Graphics&) override {}
    void resized() override {}
    void dismiss() override {}

    // A new tab button showing the three images (sized to half the normal
    // one); the title becomes empty.
    virtual void setTabImages(const juce::Image& normal, const juce::Image& down, const juce::Image& selected);
    // Puts an effect's own tab button in place of the page's.
    void setTabButton(SxTabSegmentButton* button);
    // Appends a row, tracking it when it is a widget.
    virtual void appendRow(juce::Component* control);
    virtual void addTripleRow(juce::Component* first, juce::Component* second, juce::Component* third, bool keep);
    template <typename Slider = SxSlider>
    Slider* findSliderByName(const juce::String& name) const
    {
        return controller != nullptr ? controller->findSliderByName<Slider>(name) : nullptr;
    }
    // Tells the listener the page was selected.
    void notifyPageSelected();

    // The button of the page's tab, null once the tab bar has deleted it.
    SxTabSegmentButton* getTabButton() const { return tabButton.getComponent(); }
    // The page controller takes the button for the tab bar: the page no
    // longer owns it. Null when the page has handed it over already.
    SxTabSegmentButton* handOverTabButton();

    SxMainTabComponentCallback* listener = nullptr;
    juce::String message;

private:
    juce::Component::SafePointer<SxTabSegmentButton> tabButton;
    std::unique_ptr<SxTabSegmentButton> ownedTabButton;
};
