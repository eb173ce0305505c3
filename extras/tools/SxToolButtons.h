#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"
#include "widgets/SxToolkitCallbacks.h"

class SxCallOutBox;
class SxCanvasView;
class SxLayoutComponent;

// The small picture buttons the line and light tools draw around the view
// position of the selected item, and the hit tests on them.
//
// Index 0 is delete ("butn_close"), 1 edit ("butn_edit"), 3 duplicate
// ("butn_clone"). With the edit button shown, delete sits above the item and
// edit at its upper left; without it, delete takes the upper left. Duplicate
// always sits at the upper right.
namespace SxToolButtons
{
enum Index
{
    deleteButton = 0,
    editButton = 1,
    duplicateButton = 3
};

// The inclusive 22 x 22 rectangle (cx - 11, cy - 11, cx + 10, cy + 10) around
// the button's centre; any other index is centred on the item itself.
SxFloatRect getButtonRect(const SxStrokePoint& itemViewPoint, int index, bool showEditButton);

// Whether a view position lies in the button's rectangle grown by 3 pixels
// on each side (borders included).
bool hitsButton(const SxStrokePoint& itemViewPoint, int index, bool showEditButton, juce::Point<float> viewPosition);

// The first button the view position hits, in the order duplicate, edit
// (only when shown), delete; -1 for none.
int buttonAt(const SxStrokePoint& itemViewPoint, bool showEditButton, juce::Point<float> viewPosition);

// The button's picture, decoded once on first use.
const juce::Image& buttonImage(int index);

// Draws one button at opacity 1, scaled into its rectangle.
void drawButton(juce::Graphics& g, const SxStrokePoint& itemViewPoint, int index, bool showEditButton);

// Draws delete, duplicate and, when shown, edit at opacity 1.
void drawButtons(juce::Graphics& g, const SxStrokePoint& itemViewPoint, bool showEditButton);
} // namespace SxToolButtons

// The call-out editor of a canvas tool: a layout component shown in a
// call-out box over the main component. The box is modal but showing it
// returns at once; the box reports its dismissal to the owner (the tool)
// through controlChanged, where the tool calls closeIfDismissed.
class SxToolCallOutEditor
{
public:
    // Closes an open editor without telling the owner.
    ~SxToolCallOutEditor();

    // The content the tool fills: a layout component without full width or
    // scroll bar, rebuilt with the given row gap and top offset, of the given
    // size. Replaces (and deletes) any content that is not shown yet.
    SxLayoutComponent* createContent(int width, int height, int rowGap, int topOffset);

    // Shows the content in a call-out box named boxName pointing at
    // targetArea (main component coordinates); does nothing without content
    // or a toolkit host.
    void show(const juce::String& boxName, juce::Rectangle<int> targetArea, SxControlChangedCallback* owner);

    // When component is this editor's box: deletes the box and the content
    // with its controls (once) and returns true. False for anything else.
    bool closeIfDismissed(juce::Component* component);

    // Uses a component the caller owns as the content (a panel of its own);
    // it is never deleted here unless it is shown in the box and dismissed.
    void useContent(SxLayoutComponent* component);

    bool isOpen() const noexcept { return box != nullptr; }

    // A view point in the main component's coordinates, truncated to whole
    // pixels; the point itself without a host.
    static juce::Point<int> viewPointInMainComponent(SxCanvasView* view, const SxStrokePoint& viewPoint);

    SxCallOutBox* box = nullptr;
    SxLayoutComponent* content = nullptr;

private:
    void deleteUnshownContent();

    bool ownsContent = false;
};
