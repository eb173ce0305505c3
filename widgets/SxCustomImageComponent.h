#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "widgets/SxCustomImageComponentCallback.h"
#include "widgets/SxImageButton.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// A control-panel row through which the user supplies a picture of their own
// (the canvas effect's "Custom Edge"): a caption and a square image button
// showing a thumbnail of the picture, or the "drag here" placeholder. A click
// on the button opens the image chooser; a JPEG, PNG or TIFF file may also be
// dropped on the row. The chosen file is loaded and every callback receives
// the picture and the file. A small close button at the image button's
// top-left corner removes the picture again.
//
// The row keeps only the button images; the picture lives with the callbacks.
class SxCustomImageComponent : public SxComponent,
                               public SxControlChangedCallback,
                               public juce::Button::Listener,
                               public juce::FileDragAndDropTarget
{
public:
    SxCustomImageComponent(const juce::String& name, const juce::String& labelText);
    ~SxCustomImageComponent() override;

    // Shows a grey mask, or the placeholder when null.
    void setImage(SxImageAlphaByte* mask);
    // Shows a colour picture, or the placeholder when null.
    void setImage(SxImageRgbaBytes* image);
    // Back to the placeholder; the callbacks are told (null image, empty file).
    void clearImage();
    // Loads the file at path when it is a file, else clearImage().
    void setFile(const juce::String& path, bool notify);
    // Loads the file for each callback that wants the picture and shows its
    // thumbnail; with notify, the callbacks are told. A file that does not
    // load leaves the row as it was and is logged.
    void loadFile(const juce::File& file, bool notify);
    // Opens the image chooser (asynchronously); its answer loads the chosen
    // file or tells the callbacks it was cancelled, unless the row is gone.
    void openImageChooser();

    void buttonClicked(juce::Button* button) override;
    // True when any file ends in JPG, PNG, JPEG, TIF or TIFF (any case).
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    // Loads the first file with such an ending.
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    void update() override {}

    // A new picture (the caller owns it): picture shrunk, bilinear, into the
    // largest rectangle of its aspect ratio centred in 300 x 300, the size
    // taken inclusive of both edges (3000 x 2000 gives 301 x 201). The
    // thumbnail is made from it, so the button never holds a full-size photo.
    static SxImageRgbaBytes* makeWorkingCopy(const SxImageRgbaBytes& picture);

    // The chooser's answer: the chosen file, or File() when cancelled.
    using ChooserCompletion = std::function<void(const juce::File&)>;
    // When set, openImageChooser hands its completion here instead of opening
    // the framework's browser (tests answer the chooser through it).
    static std::function<void(ChooserCompletion)> chooserLauncherForTests;

    // Appended to by the owners; called in order of registration.
    std::vector<SxCustomImageComponentCallback*> callbacks;
    bool closeVisible = false;
    SxImageButton* closeButton = nullptr;
    juce::Label* label = nullptr;
    SxImageButton* imageButton = nullptr;

private:
    // Shows a 200 x 200 thumbnail on the button, or the placeholder.
    void showButtonImage(const juce::Image& image);
    // Calls use on each callback (a copy of the list), stopping when the row
    // is deleted by one of them.
    void forEachCallback(const std::function<void(SxCustomImageComponentCallback&)>& use);

    std::unique_ptr<juce::FileChooser> chooser;
};
