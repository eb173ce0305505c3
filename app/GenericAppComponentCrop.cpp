// Cropping the photo as first opened, from the top bar's crop button.
//
// The crop panel (CropController) shows the copy of the photo kept in
// "origBeforeEdit.tmp" in a call-out box beside the crop button; its Apply
// cuts the chosen rectangle out of that copy and sets the piece up as the new
// photo, so every crop starts again from the photo as first opened, with the
// last rectangle and mode preset. The panel and the box report straight to
// the crop handling here; they are deleted after the click or message that
// closed them has returned.
#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "image/SxImageRgbaBytes.h"
#include "platform/SxDeferredDelete.h"
#include "tools/CropController.h"
#include "widgets/SxCallOutBox.h"

// What lives from the crop button's click until the panel closes, and the
// last crop, kept for the next one.
struct GenericAppCropState : public SxControlChangedCallback
{
    explicit GenericAppCropState(GenericAppComponent& owner) : component(owner) {}
    ~GenericAppCropState()
    {
        if (box != nullptr)
            box->owner = nullptr;
        box.reset();
        panel.reset();
    }

    void controlChanged(juce::Component* control) override { component.handleCropControl(control); }

    // Ends the box's modal state and lets go of the photo; the box and the
    // panel are deleted once the message that closed them has returned.
    void close()
    {
        original.reset();
        if (auto* closing = box.get())
        {
            closing->owner = nullptr;
            if (!closing->isDismissed())
                closing->dismiss();
            component.endModal(closing);
            closing->setVisible(false);
        }
        sxDeleteWhenIdle(std::move(box));
        sxDeleteWhenIdle(std::move(panel));
    }

    GenericAppComponent& component;
    // The photo as first opened, while the panel is open.
    SxHeld<SxImageRgbaBytes> original;
    std::unique_ptr<CropController> panel;
    std::unique_ptr<SxCallOutBox> box;
    SxFloatRect lastRect{0.0f, 0.0f, 0.0f, 0.0f};
    int lastMode = 0;
};

void GenericAppComponent::openCropPanel()
{
    if (cropState == nullptr)
        cropState = std::make_shared<GenericAppCropState>(*this);
    GenericAppCropState& state = *cropState;
    if (state.panel != nullptr || document == nullptr || document->getSourceImage() == nullptr)
        return;

    // An unreadable or empty copy would crop into an empty photo: no panel.
    SxHeld<SxImageRgbaBytes> photo(new SxImageRgbaBytes());
    const juce::File copy = getOriginalCopyFile();
    if (!photo->loadRawFile(copy.getFileName(), false) || photo->getWidth() <= 0 || photo->getHeight() <= 0)
    {
        juce::Logger::writeToLog("Cannot crop: no readable photo in " + copy.getFullPathName());
        return;
    }
    state.original = std::move(photo);

    const juce::Component* window = getTopLevelComponent();
    const int side = juce::jmin((int)(window->getWidth() / 1.5), (int)(window->getHeight() / 1.5));
    state.panel = std::make_unique<CropController>();
    CropController& panel = *state.panel;
    panel.owner = &state;
    panel.sourceImage = state.original.get();
    panel.usesLayerStack = usesLayerStack();
    panel.setSize(side, side);
    panel.buildControls();
    if (!state.lastRect.isEmpty())
        panel.restoreState(state.lastRect, state.lastMode);

    // Beside the crop button; without one, at the top centre of the view.
    juce::Rectangle<int> target(getWidth() / 2, 0, 1, 1);
    if (cropButton != nullptr)
        target = getLocalArea(cropButton, cropButton->getLocalBounds());
    else if (documentView != nullptr)
        target = {documentView->getX() + documentView->getWidth() / 2, documentView->getY(), 1, 1};
    state.box = std::make_unique<SxCallOutBox>(&panel, target, this, false);
    state.box->owner = &state;
    showModal(state.box.get(), false);
    if (panel.isShowing())
        panel.grabKeyboardFocus();
}

bool GenericAppComponent::handleCropControl(juce::Component* control)
{
    if (control == nullptr)
        return false;
    if (cropButton != nullptr && control == cropButton)
    {
        openCropPanel();
        return true;
    }
    if (cropState == nullptr)
        return false;
    GenericAppCropState& state = *cropState;

    // The box was dismissed (Escape on the box, or hidden with its parent).
    if (state.box != nullptr && control == state.box.get())
    {
        state.close();
        return true;
    }
    if (state.panel == nullptr || control != state.panel->applyButton)
        return false;
    // Escape in the panel: closed without cropping; the last crop stays.
    if (control->getName() == "cropCancel")
    {
        state.close();
        return true;
    }

    // Apply. A render reads the images a new photo frees: the panel stays.
    if (isRenderInProgress() || document == nullptr)
    {
        juce::Logger::writeToLog("Not cropping while a render runs");
        return true;
    }
    stopTimer(presetPreviewTimer);
    int mode = 0;
    SxFloatRect r = state.panel->getState(mode);
    r.left = juce::jmax(0.0f, r.left);
    r.top = juce::jmax(0.0f, r.top);
    r.right = juce::jmin(1.0f, r.right);
    r.bottom = juce::jmin(1.0f, r.bottom);
    state.lastRect = r;
    state.lastMode = mode;

    const SxImageRgbaBytes& original = *state.original;
    const float iw = (float)original.getWidth(), ih = (float)original.getHeight();
    const int width = (int)(iw * (r.right - r.left)), height = (int)(ih * (r.bottom - r.top));
    const int x = (int)(iw * r.left), y = (int)(ih * r.top);
    SxImageRgbaBytes* cropped = nullptr;
    if (width > 0 && height > 0)
    {
        cropped = new SxImageRgbaBytes(width, height);
        cropped->copyRectFrom(&original,
                              {(float)x, (float)y, (float)(x + width - 1), (float)(y + height - 1)}, {0.0f, 0.0f});
    }
    state.close();
    if (cropped == nullptr)
    {
        juce::Logger::writeToLog("Not cropping to an empty rectangle");
        return true;
    }

    // The piece becomes the photo; "origBeforeEdit.tmp" keeps the photo as
    // first opened.
    if (documentView != nullptr)
        documentView->setImage(nullptr);
    setActiveTool(nullptr);
    settingUp = true;
    document->setPhoto(cropped, document->getResolution());
    setUpOpenedPhoto(false);
    return true;
}

CropController* GenericAppComponent::getCropPanel() const noexcept
{
    return cropState != nullptr ? cropState->panel.get() : nullptr;
}

SxFloatRect GenericAppComponent::getLastCropRect() const noexcept
{
    return cropState != nullptr ? cropState->lastRect : SxFloatRect(0.0f, 0.0f, 0.0f, 0.0f);
}

int GenericAppComponent::getLastCropMode() const noexcept
{
    return cropState != nullptr ? cropState->lastMode : 0;
}
