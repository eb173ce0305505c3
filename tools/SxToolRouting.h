#pragma once

#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"

class GenericAppDocumentMouseInterceptCallback;
class SxCanvasView;
class SxTool;

// The document view's share of the tool routing: the list of held pointers,
// the mouse intercept, the view's current tool, and the delivery of pointer
// events, paint calls and zoom changes to that tool. The view owns one and
// calls it from its mouse, paint and zoom code.
class SxCanvasToolRouter
{
public:
    explicit SxCanvasToolRouter(SxCanvasView& view) : view(view) {}

    // An installed intercept takes every pointer event: the held list stays
    // as it is and no tool hears of it. Otherwise the held list is updated
    // first (press appends a copy, drag replaces the event of the same input
    // source, release removes the last event when fewer than two are held and
    // every event of the releasing source otherwise), then the current tool
    // gets the event when it is active and the view shows an image.
    void mouseDown(const juce::MouseEvent& e);
    void mouseDrag(const juce::MouseEvent& e);
    void mouseUp(const juce::MouseEvent& e);
    void mouseMove(const juce::MouseEvent& e);
    void mouseEnter(const juce::MouseEvent& e);
    void mouseExit(const juce::MouseEvent& e);

    // The tool's drawings before and after the image, with an image shown and
    // an active tool, unless a full-size render runs.
    void paintUnderlay(juce::Graphics& g, bool fullRenderRunning);
    void paintOverlay(juce::Graphics& g, const SxFloatRect& imageArea, bool fullRenderRunning);
    // After every zoom change: the current tool rebuilds its cursor.
    void zoomChanged();

    std::vector<juce::MouseEvent> getHeldMouseEvents() const { return held; }

    juce::Component::SafePointer<SxTool> currentTool;
    GenericAppDocumentMouseInterceptCallback* mouseInterceptCallback = nullptr;

private:
    // The tool that takes events now, with its view set; null when none does.
    SxTool* receivingTool();

    SxCanvasView& view;
    std::vector<juce::MouseEvent> held;
};

// What the main component knows when a key arrives.
struct SxToolKeyContext
{
    bool imageShown = false;
    // A modal component is up (for presses: one that refuses the view's events).
    bool modalUp = false;
    bool renderInProgress = false;
    bool textEditorFocused = false;
    // The space bar is held (key state changes).
    bool spaceDown = false;
    // The current layer's answer; true when it took the key. None: declined.
    std::function<bool()> layerTakesKey;
};

// The main component's share: the one current tool of the application, how it
// changes, and keys to the layer and the tool with the space-bar pan.
class SxToolSelection
{
public:
    // Nothing when tool is already current; asks allowsToolChange; deactivates
    // the old tool and clears the view's current tool; for null restores the
    // view's normal cursor, otherwise makes tool current on the view and
    // activates it; repaints the view.
    void setActiveTool(SxTool* tool);
    // The view's current tool: the one place it is kept while there is a
    // view (before one is set, the selection keeps it itself).
    SxTool* getActiveTool() const;
    // Clears the view's current tool without deactivating it: it is about to
    // be deleted.
    void forgetActiveTool();

    // Not taken without an image or under a refusing modal; the space bar is
    // taken as it is; then the layer, then the active tool unless a render runs.
    bool keyPressed(const juce::KeyPress& key, const SxToolKeyContext& context);
    // Space held: the pan tool is made current (the tool before it kept);
    // space released: that tool comes back. Otherwise the layer, then the
    // active tool unless a render runs. Taken unless a modal is up.
    bool keyStateChanged(bool isKeyDown, const SxToolKeyContext& context);

    bool isTemporaryPanActive() const noexcept { return temporaryPanActive; }

    SxCanvasView* view = nullptr;
    SxTool* panTool = nullptr;
    // The current layer's permission; none: every change is allowed.
    std::function<bool(SxTool*)> allowsToolChange;

private:
    // The current tool while no view is set.
    juce::Component::SafePointer<SxTool> toolWithoutView;
    // May be deleted while space is held: then the pan tool stays.
    juce::Component::SafePointer<SxTool> toolBeforeTemporaryPan;
    bool temporaryPanActive = false;
};
