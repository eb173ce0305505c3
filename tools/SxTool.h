#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"
#include "widgets/SxToolCallback.h"

class SxCanvasView;
class SxComponent;

// The base of the canvas tools: a toggle button of the tool strip that, while
// it is the current tool, receives the document view's pointer events, keys
// and paint calls (delivered by SxCanvasToolRouter and SxToolSelection) and
// may draw over and under the image. A tool never edits the document itself:
// it reports to the client interface of the layer that owns it and asks the
// main component (SxToolHost) to render the rectangle it touched.
//
// The base also carries a two-finger pinch (zoom and pan of the view) that
// subclasses call while exactly two pointers are held; it runs only where
// SxToolHost::isHost(7) holds, which no host kind of this application sets.
class SxTool : public juce::ImageButton, public juce::Button::Listener, public juce::MultiTimer
{
public:
    // Images: normal, under the pointer and on (also pressed). The images are
    // rescaled to the button with their proportions kept.
    SxTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
           const juce::Image& onImage);
    // Deletes the option panel and the button's own children.
    ~SxTool() override;

    bool isActive() const noexcept { return active; }

    //==== Operations the view, the main component and the clients call =========
    // Rebuilds the tool's own cursor image; nothing in the base.
    virtual void updateCursorImage() {}
    // Tells the listeners, swaps the images, and on deactivation gives the
    // view back its normal cursor (and its current-tool pointer, when this
    // was it). Subclasses run the base first.
    virtual void setActive(bool shouldBeActive);
    // Reloads every option control from the variable it is bound to.
    virtual void updateToolUI();
    // Repaints the whole view when the tool has one.
    virtual void repaintCanvas();
    virtual void paintCanvasUnderlay(juce::Graphics& g) {}
    // After the image; imageArea is the displayed image in view pixels.
    virtual void paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea) {}
    virtual bool canvasKeyPressed(const juce::KeyPress& key) { return false; }
    virtual bool canvasKeyStateChanged(bool isKeyDown) { return false; }
    // A stroke driven by code in view pixels; nothing in the base.
    virtual void beginStrokeAt(int viewX, int viewY) {}
    virtual void continueStrokeTo(int viewX, int viewY) {}
    virtual void endStrokeAt(int viewX, int viewY) {}
    // Positions are view pixels of the document view. The base press, drag
    // and release are the steps of the pinch.
    virtual void canvasMouseUp(const juce::MouseEvent& e);
    virtual void canvasMouseMove(const juce::MouseEvent& e) {}
    virtual void canvasMouseDown(const juce::MouseEvent& e);
    virtual void canvasMouseDrag(const juce::MouseEvent& e);
    virtual void canvasMouseEnter(const juce::MouseEvent& e) {}
    virtual void canvasMouseExit(const juce::MouseEvent& e) {}

    // A click on the button: an active tool asks for no tool, an inactive one
    // to be made current.
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerID) override {}

    // First listener (the tool strip sets itself) and second listener.
    SxToolCallback* toolCallback = nullptr;
    SxToolCallback* secondToolCallback = nullptr;
    // The view the tool works on: written by the view before every event and
    // paint call and by the main component when it makes the tool current.
    SxCanvasView* canvasView = nullptr;
    // The option panel ("toolUIComponent"): not a child of the button; the
    // tool strip shows it while the tool is active. Owned by the tool.
    SxComponent* toolUIComponent = nullptr;

    juce::Image images[3];
    // The pinch's finger midpoint in view pixels; (0, 0) when none runs.
    SxStrokePoint pinchCentre;
    float pinchDistance = 0.0f;

protected:
    // Pressure as a tool uses it: a value outside (0, 1] (a mouse, or X11
    // without pen data) reads as 1.
    static float penPressure(const juce::MouseEvent& e) noexcept;
    // The event's position with the pen fields of the event (pressure as
    // penPressure gives it).
    static SxStrokePoint penPoint(const juce::MouseEvent& e) noexcept;
    // The number of pointers the view holds (0 without a view).
    int heldPointerCount() const;
    // The application's tool host, or null.
    static class SxToolHost* host() noexcept;

    bool active = false;

private:
    void installImages();
};
