/*
 * Edits paper creases held as two parallel lists, in which a segment and its record share one
 * index. The overrides here let the segment-editing base class hit-test and draw the buttons, add
 * records and remove pairs. Changes are reported through notifyCreaseChanged, which hands the
 * client the selected index. The call-out editor binds its sliders and direction bar straight to
 * the record's fields, so those need only that notification; the style bar works on styleChoice,
 * which applyStyleChoice turns into a crease type first.
 */
#include "extras/tools/SxCreaseTool.h"

#include "extras/controls/SxExtraSliderRows.h"
#include "tools/SxCanvasView.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxSlider.h"
#include "widgets/SxToolkitHost.h"

// Both lists are bound as references for the tool's whole life, so the client and its vectors must
// outlive the tool. The client is dereferenced here, before any null test could help.
SxCreaseTool::SxCreaseTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                           const juce::Image& onImage, SxCreaseToolCallback* clientToUse)
    : SxSegmentEditingTool(name, normalImage, hoverImage, onImage),
      client(clientToUse),
      segments(clientToUse->getSegments()),
      creases(clientToUse->getCreases())
{
    // Assigned directly instead of through setSelectedIndex, so the client gets no segmentSelected
    // call during construction.
    selectedIndex = -1;
}

SxCreaseTool::~SxCreaseTool() = default;

// Stores the index without a range check; code that uses the selection tests it with isValidIndex
// or isCrease.
void SxCreaseTool::setSelectedIndex(int index)
{
    selectedIndex = index;
    if (client != nullptr)
        client->segmentSelected(index);
}

void SxCreaseTool::notifyCreaseChanged()
{
    if (client != nullptr)
        client->creaseChanged(selectedIndex);
}

// The segment and its record are both appended before the selection moves, so a client answering
// segmentSelected finds lists of equal length.
void SxCreaseTool::addSegment(const SxStrokePoint& start, const SxStrokePoint& end)
{
    SxSegment segment(start, end);
    segment.update();
    segments.push_back(segment);
    if (client != nullptr)
        creases.push_back(client->newCrease());
    setSelectedIndex((int)segments.size() - 1);
}

void SxCreaseTool::deleteSegment(int index)
{
    if (!isCrease(index) || !isValidIndex(index))
        return;
    removeSegmentAt(index);
    repaintWholeView();
}

// The index must name an existing segment, as the first erase does not check it. The record is
// tested separately, so a segment without one can still be removed.
void SxCreaseTool::removeSegmentAt(int index)
{
    segments.erase(segments.begin() + index);
    if (isCrease(index))
        creases.erase(creases.begin() + index);
}

// Adds only the record; the segment itself is not appended here.
void SxCreaseTool::segmentCreated()
{
    creases.push_back(client->newCrease());
}

int SxCreaseTool::buttonHitAt(const SxStrokePoint& m, juce::Point<float> viewPosition)
{
    switch (SxToolButtons::buttonAt(m, showEditButton, viewPosition))
    {
    case SxToolButtons::duplicateButton:
        return hitDuplicateButton;
    case SxToolButtons::editButton:
        return hitEditButton;
    case SxToolButtons::deleteButton:
        return hitDeleteButton;
    default:
        return hitNone;
    }
}

void SxCreaseTool::drawButtonsAt(juce::Graphics& g, const SxStrokePoint& m)
{
    if (!hideButtons)
        SxToolButtons::drawButtons(g, m, showEditButton);
}

// Edit mode opens the editor; any other mode duplicates the selected segment. For example, a
// segment from (10, 20) to (110, 20) gives a copy from (60, 70) to (160, 70).
void SxCreaseTool::buttonReleased(int mode)
{
    if (!isValidIndex(selectedIndex))
        return;
    if (mode == hitEditButton)
    {
        openCreaseEditor(selectedIndex);
        return;
    }
    auto copy = segments[(size_t)selectedIndex];
    for (auto* p : {&copy.mPt1, &copy.mPt2})
    {
        p->x += 50.0f;
        p->y += 50.0f;
    }
    // Copied by value before the lists grow, since push_back may move the elements. A segment
    // without a record gets a new one, which keeps the pair complete.
    const auto record = isCrease(selectedIndex) ? creases[(size_t)selectedIndex] : client->newCrease();
    segments.push_back(copy);
    creases.push_back(record);
    // Selected before the report, because notifyCreaseChanged sends selectedIndex: duplicating one
    // of three creases reports index 3.
    setSelectedIndex((int)segments.size() - 1);
    notifyCreaseChanged();
}

// Activation shows the overlay again by clearing editingSuspended, then selects the first crease,
// or -1 when there is none. Deactivation leaves the selection as it was.
void SxCreaseTool::setActive(bool shouldBeActive)
{
    if (shouldBeActive)
        editingSuspended = false;
    SxTool::setActive(shouldBeActive);
    if (shouldBeActive)
        setSelectedIndex(creases.empty() ? -1 : 0);
}

void SxCreaseTool::controlChanged(juce::Component* control)
{
    if (control != nullptr && control->getName() == editorBoxName)
    {
        // editorControls holds plain pointers, so it is emptied once the editor has closed and
        // updateEditorControls has nothing left to walk.
        if (editor.closeIfDismissed(control))
            editorControls.clear();
        return;
    }
    // The style must reach the record before the report below, or the client would read the old
    // type. The direction bar needs no such step, being bound to the record itself.
    if (control != nullptr && control->getName() == "bulbStyleSegment")
        applyStyleChoice();
    notifyCreaseChanged();
}

void SxCreaseTool::applyStyleChoice()
{
    if (!isCrease(editorIndex))
        return;
    auto& type = creases[(size_t)editorIndex].mCreaseType;
    if (styleChoice == 1)
    {
        // Without this test, choosing "Fold" twice would remember the fold type itself. Traced:
        // type 2 becomes 3 with 2 remembered, and "Crease" then restores 2.
        if (type != foldCreaseType)
            creaseTypeBeforeFold = type;
        type = foldCreaseType;
    }
    else if (type == foldCreaseType)
    {
        type = creaseTypeBeforeFold;
    }
}

void SxCreaseTool::setEditorComponent(SxLayoutComponent* component)
{
    editor.useContent(component);
}

void SxCreaseTool::openCreaseEditor(int index)
{
    auto* host = SxToolkitHost::getInstance();
    if (editor.isOpen() || !isValidIndex(index) || host == nullptr || host->getMainComponent() == nullptr)
        return;
    const auto& s = segments[(size_t)index];
    const auto a = SxToolCallOutEditor::viewPointInMainComponent(canvasView, viewPointOf(s.mPt1.getMidPoint(s.mPt2)));
    editor.createContent(250, 220, -5, -10);
    // Filled before the position is chosen, as the height test below reads the content's height.
    buildCreaseEditor(index);
    int y = a.y + 20;
    // Moves the anchor above the segment's midpoint when the content would reach the bottom. With
    // content 220 high in a main component 800 high, a midpoint at 600 gives 620 + 220 = 840, so y
    // becomes 580.
    if (y + editor.content->getHeight() >= host->getMainComponent()->getHeight())
        y = a.y - 20;
    editor.show(editorBoxName, {a.x - 1, y, 5, 5}, this);
}

// The controls built here point into the record inside creases. Those pointers hold only while the
// vector neither reallocates nor erases, so the list must not change under live controls.
void SxCreaseTool::buildCreaseEditor(int index)
{
    auto* content = editor.content;
    if (content == nullptr)
        return;
    editorControls.clear();
    editorIndex = index;
    // Forgets the type remembered for a previously edited crease. A record that is already a fold
    // when its editor is built therefore turns into the default type on "Crease".
    creaseTypeBeforeFold = defaultCreaseType;
    const int h = content->getHeight();
    const bool compact = h < 150;
    if (compact)
    {
        content->rebuild(0, 15);
        sxSetBounds(*content->scroller, "10, 4, left + parent.width - 20, top + parent.height");
    }
    else
    {
        content->rebuild(-5, 0);
    }
    // Read after the rebuild and the compact bounds, since the bar widths derive from it: 240
    // gives two bars of 115 in the compact layout, or full bars of 230.
    const int w = content->scroller->getWidth();

    if (isCrease(index))
    {
        auto& record = creases[(size_t)index];
        // Wires a bar to controlChanged and lists it in editorControls, so that
        // updateEditorControls refreshes it.
        const auto makeBar = [&](const char* name, const juce::String& caption, int* value, const char* texts,
                                 bool inlineCaption, int width, int height) {
            auto* bar = new SxLabelSegmentController(name, caption, value, inlineCaption, false);
            bar->callback = this;
            bar->setSize(width, height);
            bar->setSegmentTexts(texts);
            editorControls.push_back(bar);
            return bar;
        };
        if (compact)
        {
            const int half = (w - 10) / 2;
            auto* style = makeBar("bulbStyleSegment", {}, &styleChoice, "Crease,Fold", true, half, 33);
            auto* direction = makeBar("foldDirection", {}, &record.mWayup, "Down,Up", true, half, 33);
            content->addPairRow(style, direction, false);

            auto* sliders =
                new SxLabelThreeSliders("outlineSmoothingStrengthAndWidthSlider", content, "Depth", "Crinkle", "Width");
            sliders->bindFloatValue(&record.mDepth);
            sliders->setSecondValuePointer(&record.mUneven);
            sliders->setThirdValuePointer(&record.mWidth);
            sliders->addListenerToAll(this);
            sliders->slider->setTooltip("Change the depth of the crease.");
            sliders->secondSlider->setTooltip("Change the crinkle of the crease.");
            sliders->thirdSlider->setTooltip("Change the width of the crease.");
            content->addFullWidthRow(sliders, false);
            editorControls.push_back(sliders);
        }
        else
        {
            content->addRow(makeBar("bulbStyleSegment", "Crease Style", &styleChoice, "Crease,Fold", false,
                                    w - 10, 50),
                            false);
            content->addRow(makeBar("foldDirection", "Direction", &record.mWayup, "Down,Up", false, w - 10, 50), false);
            struct SliderRow
            {
                const char* name;
                const char* caption;
                float* value;
                const char* tooltip;
            };
            const SliderRow rows[] = {
                {"depthSlider", "Depth", &record.mDepth, "Change the depth of the crease."},
                {"crinkleSlider", "Crinkle", &record.mUneven, "Change the crinkle of the crease."},
                {"widthSlider", "Width", &record.mWidth, "Change the width of the crease."},
            };
            for (const auto& row : rows)
            {
                auto* slider = new SxLabelSlider(row.name, content, row.caption, false);
                slider->bindFloatValue(row.value);
                slider->addListener(this);
                slider->slider->setTooltip(row.tooltip);
                content->addFullWidthRow(slider, false);
                editorControls.push_back(slider);
            }
        }
    }
    content->layoutRows();
    // Runs last, because it derives styleChoice from the record before the new controls read it.
    updateEditorControls();
}

// Brings the controls in line with the record. Type 2 sets styleChoice to 0 and is remembered for
// a later return from "Fold"; type 3 sets it to 1 and leaves the remembered type alone.
void SxCreaseTool::updateEditorControls()
{
    if (isCrease(editorIndex))
    {
        const int type = creases[(size_t)editorIndex].mCreaseType;
        styleChoice = type == foldCreaseType ? 1 : 0;
        if (type != foldCreaseType)
            creaseTypeBeforeFold = type;
    }
    for (auto* control : editorControls)
        if (auto* updatable = dynamic_cast<SxUpdateComponent*>(control))
            updatable->update();
}
