#pragma once

#include <vector>

#include "extras/tools/SxSegmentEditingTool.h"
#include "extras/tools/SxToolButtons.h"
#include "filters/SxPaperCreases.h"

class SxLayoutComponent;

// The owner of the creases the crease tool edits: a segment list and a crease
// record list of the same length and order. The tool takes both lists once,
// at construction, and keeps them.
class SxCreaseToolCallback
{
public:
    virtual std::vector<SxSegment>& getSegments() = 0;
    virtual std::vector<SxCreaseData>& getCreases() = 0;
    // A record for every segment the tool creates.
    virtual SxCreaseData newCrease() = 0;
    // After an edit of a segment or a record (-1: no selection).
    virtual void creaseChanged(int selectedIndex) = 0;
    // From setSelectedIndex (-1 none).
    virtual void segmentSelected(int index) = 0;

protected:
    ~SxCreaseToolCallback() = default;
};

// Draws and edits the creases of a paper sheet: the segments of the segment
// tool, each with a crease record, plus a duplicate button (a copy 50 image
// pixels right and down) and an edit button opening a call-out editor of the
// record. Controls of the editor write the record directly; the tool reports
// each change.
class SxCreaseTool : public SxSegmentEditingTool, public SxControlChangedCallback, public juce::Slider::Listener
{
public:
    // The call-out editor's box name.
    static constexpr const char* editorBoxName = "SegmentEditCalloutBox";

    // client must not be null.
    SxCreaseTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                 const juce::Image& onImage, SxCreaseToolCallback* client);
    // Closes an open editor: its controls write to the client's records and
    // report to the tool.
    ~SxCreaseTool() override;

    virtual void setSelectedIndex(int index);
    virtual void notifyCreaseChanged();
    // Appends a segment and a new record and selects it; reports no change.
    virtual void addSegment(const SxStrokePoint& start, const SxStrokePoint& end);
    // Removes segment and record; an index naming no crease does nothing.
    virtual void deleteSegment(int index);
    virtual void openCreaseEditor(int index);
    virtual void updateEditorControls();
    // Fills the editor component: compact (segment bars in a pair, three
    // sliders in a row) when it is under 150 pixels high, else five rows.
    virtual void buildCreaseEditor(int index);
    // Hosts the editor controls in a component of the client's own; the tool
    // does not take it over.
    virtual void setEditorComponent(SxLayoutComponent* component);

    void setActive(bool shouldBeActive) override;
    // The dismissed call-out closes the editor; the segment bars report.
    void controlChanged(juce::Component* control) override;
    void sliderValueChanged(juce::Slider*) override { notifyCreaseChanged(); }

    SxCreaseToolCallback* client = nullptr;
    std::vector<SxSegment>& segments;
    std::vector<SxCreaseData>& creases;
    bool showEditButton = true;
    bool hideButtons = false;
    // The call-out editor while it is open; editor.content is also the
    // component set by setEditorComponent.
    SxToolCallOutEditor editor;
    std::vector<juce::Component*> editorControls;

    // The record's crease types as the style bar shows them: a fold of the
    // sheet is "Fold", every crease-line type (thin, broad, step, groove) is
    // "Crease". Choosing "Crease" on a fold gives back the type the record
    // had before, or a broad crease.
    static constexpr int foldCreaseType = 3;
    static constexpr int defaultCreaseType = 1;

protected:
    std::vector<SxSegment>& segmentList() override { return segments; }
    void selectSegment(int index) override { setSelectedIndex(index); }
    void reportChanged() override { notifyCreaseChanged(); }
    void removeSegmentAt(int index) override;
    void segmentCreated() override;
    int buttonHitAt(const SxStrokePoint& m, juce::Point<float> viewPosition) override;
    void drawButtonsAt(juce::Graphics& g, const SxStrokePoint& m) override;
    bool buttonsEnabled() const override { return !hideButtons; }
    bool overlayHidden() const override { return editingSuspended; }
    void buttonReleased(int mode) override;

private:
    bool isCrease(int index) const { return index >= 0 && index < (int)creases.size(); }
    // The style bar's choice (0 "Crease", 1 "Fold") for the record at
    // editorIndex; written back into the record's type when the bar reports.
    void applyStyleChoice();

    int editorIndex = -1;
    int styleChoice = 0;
    int creaseTypeBeforeFold = defaultCreaseType;
};
