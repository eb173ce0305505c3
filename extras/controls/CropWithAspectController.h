#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"
#include "widgets/SxComponent.h"
#include "widgets/SxToolkitCallbacks.h"

class CropWithAspectController;
class SxCallOutBox;
class SxImageRgbaBytes;

// Receives the cut picture of a crop with a fixed aspect ratio.
class CropWithAspectControllerCallback
{
public:
    virtual ~CropWithAspectControllerCallback() = default;
    // True: the callback keeps picture and owns it (releases it when done);
    // false: the controller releases it.
    virtual bool cropApplied(CropWithAspectController* controller, SxImageRgbaBytes* picture) = 0;
};

// The editing surface of the fixed-ratio crop: the photo, dimmed outside the
// crop rectangle, a white frame and four corner handles. Rectangles are
// component pixels, both ends inclusive; normalised rectangles are fractions
// of the shown photo (0 its first, 1 its last pixel column or row).
class CropWithAspectInsideComponent : public SxComponent
{
public:
    CropWithAspectInsideComponent();

    // The crop becomes the largest rectangle of the ratio centred on its old
    // centre, but only while the whole photo is selected.
    virtual void enforceAspect();
    virtual void setCropNormalised(SxFloatRect normalised);
    virtual SxFloatRect getCropNormalised();
    // The aspect picture's width / height; 1 without one.
    virtual float getAspectRatio();
    // size (x width, y height) at the ratio: the height follows the width
    // when the aspect picture is wider than high, else the width follows the
    // height; then both shrink at the ratio to fit room.
    virtual SxStrokePoint fitToAspect(SxStrokePoint size, SxStrokePoint room);

    // Places the photo once (while imageArea is still all zero and the owner
    // has a source picture) and selects all of it.
    void layoutImage();

    void paint(juce::Graphics& g) override;
    void resized() override {}
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent&) override {}

    CropWithAspectController* owner = nullptr;
    juce::Image image;
    SxFloatRect imageArea{0.0f, 0.0f, 0.0f, 0.0f};
    SxFloatRect cropRect{0.0f, 0.0f, 0.0f, 0.0f};
    SxStrokePoint lastMouse;
    int dragMode = 0;
};

// Cuts a rectangle of a fixed width-to-height ratio (that of a second,
// reference picture) out of a picture, in a square call-out pointing at a
// control of the main window. Apply cuts and hands the result to callback;
// Escape, on the panel or on the box, cancels.
class CropWithAspectController : public SxComponent,
                                 public juce::Button::Listener,
                                 public SxControlChangedCallback,
                                 public SegmentControllerCallback
{
public:
    explicit CropWithAspectController(CropWithAspectControllerCallback* callback);
    ~CropWithAspectController() override;

    // Takes source (the controller owns it from here on), shows the crop in a
    // modal call-out at target and returns when it closes, with the modal
    // loop's result. The controller is deleted before this returns, on every
    // path (a null source included).
    int runCrop(SxImageRgbaBytes* source, SxFloatRect initial, SxImageRgbaBytes* aspect, juce::Component* target);

    // runCrop's steps before the call-out: the square size (from the main
    // window), the preview, the controls and the initial rectangle (in source
    // pixels). Takes source. False without a source.
    bool prepare(SxImageRgbaBytes* source, SxFloatRect initial, SxImageRgbaBytes* aspect);

    // The crop rectangle in source pixels.
    virtual SxFloatRect getCropRect();

    bool keyPressed(const juce::KeyPress& key) override;
    void buttonClicked(juce::Button* button) override;
    // "applyButton" applies; the call-out reports its dismissal (cancel).
    void controlChanged(juce::Component* component) override;

    // Runs the modal loop of the shown call-out and returns its result. By
    // default the framework's loop; tests and scenes replace it.
    static std::function<int(juce::Component* box)>& runModalLoop();

    CropWithAspectControllerCallback* callback;
    CropWithAspectInsideComponent* insideComponent = nullptr;
    juce::Button* applyButton = nullptr;
    SxCallOutBox* callOut = nullptr;
    SxImageRgbaBytes* sourceImage = nullptr;
    SxImageRgbaBytes* aspectPicture = nullptr;
    juce::Image previewImage;

private:
    void buildControls();
    void apply();

    // The box runCrop made; deleted when the loop has ended.
    SxCallOutBox* shownBox = nullptr;
};
