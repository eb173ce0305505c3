#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "image/SxRgbaPixel.h"

class GenericAppDocumentMouseInterceptCallback;

// What the toolkit needs of the application's main component: the component
// itself (the default parent of dialogs, alerts and overlays), its window (the
// parent of call-out boxes), the document view, modal display and the
// main component's own control handling. The main component installs itself
// with setInstance at start-up; tests install a fake made of plain
// components. Without a host the toolkit skips these steps.
class SxToolkitHost
{
public:
    virtual ~SxToolkitHost() = default;

    // Null when nothing is installed.
    static SxToolkitHost* getInstance() noexcept;
    static void setInstance(SxToolkitHost* host) noexcept;

    virtual juce::Component* getMainComponent() = 0;
    virtual juce::Component* getMainWindow() = 0;
    virtual juce::Component* getDocumentView() = 0;

    // Makes component modal (no focus taken, not deleted when dismissed) and
    // disables the main component's own controls; alertSound decides whether
    // a click outside it beeps.
    virtual void showModal(juce::Component* component, bool alertSound) = 0;
    // Ends component's modal state (null: none) and re-enables the controls
    // when nothing else is modal. Safe for a component that is not modal.
    virtual void endModal(juce::Component* component) = 0;

    // True only while the application is really quitting.
    virtual bool isQuitInProgress() = 0;
    // The main component's own control handling ("cropButton", "ExceededLayers", ...).
    virtual void controlChanged(juce::Component* control) = 0;
    // Removes and deletes the main component's own activity overlay, if any.
    virtual void removeActivityOverlay() = 0;

    // The document view's zoom: view pixels per image pixel.
    virtual float getZoom() = 0;
    // A point of the document view in image pixels: (view - offset) / zoom.
    virtual juce::Point<float> viewToImagePoint(juce::Point<float> viewPoint) = 0;
    // The displayed image's pixel under a point of the document view; all
    // four bytes 0 without an image or outside it.
    virtual SxRgbaPixel getPixelColourAtViewPoint(juce::Point<float> viewPoint) = 0;
    // The width and height of the main component's rendered image (0, 0
    // without one).
    virtual juce::Point<int> getRenderedImageSize() = 0;
    // Hands every pointer event of the document view to callback instead of
    // the current tool; null gives them back to the tool. Not owned.
    virtual void setMouseInterceptCallback(GenericAppDocumentMouseInterceptCallback* callback) = 0;

    // The application's per-user settings store (keys such as "showToolTips",
    // "useImageLocation", "shouldCloseImageList"); null before start-up.
    // Writers call saveIfNeeded() at once.
    virtual juce::PropertiesFile* getSettings() = 0;
    // Writes the factory presets again; the user's own presets stay.
    virtual void rebuildDefaultPresets() = 0;
    // Creates the tooltip window when "showToolTips" is on / deletes it.
    virtual void showTooltips() = 0;
    virtual void hideTooltips() = 0;
    // True: the open and save choosers start in the current image's folder.
    virtual bool getUseImageLocation() = 0;
    virtual void setUseImageLocation(bool use) = 0;
    // Gives the keyboard focus back to the document view.
    virtual void focusDocumentView() = 0;
    // The right-hand panel ("effectControlComponent") into which slide-in
    // panels add themselves and whose width they read; null when none.
    virtual juce::Component* getPanelArea() = 0;
};
