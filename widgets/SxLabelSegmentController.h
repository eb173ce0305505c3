#pragma once

#include "widgets/SegmentController.h"
#include "widgets/SxLabel.h"

// A caption above (or beside) a full-width segment bar whose selected index
// lives in an int of the owner. A choice writes the index into that int and
// then tells the owner through controlChanged; update() puts the bar back in
// line with the int without telling anyone.
//
// Owners build the row in this order: construct, set callback, setSize,
// setTooltip, addSegments, buildSegments (the bar lays its segments out once,
// from its width at that moment).
class SxLabelSegmentController : public SxComponent, public SegmentControllerCallback
{
public:
    // compact: a 22-pixel bar instead of 27; labelInline: the caption beside the bar.
    SxLabelSegmentController(const juce::String& name, const juce::String& labelText, int* value, bool labelInline,
                             bool compact);
    ~SxLabelSegmentController() override;

    void setTooltip(const juce::String& text);
    void addSegments(const juce::String& text, int count) { segmentController->addSegments(text, count); }
    void addSegmentTooltip(const juce::String& text) { segmentController->addSegmentTooltip(text); }
    void buildSegments() { segmentController->buildSegments(); }
    void clearSegments() { segmentController->clearSegments(); }
    // Selects without notification.
    void setSelectedIndex(int index) { segmentController->setSelectedIndex(index); }
    void setFontHeight(int height) { segmentController->fontHeight = height; }
    void bindValue(int* newValue) { value = newValue; }

    // Rebuilds the bar from a comma-separated list; a run of commas after an
    // entry counts as one separator. Fewer than two entries add two blank ones.
    void setSegmentTexts(const juce::String& commaList);
    // The labels joined with commas.
    juce::String getSegmentTexts() const;

    void update() override;
    void segmentChanged(int index, SegmentController* bar) override;

    SegmentController* segmentController = nullptr;
    SxControlChangedCallback* callback = nullptr;
    SxLabel* label = nullptr;
    int getLastIndex() const { return lastIndex; }

private:
    bool labelInline;
    int* value;
    int lastIndex = 0;
};
