/*
 * Lets the user cut a piece out of a photo while the crop follows the proportions of a second
 * picture. runCrop takes over the source, has prepare draw a preview and place the first crop, and
 * then shows a call-out box modally. The inside component keeps the crop in its own view
 * coordinates and trades it with the controller as fractions of the photo, which become source
 * pixels again when apply draws the result for the callback. runCrop deletes the controller at its
 * end, so the controller must be made with new and not used afterwards.
 */
#include "extras/controls/CropWithAspectController.h"

#include <algorithm>

#include "image/SxImageRgbaBytes.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxCropFrame.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxToolkitHost.h"

using SxCropFrame::heightOf;
using SxCropFrame::widthOf;

//==== CropWithAspectInsideComponent =================================================

CropWithAspectInsideComponent::CropWithAspectInsideComponent()
{
    setOpaque(false);
}

void CropWithAspectInsideComponent::layoutImage()
{
    // The photo is placed once: as soon as imageArea is set, later calls return here and leave the
    // crop alone.
    if (imageArea != SxFloatRect(0.0f, 0.0f, 0.0f, 0.0f) || owner == nullptr || owner->sourceImage == nullptr)
        return;
    const auto placed = SxCropFrame::layoutPhoto((float)getWidth(), (float)getHeight(), owner->sourceImage->getWidth(),
                                                 owner->sourceImage->getHeight());
    // Cut to whole pixels, so an edge at 10.7 becomes 10.
    imageArea = {(float)(int)placed.left, (float)(int)placed.top, (float)(int)placed.right, (float)(int)placed.bottom};
    cropRect = imageArea;
    image = owner->previewImage;
}

// Width over height, and 1 without a usable picture, so the result is above zero and fitToAspect
// can divide by it.
float CropWithAspectInsideComponent::getAspectRatio()
{
    const auto* aspect = owner != nullptr ? owner->aspectPicture : nullptr;
    if (aspect == nullptr || aspect->getWidth() <= 0 || aspect->getHeight() <= 0)
        return 1.0f;
    return (float)aspect->getWidth() / (float)aspect->getHeight();
}

// For a wide aspect picture the width leads and the height follows; otherwise, also without a
// picture, the height leads. With a ratio of 2, a size of (100, 80) and a room of (300, 40), the
// height becomes 50, which is too much, so the result is (80, 40).
SxStrokePoint CropWithAspectInsideComponent::fitToAspect(SxStrokePoint size, SxStrokePoint room)
{
    const float a = getAspectRatio();
    const auto* aspect = owner != nullptr ? owner->aspectPicture : nullptr;
    if (aspect != nullptr && aspect->getHeight() < aspect->getWidth())
        size.y = size.x / a;
    else
        size.x = a * size.y;
    // The side that follows the ratio may not outgrow the room: both shrink.
    if (size.x > room.x)
    {
        size.x = std::max(0.0f, room.x);
        size.y = size.x / a;
    }
    // This step can only make the width smaller, so the limit applied above still holds.
    if (size.y > room.y)
    {
        size.y = std::max(0.0f, room.y);
        size.x = size.y * a;
    }
    return size;
}

void CropWithAspectInsideComponent::enforceAspect()
{
    // Only a crop that covers the whole photo is reshaped; a smaller one given by the caller keeps
    // its form.
    if (cropRect != imageArea)
        return;
    auto& r = cropRect;
    const SxStrokePoint whole(r.right - r.left, r.bottom - r.top);
    const auto size = fitToAspect(whole, whole);
    // Shrinks around the centre. For a photo area of 400 x 300 at the origin and a square aspect,
    // the size is 300 x 300 and the crop runs from 50 to 350 across. The left side uses both old
    // sides, and the right side then follows from the new left.
    r.left = (r.left + r.right) / 2.0f - size.x / 2.0f;
    r.right = r.left + size.x;
    r.top = (r.top + r.bottom) / 2.0f - size.y / 2.0f;
    r.bottom = r.top + size.y;
    repaint();
}

void CropWithAspectInsideComponent::setCropNormalised(SxFloatRect n)
{
    // The fractions refer to imageArea, so the photo has to be placed first.
    layoutImage();
    const auto r = SxCropFrame::rectOfFractions(imageArea, n);
    cropRect = {(float)(int)r.left, (float)(int)r.top, (float)(int)r.right, (float)(int)r.bottom};
    repaint();
}

SxFloatRect CropWithAspectInsideComponent::getCropNormalised()
{
    return SxCropFrame::fractionsOf(imageArea, cropRect);
}

void CropWithAspectInsideComponent::mouseDown(const juce::MouseEvent& e)
{
    lastMouse = SxStrokePoint(e.position.x, e.position.y);
    dragMode = SxCropFrame::dragModeAt(cropRect, lastMouse);
    repaint();
}

void CropWithAspectInsideComponent::mouseDrag(const juce::MouseEvent& e)
{
    if (dragMode == SxCropFrame::dragNothing || imageArea.isEmpty())
        return;
    // The pointer is held to the photo, so a drag that leaves it goes on along the edge.
    const float minX = imageArea.left, maxX = imageArea.left + (float)widthOf(imageArea) - 1.0f;
    const float minY = imageArea.top, maxY = imageArea.top + (float)heightOf(imageArea) - 1.0f;
    float x = juce::jlimit(minX, maxX, (float)(int)e.position.x);
    float y = juce::jlimit(minY, maxY, (float)(int)e.position.y);
    const auto old = cropRect;
    auto& r = cropRect;

    if (dragMode == SxCropFrame::dragWhole)
    {
        // Moves by the step since the last event, which is why lastMouse is renewed each time. The
        // old rectangle is kept for repainting both places.
        SxCropFrame::moveWithin(r, imageArea, x - lastMouse.x, y - lastMouse.y);
        lastMouse = SxStrokePoint(x, y);
        SxCropFrame::repaintMove(*this, old, r);
        return;
    }

    const bool leftSide = dragMode == SxCropFrame::dragTopLeft || dragMode == SxCropFrame::dragBottomLeft;
    const bool topSide = dragMode == SxCropFrame::dragTopLeft || dragMode == SxCropFrame::dragTopRight;
    // Keeps the dragged corner 20 pixels from the opposite one: with the right side at 150, a left
    // corner stops at 130. This holds before the ratio is applied; with a ratio of 4, a width of
    // 20 still gives a height of 5.
    x = juce::jlimit(minX, maxX, leftSide ? std::min(x, r.right - 20.0f) : std::max(x, r.left + 20.0f));
    y = juce::jlimit(minY, maxY, topSide ? std::min(y, r.bottom - 20.0f) : std::max(y, r.top + 20.0f));
    // The corner opposite the dragged one stays; the room is the photo beyond it.
    const SxStrokePoint size(leftSide ? r.right - x : x - r.left, topSide ? r.bottom - y : y - r.top);
    const SxStrokePoint room(leftSide ? r.right - minX : maxX - r.left, topSide ? r.bottom - minY : maxY - r.top);
    const auto fitted = fitToAspect(size, room);
    if (leftSide)
        r.left = r.right - fitted.x;
    else
        r.right = r.left + fitted.x;
    if (topSide)
        r.top = r.bottom - fitted.y;
    else
        r.bottom = r.top + fitted.y;
    lastMouse = SxStrokePoint(x, y);
    SxCropFrame::repaintCornerDrag(*this, old, r, leftSide, topSide);
}

void CropWithAspectInsideComponent::paint(juce::Graphics& g)
{
    if (owner == nullptr || owner->sourceImage == nullptr || imageArea.isEmpty())
        return;
    SxCropFrame::paint(g, image, imageArea, cropRect);
}

//==== CropWithAspectController ======================================================

CropWithAspectController::CropWithAspectController(CropWithAspectControllerCallback* cb) : callback(cb) {}

CropWithAspectController::~CropWithAspectController()
{
    // Also covers the case where prepare has taken the source and then returned false.
    releaseAndClear(sourceImage);
    // The framework's button does not delete its own children (the caption).
    if (applyButton != nullptr)
        sxDeleteChildrenLastFirst(*applyButton);
}

// Returns a reference to one function shared by all controllers, so a program can put its own loop
// in place. Where JUCE permits no modal loops, the default returns 0 at once and runCrop closes
// the box straight away.
std::function<int(juce::Component*)>& CropWithAspectController::runModalLoop()
{
    static std::function<int(juce::Component*)> loop = [](juce::Component* box) {
#if JUCE_MODAL_LOOPS_PERMITTED
        return box->runModalLoop();
#else
        juce::ignoreUnused(box);
        return 0;
#endif
    };
    return loop;
}

bool CropWithAspectController::prepare(SxImageRgbaBytes* source, SxFloatRect initial, SxImageRgbaBytes* aspect)
{
    int side = 400;
    // The panel is a square: a window of 1200 x 900 gives 800 and 600, and the smaller one counts.
    // 400 is used when there is no window.
    if (auto* host = SxToolkitHost::getInstance(); host != nullptr && host->getMainWindow() != nullptr)
    {
        const auto* window = host->getMainWindow();
        side = std::min((int)((float)window->getWidth() / 1.5f), (int)((float)window->getHeight() / 1.5f));
    }
    setBounds(0, 0, side, side);
    releaseAndClear(sourceImage);
    // From here the controller holds the caller's reference to the source, even if the size test
    // below fails.
    sourceImage = source;
    if (sourceImage == nullptr || sourceImage->getWidth() <= 0 || sourceImage->getHeight() <= 0)
        return false;

    const int W = sourceImage->getWidth();
    const int H = sourceImage->getHeight();
    SxFloatRect fit = SxFloatRect::ofImage(W, H);
    fit.fitCentredInto(SxFloatRect(0.0f, 0.0f, 1.5f * (float)getWidth() - 1.0f, 1.5f * (float)getHeight() - 1.0f));
    // A very narrow photo could shrink to a side of zero, so each side is at least one pixel.
    auto* scaled = new SxImageRgbaBytes(std::max(1, widthOf(fit)), std::max(1, heightOf(fit)));
    scaled->drawScaled(sourceImage, SxFloatRect::ofImage(W, H),
                       SxFloatRect::ofImage(scaled->getWidth(), scaled->getHeight()), 4);
    // Has to be set before buildControls, whose call of layoutImage copies it into the inside
    // component; later layouts return early and would not pick it up.
    previewImage = scaled->toImage();
    scaled->release();

    // Only borrowed: it is neither retained nor released here, so it must stay alive until the
    // crop is over.
    aspectPicture = aspect;
    buildControls();
    // From source pixels to fractions: in a photo 800 wide, a left side of 200 becomes 0.25.
    insideComponent->setCropNormalised({initial.left / (float)W, initial.top / (float)H, initial.right / (float)W,
                                        initial.bottom / (float)H});
    insideComponent->enforceAspect();
    return true;
}

int CropWithAspectController::runCrop(SxImageRgbaBytes* source, SxFloatRect initial, SxImageRgbaBytes* aspect,
                                      juce::Component* target)
{
    auto* host = SxToolkitHost::getInstance();
    int result = 0;
    if (prepare(source, initial, aspect) && host != nullptr && host->getMainComponent() != nullptr)
    {
        auto* parent = host->getMainComponent()->getParentComponent();
        if (parent == nullptr)
            parent = host->getMainComponent();
        juce::Rectangle<int> targetArea;
        // The target's bounds are in its own parent's coordinates and the box needs them in those
        // of the component it is shown in.
        if (target != nullptr)
            targetArea = parent->getLocalArea(target->getParentComponent(), target->getBounds());
        shownBox = new SxCallOutBox(this, targetArea, parent, false);
        // Two pointers to one box: callOut is cleared as soon as apply or a cancel has dealt with
        // it, while shownBox stays so that the box can be deleted below.
        callOut = shownBox;
        callOut->owner = this;
        host->showModal(callOut, false);
        result = runModalLoop()(callOut);
        callOut = nullptr;
        if (!shownBox->isDismissed())
        {
            shownBox->owner = nullptr;
            shownBox->dismiss();
        }
        delete shownBox;
        shownBox = nullptr;
    }
    // The controller ends here whether or not a box was shown; the result is in a local variable
    // and outlives it.
    delete this;
    return result;
}

void CropWithAspectController::buildControls()
{
    SxCropFrame::addPanelBackdrop(*this);
    auto* bottomStrip = new SxColorComponent();
    bottomStrip->setColor(SxRgbaPixel::fromArgb(255, 72, 72, 72));
    addAndMakeVisible(bottomStrip);
    bottomStrip->setBounds("0, parent.height - 59, parent.width, parent.height");

    applyButton = new SxThreeImageButton("applyButton", "Apply", false);
    addAndMakeVisible(applyButton);
    sxSetBounds(*applyButton, "(parent.width / 2) - (width / 2), parent.height - 31 - 10 + 1, left + 92, top + 23");
    applyButton->addListener(this);

    insideComponent = new CropWithAspectInsideComponent();
    // Set before layoutImage runs, which does nothing without an owner.
    insideComponent->owner = this;
    addAndMakeVisible(insideComponent);
    insideComponent->setBounds("4, 27, left+parent.width - 8, parent.height - 59");

    setWantsKeyboardFocus(true);
    if (isShowing())
        grabKeyboardFocus();
    // Last, because the photo is placed by the inside component's size, which its bounds have only
    // now given it.
    insideComponent->layoutImage();
}

SxFloatRect CropWithAspectController::getCropRect()
{
    if (insideComponent == nullptr || sourceImage == nullptr)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    const auto n = insideComponent->getCropNormalised();
    const float W = (float)sourceImage->getWidth();
    const float H = (float)sourceImage->getHeight();
    // Cut to whole source pixels: 0.2505 of a width of 1000 gives 250.
    return {(float)(int)(W * n.left), (float)(int)(H * n.top), (float)(int)(W * n.right), (float)(int)(H * n.bottom)};
}

bool CropWithAspectController::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    // The same as Escape on the box: the crop is cancelled.
    if (callOut != nullptr)
        callOut->dismiss();
    return true;
}

// Sends the click through controlChanged, so the button and the box share one handler.
void CropWithAspectController::buttonClicked(juce::Button* button)
{
    controlChanged(button);
}

void CropWithAspectController::controlChanged(juce::Component* component)
{
    if (component == nullptr)
        return;
    if (component->getName() == "applyButton")
    {
        apply();
        return;
    }
    if (callOut != nullptr && component == callOut)
    {
        // Cancelled: the box has ended its modal state; runCrop deletes it
        // and the controller once the loop has returned.
        callOut = nullptr;
        // With the source gone, a later apply returns before it reaches the callback.
        releaseAndClear(sourceImage);
    }
}

void CropWithAspectController::apply()
{
    if (callOut != nullptr)
    {
        // The link is cut before the box is dismissed: a report from it would land in the cancel
        // branch of controlChanged and release the source that is needed below. runCrop still
        // deletes the box.
        callOut->owner = nullptr;
        callOut->dismiss();
        callOut = nullptr;
    }
    if (callback == nullptr || sourceImage == nullptr)
        return;
    auto r = getCropRect();
    const int W = sourceImage->getWidth();
    const int H = sourceImage->getHeight();
    r.left = std::max(0.0f, r.left);
    r.top = std::max(0.0f, r.top);
    // The right and bottom sides count as part of the crop, hence W - 1 here and + 1 in the size.
    // With W = 1000 and a crop from 250 to 1000, the right side becomes 999 and the width 750.
    r.right = std::min((float)(W - 1), r.right);
    r.bottom = std::min((float)(H - 1), r.bottom);
    const int w = (int)(r.right - r.left + 1.0f);
    const int h = (int)(r.bottom - r.top + 1.0f);
    if (w < 1 || h < 1)
        return;
    auto* picture = new SxImageRgbaBytes(w, h);
    picture->drawScaled(sourceImage, r, SxFloatRect::ofImage(w, h), 1);
    releaseAndClear(sourceImage);
    // On true the callback has taken over the picture; on false it is released here. The callback
    // may not delete the controller, which is still used for endModal.
    if (!callback->cropApplied(this, picture))
        picture->release();
    if (auto* host = SxToolkitHost::getInstance())
        host->endModal(this);
}
