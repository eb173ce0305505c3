// The main component's side of cropping (PhotoCropper): the crop button, the
// box's place beside it and the cropped piece set up as the new photo.
#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "app/PhotoCropper.h"
#include "image/SxImageRgbaBytes.h"

// The host holds only a reference, so each answer is worked out from the component at the time of
// the call and follows a document, view or button that has since been replaced. The component must
// outlive it.
class GenericAppComponent::CropHost : public PhotoCropper::Host
{
  public:
    explicit CropHost(GenericAppComponent& owner) : component(owner) {}

    bool hasPhoto() override
    {
        return component.document != nullptr && component.document->getSourceImage() != nullptr;
    }
    juce::File getOriginalCopyFile() override { return GenericAppComponent::getOriginalCopyFile(); }
    bool usesLayerStack() override { return component.usesLayerStack(); }
    juce::Component& getBoxParent() override { return component; }

    // Beside the crop button; without one, at the top centre of the view.
    juce::Rectangle<int> getBoxTarget() override
    {
        // The button's bounds are turned into the component's own coordinates, because
        // getBoxParent makes the component the parent of the box.
        if (component.cropButton != nullptr)
            return component.getLocalArea(component.cropButton, component.cropButton->getLocalBounds());
        // A view at x 200, y 40 and 600 wide gives the single pixel at 500, 40.
        if (const GenericAppDocument* view = component.documentView)
            return {view->getX() + view->getWidth() / 2, view->getY(), 1, 1};
        return {component.getWidth() / 2, 0, 1, 1};
    }
    void showModal(juce::Component* box) override { component.showModal(box, false); }
    void endModal(juce::Component* box) override { component.endModal(box); }
    bool isRenderBusy() override
    {
        // No document counts as busy, because takeCroppedPhoto uses the document without testing
        // it.
        return component.isRenderInProgress() || component.document == nullptr;
    }
    void takeCroppedPhoto(SxHeld<SxImageRgbaBytes> piece) override
    {
        // Previews waiting for the old photo are called off; setUpOpenedPhoto starts this timer
        // afresh.
        component.stopTimer(presetPreviewTimer);
        // Read before the set-up begins, so that the piece takes over the resolution of the photo
        // being replaced.
        const SxPhotoResolution resolution = component.document->getResolution();
        component.beginPhotoSetUp(std::move(piece), resolution);
        component.setUpOpenedPhoto(false);
    }

  private:
    GenericAppComponent& component;
};

std::unique_ptr<PhotoCropper> GenericAppComponent::makePhotoCropper()
{
    return std::make_unique<PhotoCropper>(std::make_unique<CropHost>(*this));
}

void GenericAppComponent::openCropPanel()
{
    cropper->openPanel();
}

bool GenericAppComponent::handleCropControl(juce::Component* control)
{
    // Any control but the crop button is offered to the cropper, whose answer tells the caller
    // whether it was handled.
    if (control != nullptr && cropButton != nullptr && control == cropButton)
    {
        openCropPanel();
        return true;
    }
    return cropper->handleControl(control);
}

CropController* GenericAppComponent::getCropPanel() const noexcept
{
    return cropper->getPanel();
}

SxFloatRect GenericAppComponent::getLastCropRect() const noexcept
{
    return cropper->getLastRect();
}

int GenericAppComponent::getLastCropMode() const noexcept
{
    return cropper->getLastMode();
}
