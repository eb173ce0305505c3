#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"
#include "foundation/SxSmartPtr.h"
#include "widgets/SxToolkitCallbacks.h"

class CropController;
class SxCallOutBox;
class SxImageRgbaBytes;

// Cropping the photo as first opened, from the top bar's crop button.
//
// The crop panel (CropController) shows the copy of the photo kept in
// "origBeforeEdit.tmp" in a call-out box beside the crop button; its Apply
// cuts the chosen rectangle out of that copy and hands the piece to the host
// as the new photo, so every crop starts again from the photo as first
// opened, with the last rectangle and mode preset. The panel and the box
// report here; they are deleted after the click or message that closed them
// has returned, or at once when the cropper shuts down or goes.
//
// Everything runs on the message thread.
class PhotoCropper : private SxControlChangedCallback
{
  public:
    // What the cropper needs of the main component.
    class Host
    {
      public:
        virtual ~Host() = default;
        // A photo is open.
        virtual bool hasPhoto() = 0;
        // The copy of the photo as first opened, in the data folder.
        virtual juce::File getOriginalCopyFile() = 0;
        // A crop resets a layer stack: the panel asks first.
        virtual bool usesLayerStack() = 0;
        // The component the call-out box goes into, and the area, in its
        // coordinates, the box points at.
        virtual juce::Component& getBoxParent() = 0;
        virtual juce::Rectangle<int> getBoxTarget() = 0;
        virtual void showModal(juce::Component* component) = 0;
        virtual void endModal(juce::Component* component) = 0;
        // A render reads the images a new photo frees: no crop meanwhile.
        virtual bool isRenderBusy() = 0;
        // The piece becomes the photo at the document's resolution; the host
        // takes it over.
        virtual void takeCroppedPhoto(SxHeld<SxImageRgbaBytes> piece) = 0;
    };

    explicit PhotoCropper(std::unique_ptr<Host> host);
    ~PhotoCropper();

    PhotoCropper(const PhotoCropper&) = delete;
    PhotoCropper& operator=(const PhotoCropper&) = delete;

    // Opens the crop panel on the photo as first opened, in a modal call-out
    // box; nothing without a photo or a readable copy, or while it is open.
    void openPanel();
    // The panel's apply button (Apply, or Escape once renamed "cropCancel")
    // and the dismissed box: true when control was one of them.
    bool handleControl(juce::Component* control);
    // Closes an open panel and deletes it and its box at once.
    void shutdown();

    // The open crop panel, or null.
    CropController* getPanel() const noexcept { return panel.get(); }
    // The rectangle (fractions of the photo, clamped to 0..1) and mode of the
    // last applied crop; all zero and 0 before the first.
    SxFloatRect getLastRect() const noexcept { return lastRect; }
    int getLastMode() const noexcept { return lastMode; }

  private:
    void controlChanged(juce::Component* control) override { handleControl(control); }
    // Ends the box's modal state and lets go of the photo; the box and the
    // panel are deleted now, or once the click or message that closed them
    // has returned.
    void close(bool now);
    // The cut of the last rectangle out of the original; null when empty.
    SxHeld<SxImageRgbaBytes> cutLastRect() const;

    std::unique_ptr<Host> host;
    // The photo as first opened, while the panel is open.
    SxHeld<SxImageRgbaBytes> original;
    std::unique_ptr<CropController> panel;
    std::unique_ptr<SxCallOutBox> box;
    SxFloatRect lastRect{0.0f, 0.0f, 0.0f, 0.0f};
    int lastMode = 0;
};
