#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"
#include "foundation/SxPointList.h"
#include "widgets/SxComponent.h"
#include "widgets/SxToolkitCallbacks.h"

class SxBrush;
class SxImageAlphaByte;
class SxDrawOnCanvasComponent;
class SxDrawCanvasDialogComponent;
class SxInputCloseComponent;
class SxThreeImageButton;

// Told when the pen is lifted from a drawing pad, with a copy of its strokes.
class SxDrawOnCanvasComponentCallback
{
public:
    virtual ~SxDrawOnCanvasComponentCallback() = default;
    virtual void strokesChanged(SxDrawOnCanvasComponent* pad, std::vector<SxStrokePointList> strokes) {}
};

// Told when Apply is pressed in the drawing dialog, with all its strokes.
class SxDrawCanvasDialogCallback
{
public:
    virtual ~SxDrawCanvasDialogCallback() = default;
    virtual void drawingApplied(SxDrawCanvasDialogComponent* dialog, std::vector<SxStrokePointList> strokes) {}
};

// A hand-drawing pad: inks black dabs into the client's white single-channel
// mask (255 is paper) at the integer factors from the pad's size to the
// mask's, records each pen-down as a list of points in pad pixels and reports
// the strokes when the pen is lifted. Strokes are kept in the pixels of the
// 700 x 250 editor pad; redrawStrokes stamps them onto any mask size.
class SxDrawOnCanvasComponent : public SxComponent
{
public:
    static constexpr int referenceWidth = 700;
    static constexpr int referenceHeight = 250;

    SxDrawOnCanvasComponent(const juce::String& name, SxDrawOnCanvasComponentCallback* callback);
    ~SxDrawOnCanvasComponent() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    // Whitens the mask (with one) and empties the strokes.
    virtual void clearDrawing();
    // Replaces the strokes; the mask is not redrawn.
    virtual void setStrokes(std::vector<SxStrokePointList> list);
    // Null detaches the pad from the client's image.
    virtual void setMaskImage(SxImageAlphaByte* maskImage);
    // A new brush of the whole size, softness 1 and opacity 1.
    virtual void setBrushSize(float size);
    // Copies a pad rectangle of the mask into the display and shows it at once.
    virtual void updateDisplayRegion(SxFloatRect padRect);

    void updateImage();
    // Whitens the mask and stamps every stroke onto it, scaled from the
    // reference pad and smoothed.
    void redrawStrokes();

    bool drawingEnabled = true;
    SxDrawOnCanvasComponentCallback* callback = nullptr;
    // The client's image; not owned.
    SxImageAlphaByte* mask = nullptr;
    juce::Image displayImage;
    SxFloatRect lastDabRect;
    std::unique_ptr<SxBrush> brush;
    std::vector<SxStrokePointList> strokes;

private:
    // The integer factors from pad to mask pixels.
    SxStrokePoint maskScale() const;
    int dabWidth() const;
    void inkAt(const SxStrokePoint& padPoint);
    void repaintPadRect(const SxFloatRect& r);
};

// The signature editor: a modal 800 x 396 dialog around a 700 x 250 pad with
// Apply, Cancel and Clear. The pad inks straight into the client's mask;
// Cancel puts the mask back as it was when the dialog opened.
class SxDrawCanvasDialogComponent : public SxComponent,
                                    public juce::Button::Listener,
                                    public SxControlChangedCallback,
                                    public SxDrawOnCanvasComponentCallback
{
public:
    SxDrawCanvasDialogComponent(const juce::String& name, SxDrawCanvasDialogCallback* callback);
    ~SxDrawCanvasDialogComponent() override;

    void paint(juce::Graphics& g) override;
    // The pad's brush size; nothing while no dialog is shown.
    virtual void setBrushSize(float size);
    // Builds the overlay, the pad and the buttons and adds them to the main
    // component (or parent, when given).
    virtual void showDialog(std::vector<SxStrokePointList> list, SxImageAlphaByte* maskImage, juce::String title);

    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void controlChanged(juce::Component* control) override;

    SxDrawCanvasDialogCallback* callback = nullptr;
    SxDrawOnCanvasComponent* drawPad = nullptr;
    SxThreeImageButton* applyButton = nullptr;
    SxThreeImageButton* cancelButton = nullptr;
    SxThreeImageButton* clearButton = nullptr;
    SxInputCloseComponent* overlay = nullptr;
    // Where the overlay goes when there is no main component (tests, demos).
    juce::Component* parentOverride = nullptr;

private:
    void closeOverlay();

    // The client's mask and its bytes when the dialog opened.
    SxImageAlphaByte* openedMask = nullptr;
    std::vector<std::uint8_t> maskAtOpen;
};
