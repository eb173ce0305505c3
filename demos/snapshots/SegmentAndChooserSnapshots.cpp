// Snapshots of the segment bars, the labelled segment row, the offset pad,
// the combo boxes and the pop-over lists in their states, on the dark grey
// of the control panels.
#include "demos/snapshots/WidgetSnapshots.h"
#include "widgets/SegmentController.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxOffsetControl.h"

namespace
{
const juce::Colour panelGrey(53, 53, 53);

// A grey area holding one component at the given bounds; it deletes its children.
class Panel : public SxComponent
{
public:
    Panel(int w, int h) { setSize(w, h); }
    void paint(juce::Graphics& g) override { g.fillAll(panelGrey); }
};

std::unique_ptr<juce::Component> fixedBar(int height, int selected, bool disabled, int count = 3)
{
    // Leaves 8 pixels around the bar: 240 + 8 + 8 across, and for a height of 27 a panel 43 tall.
    auto panel = std::make_unique<Panel>(256, height + 16);
    auto* bar = new SegmentController(true);
    bar->setName("bar");
    panel->addAndMakeVisible(bar);
    bar->setBounds(8, 8, 240, height);
    const char* labels[] = {"Textured", "Thick", "Smooth", "Fine"};
    // count must not pass 4, the number of labels. The bar is built after the segments are added,
    // and the selection follows once the segments exist.
    for (int i = 0; i < count; ++i)
        bar->addSegments(labels[i], 1);
    bar->buildSegments();
    bar->setSelectedIndex(selected);
    // Only the panel is disabled; a juce component counts as disabled when its parent is, so this
    // reaches the bar too.
    if (disabled)
        panel->setEnabled(false);
    return panel;
}

std::unique_ptr<juce::Component> pressedBar()
{
    auto panel = fixedBar(27, 0, false);
    // The bar is the panel's only child, so it has index 0; a different child put before it would
    // make the cast give null.
    auto* bar = dynamic_cast<SegmentController*>(panel->getChildComponent(0));
    // Segment 0 is selected and segment 1 pressed, so both looks appear side by side.
    bar->segmentButtons[1]->setState(juce::Button::buttonDown);
    return panel;
}

std::unique_ptr<juce::Component> scrollingBar(int count, int scrolledTo, int segmentWidth = 100)
{
    auto panel = std::make_unique<Panel>(256, 43);
    auto* bar = new SxScrollingSegmentController(false);
    bar->segmentWidth = segmentWidth;
    panel->addAndMakeVisible(bar);
    bar->setBounds(0, 8, 256, 27);
    const char* labels[] = {"Custom", "Square", "4 x 3", "3 x 2", "16 x 9"};
    // count may be at most 5, the number of labels.
    for (int i = 0; i < count; ++i)
        bar->addSegment(labels[i]);
    bar->buildSegments();
    bar->setEnabled(true);
    // Scrolls last, once there are segments to move. Five at 100 make 500 pixels in a bar of 256,
    // leaving 244 to scroll; the 400 asked for by the long-end case is past that, and a juce
    // viewport stops at its limit. Two at 80 make 160 and fit.
    bar->scroller->setViewPosition(scrolledTo, 0);
    return panel;
}

std::unique_ptr<juce::Component> labelledRow(bool inlineCaption, bool compact)
{
    auto panel = std::make_unique<Panel>(256, 61);
    auto* row = new SxLabelSegmentController("bristleStyleSegment", inlineCaption ? "Style" : "Bristle Style", nullptr,
                                             inlineCaption, compact);
    panel->addAndMakeVisible(row);
    row->setBounds(0, 4, 256, 53);
    row->setSegmentTexts("Textured,Thick,Smooth");
    row->setSelectedIndex(1);
    return panel;
}

std::unique_ptr<juce::Component> pad(bool onCircle, float angle, float distance, bool dragging)
{
    // The extra width gives the bubble room, as the panel becomes its parent below.
    auto panel = std::make_unique<Panel>(dragging ? 120 : 70, 70);
    auto* control = new SxOffsetControl("directionSlider");
    panel->addAndMakeVisible(control);
    control->setBounds(8, 8, 54, 54);
    control->onCircle = onCircle;
    // Static because the control is handed their addresses and lives on after this function
    // returns. Every call shares the one pair and writes it anew, so the values belong to the pad
    // made last.
    static float values[2];
    values[0] = angle;
    values[1] = distance;
    control->bindAngleValue(&values[0]);
    control->bindDistanceValue(&values[1]);
    control->update();
    if (dragging)
    {
        control->showPopup = true;
        control->popupParent = panel.get();
        // Press and drag both use the handle's own centre, so the drag begins without pulling the
        // handle elsewhere. The bubble's parent is set beforehand, and no release is sent, so the
        // control stays in its dragging state.
        const auto c = control->getHandleCentre();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent e(juce::Desktop::getInstance().getMainMouseSource(), c, {}, 1.0f, 0, 0, 0, 0, control,
                                 control, now, c, now, 1, false);
        control->mouseDown(e);
        control->mouseDrag(e);
    }
    return panel;
}

// A pop-over list in its call-out box below an anchor button, the second row
// under the pointer.
class PopoverScene : public Panel
{
public:
    // rows runs from 2 to 6: there are six texts, and the second row is always touched below.
    PopoverScene(int rows, int height) : Panel(220, height)
    {
        const juce::Rectangle<int> anchor(80, 6, 60, 24);
        popover = std::make_unique<SxPopoverComboBox>("duplicateLayerPopoverBox", 150, 150, true);
        const char* texts[] = {"Duplicate Layer", "Reset Layers", "Save Layer Preset", "Save Layers as Defaults",
                               "Open Image", "Open Project"};
        for (int i = 0; i < rows; ++i)
            popover->addItem(texts[i]);
        popover->showPopover(nullptr); // builds the list; the box is made here
        popover->callOut = new SxCallOutBox(popover->listFrame, anchor, this, true);
        popover->items[1].button->setState(juce::Button::buttonOver);
        anchorArea = anchor;
    }
    // The popover is dropped first, while the scene and its base are whole; the base class deletes
    // the remaining children afterwards.
    ~PopoverScene() override { popover.reset(); }
    void paint(juce::Graphics& g) override
    {
        // The grey goes on first, as it fills the whole area and would cover the anchor.
        Panel::paint(g);
        g.setColour(juce::Colour(81, 196, 212));
        g.fillRoundedRectangle(anchorArea.toFloat(), 4.0f);
    }

private:
    std::unique_ptr<SxPopoverComboBox> popover;
    juce::Rectangle<int> anchorArea;
};

std::unique_ptr<juce::Component> comboRow(bool selected, bool enabled)
{
    auto panel = std::make_unique<Panel>(256, 36);
    auto* row = new SxLabelComboBox("styleComboBox", "Edge Style", nullptr, 120);
    panel->addAndMakeVisible(row);
    // Reads as left, top, right, bottom, with the row already in its parent so that parent.width
    // is known: 8, 8, 8 + 256 - 16 = 248 and 8 + 20 = 28, a row of 240 by 20.
    row->setBounds(juce::String("8, 8, left + parent.width - 16, top + 20"));
    row->addItem("Artistic Edge", 1);
    row->addItem("Square", 2);
    row->addItem("Custom", 3);
    // Ids start at 1, since a juce combo box uses 0 for no choice; the empty case simply picks
    // none.
    if (selected)
        row->setSelectedId(1);
    row->setEnabled(enabled);
    return panel;
}

SnapshotRegistration segmentAndChooserSnapshotsRegistration([](std::vector<WidgetSnapshot>& list) {
    // height is captured by value, as the builders may run after the loop is over. Each pass adds
    // six entries, with names such as fixed-27-first.
    for (int height : {27, 22})
    {
        const juce::String h(height);
        list.push_back({"segments", "fixed-" + h + "-first", [height] { return fixedBar(height, 0, false); }});
        list.push_back({"segments", "fixed-" + h + "-middle", [height] { return fixedBar(height, 1, false); }});
        list.push_back({"segments", "fixed-" + h + "-last", [height] { return fixedBar(height, 2, false); }});
        list.push_back({"segments", "fixed-" + h + "-disabled", [height] { return fixedBar(height, 0, true); }});
        // A fourth segment makes index 3 the last one.
        list.push_back(
            {"segments", "fixed-" + h + "-disabled-last", [height] { return fixedBar(height, 3, true, 4); }});
        list.push_back({"segments", "fixed-" + h + "-two", [height] { return fixedBar(height, 1, false, 2); }});
    }
    list.push_back({"segments", "fixed-27-pressed", [] { return pressedBar(); }});
    list.push_back({"segments", "scrolling-short", [] { return scrollingBar(2, 0, 80); }});
    list.push_back({"segments", "scrolling-long-start", [] { return scrollingBar(5, 0); }});
    list.push_back({"segments", "scrolling-long-end", [] { return scrollingBar(5, 400); }});
    list.push_back({"segments", "labelled-above", [] { return labelledRow(false, false); }});
    list.push_back({"segments", "labelled-compact", [] { return labelledRow(false, true); }});
    list.push_back({"segments", "labelled-inline", [] { return labelledRow(true, false); }});
    list.push_back({"offset-pad", "free-centre", [] { return pad(false, 0.0f, 0.0f, false); }});
    list.push_back({"offset-pad", "free-half", [] { return pad(false, 0.6f, 0.5f, false); }});
    list.push_back({"offset-pad", "on-circle", [] { return pad(true, -2.2f, 1.0f, false); }});
    list.push_back({"choosers", "popover-3-rows", [] { return std::make_unique<PopoverScene>(3, 190); }});
    list.push_back({"choosers", "popover-6-rows", [] { return std::make_unique<PopoverScene>(6, 230); }});
    list.push_back({"choosers", "combo-row-empty", [] { return comboRow(false, true); }});
    list.push_back({"choosers", "combo-row-selected", [] { return comboRow(true, true); }});
    list.push_back({"choosers", "combo-row-disabled", [] { return comboRow(true, false); }});
    list.push_back({"offset-pad", "dragging-with-bubble", [] { return pad(true, -0.5f, 1.0f, true); }});
});
} // namespace
