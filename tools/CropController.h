#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"
#include "widgets/SxComponent.h"
#include "widgets/SxToolkitCallbacks.h"

class CropController;
class SxImageRgbaBytes;
class SxScrollingSegmentController;

// The rectangle editor of the crop panel: the photo scaled into the
// component, the crop rectangle over it with a handle on each corner and the
// photo outside it darkened. Rectangles are in the component's pixels, both
// ends inclusive; "relative" rectangles are fractions of the shown photo (0
// its first and 1 its last pixel column or row).
class CropInsideComponent : public SxComponent
{
public:
    enum DragMode
    {
        dragNothing = 0,
        dragTopLeft = 1,
        dragTopRight = 2,
        dragBottomLeft = 3,
        dragBottomRight = 4,
        dragWhole = 5
    };

    CropInsideComponent();
    ~CropInsideComponent() override;

    // Lays the photo out first when that has not happened yet.
    virtual void setCropRect(SxFloatRect relative);
    virtual SxFloatRect getCropRect();
    // 0 "Custom", 1 "Square" (which places a centred default square).
    virtual void setMode(int newMode);
    virtual int getMode();
    // The shown photo's aspect in Custom, 1 otherwise.
    virtual float getAspectRatio();
    virtual SxStrokePoint constrainSize(SxStrokePoint size);
    virtual SxStrokePoint sizeForRatio(SxStrokePoint size);

    // Fits the photo into the component once (while imageRect is empty) and
    // starts the crop rectangle as the whole photo. Nothing for an empty photo.
    void layoutImage();

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent&) override {}
    void paint(juce::Graphics& g) override;
    void resized() override {}

    CropController* owner = nullptr;
    juce::Image preview;
    SxFloatRect imageRect{0.0f, 0.0f, 0.0f, 0.0f};
    SxFloatRect cropRect{0.0f, 0.0f, 0.0f, 0.0f};
    int dragMode = dragNothing;
    int mode = 0;

    // The last press or drag position, shared by every crop panel.
    static SxStrokePoint lastDragPoint;
};

// The crop panel, shown by the main component in a call-out box beside its
// crop button: the unedited photo with the crop rectangle, a "Custom" /
// "Square" bar and an Apply button. Apply (after the user confirms that the
// layers go back to their defaults) and Escape report to owner, which crops
// or closes.
class CropController : public SxComponent,
                       public juce::Button::Listener,
                       public SxControlChangedCallback,
                       public SegmentControllerCallback
{
public:
    CropController();
    ~CropController() override;

    // Builds the children; owner and sourceImage are set and the panel has its size.
    void buildControls();
    virtual void restoreState(SxFloatRect relativeRect, int mode);
    virtual SxFloatRect getState(int& mode);

    void segmentChanged(int index, SegmentController* bar) override;
    void buttonClicked(juce::Button* button) override;
    // Escape detaches the panel and posts the cancel; other keys pass.
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override {}

    SxControlChangedCallback* owner = nullptr;
    CropInsideComponent* inside = nullptr;
    juce::ImageButton* applyButton = nullptr;
    // The unedited photo; not owned.
    SxImageRgbaBytes* sourceImage = nullptr;
    SxScrollingSegmentController* modeBar = nullptr;
    // Whether the application keeps a layer stack, which a crop resets: then
    // Apply asks first.
    bool usesLayerStack = true;

    // Asks "Crop Image?"; true for OK. Tests replace it; by default JUCE's
    // modal OK / Cancel box.
    static std::function<bool()>& confirmCrop();

private:
    bool cancelPosted = false;
};

// Posted by the crop panel on Escape. On delivery it renames the panel's
// Apply button to "cropCancel" and reports it to the owner; it does nothing
// when the panel or an owner that is a component has gone meanwhile.
class CancelCropDialogMessage : public juce::CallbackMessage
{
public:
    CancelCropDialogMessage(SxControlChangedCallback* owner, CropController* controller);
    void messageCallback() override;

    SxControlChangedCallback* owner;
    juce::Component::SafePointer<CropController> controller;

private:
    juce::Component::SafePointer<juce::Component> ownerComponent;
    bool ownerIsComponent;
};
