#pragma once

#include <vector>

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxComponent.h"
#include "widgets/SxLayoutController.h"

class SxScroller;

// The scrolling frame around a column of control rows: a scroller, the
// scrolled inner component and the column's controller. It forwards the row
// operations to the controller, keeps the scrolled area as tall as the
// column, and reloads every row widget it tracks on update(). Dragging on any
// control of the column scrolls it.
//
// Ownership: the frame owns the scroller, the scroller the inner component,
// the inner component the controller, and the controller the rows it has laid
// out.
class SxLayoutComponent : public SxComponent
{
public:
    // fullWidth: the column uses the whole width (no room kept for the scroll
    // bar); scrollable: the column can be dragged and shows a scroll bar.
    SxLayoutComponent(bool fullWidth, bool scrollable);
    ~SxLayoutComponent() override;

    // Sets the column's height at once, or, when it shrinks, eases it down.
    virtual void resizeContent();
    // Runs the controller's queued visibility changes and follows the
    // column's new height (at once when it grows or milliseconds is 0).
    virtual void updateVisibility(int milliseconds, bool relayoutWhenNothingPending);
    // Replaces the scroller, inner component and controller (deleting the old
    // ones with their rows) and forgets the tracked widgets.
    virtual void rebuild(int rowGap, int topOffset);
    virtual void layoutRows();
    virtual void refreshHeight();

    // The controller's row operations; each new widget is tracked for update().
    virtual void addRow(juce::Component* component, bool keep);
    virtual void removeRow(juce::Component* component);
    virtual void addFullWidthRow(SxComponent* component, bool keep);
    virtual void addPairRow(juce::Component* first, juce::Component* second, bool keep);
    virtual void insertRowAfter(juce::Component* component, juce::Component* reference, bool keep);
    virtual void insertRowBefore(juce::Component* component, juce::Component* reference, bool keep);
    virtual void insertRowAtTop(juce::Component* component, bool keep);
    // Does not forget the tracked widgets.
    virtual void clearRows();
    virtual void setSpaceAbove(juce::Component* component, int pixels);
    virtual void setSpaceBelow(juce::Component* component, int pixels);

    // Tracks the component when it is a widget, then adds it as usual.
    void addAndMakeVisible(juce::Component* component, int zOrder = -1);
    void addAndMakeVisible(juce::Component& component, int zOrder = -1) { addAndMakeVisible(&component, zOrder); }

    // Reloads every tracked widget, in the order they were tracked.
    void update() override;

    void resized() override {}
    void paint(juce::Graphics&) override {}
    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent&) override {}

    const bool fullWidth;
    const bool scrollable;
    EaseComponentAnimator animator;
    std::vector<SxUpdateComponent*> trackedWidgets;
    SxLayoutController* controller = nullptr;
    SxScroller* scroller = nullptr;
    SxComponent* inner = nullptr;

protected:
    void trackWidget(juce::Component* component);
};
