#include "app/PhotoCropper.h"

#include "image/SxImageRgbaBytes.h"
#include "platform/SxDeferredDelete.h"
#include "tools/CropController.h"
#include "widgets/SxCallOutBox.h"

PhotoCropper::PhotoCropper(std::unique_ptr<Host> hostToUse) : host(std::move(hostToUse))
{
    jassert(host != nullptr);
}

// An open box goes before its panel (the members' order); the host is not
// asked about a box the component's shutdown did not close.
PhotoCropper::~PhotoCropper() = default;

void PhotoCropper::openPanel()
{
    if (panel != nullptr || !host->hasPhoto())
        return;

    // An unreadable or empty copy would crop into an empty photo: no panel.
    SxHeld<SxImageRgbaBytes> photo(new SxImageRgbaBytes());
    const juce::File copy = host->getOriginalCopyFile();
    if (!photo->loadRawFile(copy.getFileName(), false) || photo->getWidth() <= 0 || photo->getHeight() <= 0)
    {
        juce::Logger::writeToLog("Cannot crop: no readable photo in " + copy.getFullPathName());
        return;
    }
    original = std::move(photo);

    juce::Component& parent = host->getBoxParent();
    const juce::Component* window = parent.getTopLevelComponent();
    const int side = juce::jmin((int)(window->getWidth() / 1.5), (int)(window->getHeight() / 1.5));
    panel = std::make_unique<CropController>();
    panel->owner = this;
    panel->sourceImage = original.get();
    panel->usesLayerStack = host->usesLayerStack();
    panel->setSize(side, side);
    panel->buildControls();
    if (!lastRect.isEmpty())
        panel->restoreState(lastRect, lastMode);

    box = std::make_unique<SxCallOutBox>(panel.get(), host->getBoxTarget(), &parent, false);
    box->owner = this;
    host->showModal(box.get());
    if (panel->isShowing())
        panel->grabKeyboardFocus();
}

bool PhotoCropper::handleControl(juce::Component* control)
{
    if (control == nullptr)
        return false;
    // The box was dismissed (Escape on the box, or hidden with its parent).
    if (box != nullptr && control == box.get())
    {
        close(false);
        return true;
    }
    if (panel == nullptr || control != panel->applyButton)
        return false;
    // Escape in the panel: closed without cropping; the last crop stays.
    if (control->getName() == "cropCancel")
    {
        close(false);
        return true;
    }

    // Apply. A render reads the images a new photo frees: the panel stays.
    if (host->isRenderBusy())
    {
        juce::Logger::writeToLog("Not cropping while a render runs");
        return true;
    }
    int mode = 0;
    SxFloatRect r = panel->getState(mode);
    r.left = juce::jmax(0.0f, r.left);
    r.top = juce::jmax(0.0f, r.top);
    r.right = juce::jmin(1.0f, r.right);
    r.bottom = juce::jmin(1.0f, r.bottom);
    lastRect = r;
    lastMode = mode;

    SxHeld<SxImageRgbaBytes> piece = cutLastRect();
    close(false);
    if (piece == nullptr)
    {
        juce::Logger::writeToLog("Not cropping to an empty rectangle");
        return true;
    }
    // "origBeforeEdit.tmp" keeps the photo as first opened.
    host->takeCroppedPhoto(std::move(piece));
    return true;
}

SxHeld<SxImageRgbaBytes> PhotoCropper::cutLastRect() const
{
    const SxImageRgbaBytes& source = *original;
    const float iw = (float)source.getWidth(), ih = (float)source.getHeight();
    const int width = (int)(iw * (lastRect.right - lastRect.left)),
              height = (int)(ih * (lastRect.bottom - lastRect.top));
    const int x = (int)(iw * lastRect.left), y = (int)(ih * lastRect.top);
    if (width <= 0 || height <= 0)
        return nullptr;
    SxHeld<SxImageRgbaBytes> piece(new SxImageRgbaBytes(width, height));
    piece->copyRectFrom(&source, {(float)x, (float)y, (float)(x + width - 1), (float)(y + height - 1)},
                        {0.0f, 0.0f});
    return piece;
}

void PhotoCropper::close(bool now)
{
    original.reset();
    if (auto* closing = box.get())
    {
        closing->owner = nullptr;
        if (!closing->isDismissed())
            closing->dismiss();
        host->endModal(closing);
        closing->setVisible(false);
    }
    if (now)
    {
        // The box goes before the panel it shows.
        box.reset();
        panel.reset();
        return;
    }
    sxDeleteWhenIdle(std::move(box));
    sxDeleteWhenIdle(std::move(panel));
}

void PhotoCropper::shutdown()
{
    if (box != nullptr || panel != nullptr)
        close(true);
}
