#pragma once

#include <vector>

#include "widgets/SxComponent.h"
#include "widgets/SxScroller.h"

// Segment bars: a row of touching buttons of which exactly one is selected,
// drawn as one rounded bar of image slices. Bars 27 pixels high or more use
// the "seg_phone_*" slices, lower ones the "seg_small_*" slices.

// One segment. Its component name is its 0-based index in decimal, which the
// bar reads back on a click. The label with the segment's text is a child.
class SxSegmentButton : public juce::Button
{
public:
    explicit SxSegmentButton(int index);
    ~SxSegmentButton() override;

    // The segment is the bar's selected one.
    bool selected = false;
    // The bar, asked only whether it is enabled (dimming). Not owned.
    juce::Component* owner = nullptr;

protected:
    // Draws the middle, left and right slices of the set named by prefix
    // ("seg_phone_" or "seg_small_" is put in front), normal or active.
    struct SliceNames
    {
        const char* left;
        const char* right;
        const char* leftActive;
        const char* rightActive;
    };
    void paintSlices(juce::Graphics& g, bool isButtonDown, const SliceNames& names, bool fullOpacityWhenSelected);
};

class SxSegmentLeftButton : public SxSegmentButton
{
public:
    using SxSegmentButton::SxSegmentButton;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

class SxSegmentCenterButton : public SxSegmentButton
{
public:
    using SxSegmentButton::SxSegmentButton;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

// The last segment. Selected, it stays at full opacity on a disabled bar.
class SxSegmentRightButton : public SxSegmentButton
{
public:
    using SxSegmentButton::SxSegmentButton;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

// The fixed bar: its segments share its width, laid out once by buildSegments.
class SegmentController : public juce::Component, public juce::Button::Listener
{
public:
    // fullWidth: the segments take the whole width; otherwise 10 pixels are
    // kept for the last segment.
    explicit SegmentController(bool fullWidth);
    ~SegmentController() override;

    // Appends count labels of text; an empty text numbers them from 1 by
    // their position in the bar.
    void addSegments(const juce::String& text, int count);
    void addSegmentTooltip(const juce::String& text);
    // Creates the segment buttons at the bar's current size and selects the
    // first without notification. Without labels nothing is built.
    void buildSegments();
    // Selects without notification; an index out of range selects the last.
    void setSelectedIndex(int index);
    // The first selected segment, or -1.
    int getSelectedIndex() const;
    // Replaces one label and rebuilds the bar.
    void setSegmentLabel(int index, const juce::String& text);
    // Removes the labels and the buttons and forgets the selection.
    void clearSegments();
    // Turns click handling on or off; the component's enabled state stays.
    void setEnabled(bool shouldBeEnabled);
    bool isInteractive() const { return interactive; }

    void buttonClicked(juce::Button* button) override;
    void resized() override {}

    juce::Component* segmentHolder = nullptr;
    std::vector<SxSegmentButton*> segmentButtons;
    std::vector<juce::String> segmentLabels;
    std::vector<juce::String> segmentTooltips;
    SegmentControllerCallback* callback = nullptr;
    // The tooltip of every segment when no per-segment tooltips were added.
    juce::String tooltip;
    int fontHeight = 12;

private:
    void deleteSegments();

    bool fullWidth;
    SxSegmentButton* selectedButton = nullptr;
    bool interactive = true;
};

// The scrolling bar: segments of a fixed width in a strip that scrolls
// between two arrows, on a background picture. It reports itself as the bar
// in segmentChanged; receivers compare the argument with the bars they own.
class SxScrollingSegmentController : public juce::Component, public juce::Button::Listener, public SxScrollerCallback
{
public:
    // centred: the strip is centred under the segments' total width.
    explicit SxScrollingSegmentController(bool centred);
    ~SxScrollingSegmentController() override;

    void addSegment(const juce::String& label);
    // Builds the frame, the strip and the segments at the bar's current
    // height and selects the first without notification.
    void buildSegments();
    // Selects without notification; an index out of range changes nothing.
    void setSelectedIndex(int index);
    int getSelectedIndex() const;
    void clearSegments();
    void setEnabled(bool shouldBeEnabled);

    void buttonClicked(juce::Button* button) override;
    void paint(juce::Graphics&) override {}
    void resized() override;
    // Shows and hides the arrows as the strip scrolls.
    void scrollerMoved(SxScroller* scroller, const juce::Rectangle<int>& visibleArea) override;

    int segmentWidth = 50;
    juce::Array<SxSegmentButton*> segmentButtons;
    juce::Array<juce::String> segmentLabels;
    SegmentControllerCallback* callback = nullptr;

    juce::Component* content = nullptr;
    juce::Component* frameHolder = nullptr;
    SxScroller* scroller = nullptr;
    juce::ImageButton* leftArrow = nullptr;
    juce::ImageButton* rightArrow = nullptr;

private:
    void updateArrows();

    bool centred;
    SxSegmentButton* selectedButton = nullptr;
    bool interactive = true;
};
