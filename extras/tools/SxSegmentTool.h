#pragma once

#include <vector>

#include "extras/tools/SxSegmentEditingTool.h"

// The owner of the segments the segment tool edits. The tool asks for the
// list at every access and never keeps it.
class SxSegmentToolCallback
{
public:
    virtual std::vector<SxSegment>& getSegments() = 0;
    // After an edit; selectedIndex is the tool's selection (-1 none).
    virtual void segmentsChanged(int selectedIndex) = 0;
    // From setSelectedIndex (-1 none).
    virtual void segmentSelected(int index) = 0;

protected:
    ~SxSegmentToolCallback() = default;
};

// Draws, selects, reshapes, moves and deletes straight segments over the
// image (see SxSegmentEditingTool for the pointer rules). The selected
// segment shows its handles and a delete button above its midpoint; Delete
// and Backspace remove it. The client must be set before the tool is made
// current.
class SxSegmentTool : public SxSegmentEditingTool
{
public:
    SxSegmentTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                  const juce::Image& onImage, SxSegmentToolCallback* client);

    virtual void setSelectedIndex(int index);
    virtual void notifySegmentsChanged();
    virtual void addSegment(const SxStrokePoint& start, const SxStrokePoint& end);
    virtual void deleteSelectedSegment();

    // The delete button of a segment whose midpoint is at this view point:
    // the inclusive 22 x 22 rectangle centred 28 pixels above it.
    static SxFloatRect getDeleteButtonRect(const SxStrokePoint& viewPoint);

    void setActive(bool shouldBeActive) override;
    // Delete and Backspace remove the selected segment; the key is always
    // reported as not handled so later handlers see it too.
    bool canvasKeyPressed(const juce::KeyPress& key) override;
    bool canvasKeyStateChanged(bool) override { return false; }

    SxSegmentToolCallback* client = nullptr;
    // Draw nothing while editing is suspended.
    bool hideOverlayWhenSuspended = false;

protected:
    std::vector<SxSegment>& segmentList() override;
    void selectSegment(int index) override { setSelectedIndex(index); }
    void reportChanged() override { notifySegmentsChanged(); }
    void removeSegmentAt(int index) override;
    int buttonHitAt(const SxStrokePoint& m, juce::Point<float> viewPosition) override;
    void drawButtonsAt(juce::Graphics& g, const SxStrokePoint& m) override;
    bool overlayHidden() const override { return editingSuspended && hideOverlayWhenSuspended; }
};
