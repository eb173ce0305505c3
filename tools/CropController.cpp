/*
 * Shows a photo with a crop rectangle that can be dragged, and reports the user's choice to an
 * owner. The photo and crop rectangles are kept in component coordinates, while callers exchange
 * the crop as fractions of the photo, so a saved crop does not depend on the panel's size. The
 * controller passes the chosen segment on as the crop mode, and both Apply and Escape end in the
 * owner's controlChanged(), told apart by the button's name. buildControls() has to run before a
 * state can be restored or read.
 */
#include "tools/CropController.h"

#include <algorithm>
#include <cmath>

#include "image/SxImageRgbaBytes.h"
#include "widgets/ColorComponent.h"
#include "widgets/SegmentController.h"
#include "widgets/SxCropFrame.h"
#include "widgets/SxInterfaceImages.h"

// Static, so it is shared by all instances. mouseDown() sets it and mouseDrag() measures each step
// from it.
SxStrokePoint CropInsideComponent::lastDragPoint;

using SxCropFrame::heightOf;
using SxCropFrame::widthOf;

//==== CropInsideComponent ===========================================================

CropInsideComponent::CropInsideComponent()
{
    setOpaque(false);
}

CropInsideComponent::~CropInsideComponent()
{
    preview = {};
}

void CropInsideComponent::layoutImage()
{
    // A filled imageRect means the layout is done, so later calls keep the current crop. Without
    // an owner or a photo nothing is marked as done, and a later call can try again.
    if (!imageRect.isEmpty() || owner == nullptr || owner->sourceImage == nullptr)
        return;
    const auto photo = owner->sourceImage->toImage();
    const int iw = photo.getWidth();
    const int ih = photo.getHeight();
    // An unreadable photo leaves nothing to lay out (and no side to divide by).
    if (iw <= 0 || ih <= 0)
        return;
    const auto placed = SxCropFrame::layoutPhoto((float)getWidth(), (float)getHeight(), iw, ih);
    imageRect = placed;
    // The crop starts as the whole photo.
    cropRect = placed;
    // The preview has 1.5 times the placed size, so a photo placed at 200 by 100 gets one of 300
    // by 150. The minimum of 1 keeps a very thin photo from asking for an empty image.
    const int pw = std::max(1, (int)((float)widthOf(imageRect) * 1.5f));
    const int ph = std::max(1, (int)((float)heightOf(imageRect) * 1.5f));
    preview = photo.rescaled(pw, ph, juce::Graphics::highResamplingQuality);
}

void CropInsideComponent::setCropRect(SxFloatRect rel)
{
    // Lays the photo out if that has not happened yet, since fractions mean nothing without its
    // rectangle.
    layoutImage();
    if (imageRect.isEmpty())
        return;
    cropRect = SxCropFrame::rectOfFractions(imageRect, rel);
    repaint();
}

SxFloatRect CropInsideComponent::getCropRect()
{
    return SxCropFrame::fractionsOf(imageRect, cropRect);
}

void CropInsideComponent::setMode(int newMode)
{
    // Stored before anything else because getAspectRatio() below depends on it, and so that a mode
    // chosen before the photo is laid out is still remembered. Mode 0 leaves the rectangle as it
    // is.
    mode = newMode;
    if (mode == 0 || imageRect.isEmpty())
        return;
    const float shown = (float)widthOf(imageRect) / (float)heightOf(imageRect);
    // Fits a centred square into the middle 0.8 of the photo. At 200 by 100, shown is 2 and k is
    // 0.5, giving 0.3 to 0.7 across and 0.1 to 0.9 down, which is 80 by 80 pixels. A portrait
    // photo has k above 1 and shrinks the height instead.
    const float k = getAspectRatio() / shown;
    // Half of the largest float below 0.8, so the computed half side stays just under 0.4.
    const float q = std::nextafter(0.8f, 0.0f) * 0.5f;
    if (k >= 1.0f)
        setCropRect({0.1f, 0.5f - q / k, 0.9f, 0.5f + q / k});
    else
        setCropRect({0.5f - q * k, 0.1f, 0.5f + q * k, 0.9f});
}

int CropInsideComponent::getMode()
{
    return mode;
}

float CropInsideComponent::getAspectRatio()
{
    // Every mode other than 0 is square. Mode 0 gives the photo's own shape, or 1 while there is
    // no height to divide by.
    if (mode != 0)
        return 1.0f;
    const int h = heightOf(imageRect);
    return h != 0 ? (float)widthOf(imageRect) / (float)h : 1.0f;
}

SxStrokePoint CropInsideComponent::constrainSize(SxStrokePoint size)
{
    if (mode == 0)
        return size;
    const float r = getAspectRatio();
    // The shorter side decides, so 80 by 50 becomes 50 by 50. Shrinking rather than growing keeps
    // the dragged corner from passing the pointer and leaving the photo.
    if (size.x < size.y)
        size.y = size.x * r;
    else
        size.x = size.y * r;
    return size;
}

SxStrokePoint CropInsideComponent::sizeForRatio(SxStrokePoint size)
{
    if (mode == 0)
        return size;
    const float r = getAspectRatio();
    const int h = heightOf(imageRect);
    const float a = h != 0 ? (float)widthOf(imageRect) / (float)h : 1.0f;
    // The height follows from the width alone and the incoming y is ignored. For a 200 by 100
    // photo a is 2, so a width of 0.4 gives 0.8, which as fractions of the photo is 80 by 80
    // pixels.
    return SxStrokePoint(size.x, size.x / (r / a), 1.0f, 0.0f, 0.0f, 0.0f);
}

void CropInsideComponent::paint(juce::Graphics& g)
{
    if (!imageRect.isEmpty())
        SxCropFrame::paint(g, preview, imageRect, cropRect);
}

void CropInsideComponent::mouseDown(const juce::MouseEvent& e)
{
    const SxStrokePoint at(e.position.x, e.position.y, 1.0f, 0.0f, 0.0f, 0.0f);
    lastDragPoint = at;
    // What was grabbed is decided once, at the press, and holds for the whole drag.
    dragMode = SxCropFrame::dragModeAt(cropRect, at);
    repaint();
}

void CropInsideComponent::mouseDrag(const juce::MouseEvent& e)
{
    if (imageRect.isEmpty())
        return;
    // The pointer is cut to whole pixels and held on the photo's own pixels: left 10 and width 200
    // allow 10 to 209.
    const int minX = (int)imageRect.left;
    const int maxX = (int)(imageRect.left + (float)widthOf(imageRect) - 1.0f);
    const int minY = (int)imageRect.top;
    const int maxY = (int)(imageRect.top + (float)heightOf(imageRect) - 1.0f);
    float x = (float)juce::jlimit(minX, maxX, (int)e.position.x);
    float y = (float)juce::jlimit(minY, maxY, (int)e.position.y);
    if (dragMode == dragNothing)
        return;

    // Kept so that the repaint can cover where the rectangle was as well as where it is now.
    const auto old = cropRect;
    // Relies on the corner modes being numbered together, from dragTopLeft to dragBottomRight.
    if (dragMode >= dragTopLeft && dragMode <= dragBottomRight)
    {
        x = juce::jlimit(imageRect.left, imageRect.right, x);
        y = juce::jlimit(imageRect.top, imageRect.bottom, y);
        auto& r = cropRect;
        const bool leftSide = dragMode == dragTopLeft || dragMode == dragBottomLeft;
        const bool topSide = dragMode == dragTopLeft || dragMode == dragTopRight;
        // Keeps at least 20 pixels between the dragged corner and the opposite edge: with the
        // right edge at 150, the left one stops at 130. This also prevents the rectangle from
        // turning inside out.
        x = leftSide ? std::min(x, r.right - 20.0f) : std::max(x, r.left + 20.0f);
        y = topSide ? std::min(y, r.bottom - 20.0f) : std::max(y, r.top + 20.0f);
        // The minimum size may have pushed the point past the photo's edge, so it is limited
        // again.
        x = juce::jlimit((float)minX, (float)maxX, x);
        y = juce::jlimit((float)minY, (float)maxY, y);
        SxStrokePoint size(leftSide ? r.right - x : x - r.left, topSide ? r.bottom - y : y - r.top, 1.0f, 0.0f, 0.0f,
                           0.0f);
        // The size is measured from the corner that stays put, so squaring it moves only the
        // dragged corner.
        size = constrainSize(size);
        if (leftSide)
            r.left = r.right - size.x;
        else
            r.right = r.left + size.x;
        if (topSide)
            r.top = r.bottom - size.y;
        else
            r.bottom = r.top + size.y;
        lastDragPoint = SxStrokePoint(x, y, 1.0f, 0.0f, 0.0f, 0.0f);

        SxCropFrame::repaintCornerDrag(*this, old, r, leftSide, topSide);
        return;
    }

    // The whole rectangle, held inside the photo.
    SxCropFrame::moveWithin(cropRect, imageRect, x - lastDragPoint.x, y - lastDragPoint.y);
    // The next step is measured from here; without this the same distance would be added again on
    // each event.
    lastDragPoint = SxStrokePoint(x, y, 1.0f, 0.0f, 0.0f, 0.0f);
    SxCropFrame::repaintMove(*this, old, cropRect);
}

//==== CropController ================================================================

CropController::CropController() : SxComponent(juce::String()) {}

CropController::~CropController()
{
    // The framework's button does not delete its own children (the caption).
    if (applyButton != nullptr)
        sxDeleteChildrenLastFirst(*applyButton);
}

std::function<bool()>& CropController::confirmCrop()
{
    // One function shared by all panels and returned by reference, so a caller can replace the
    // question with its own answer.
    static std::function<bool()> ask = [] {
#if JUCE_MODAL_LOOPS_PERMITTED
        return juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::QuestionIcon, "Crop Image?",
                                                  "This will clear your layers back to the defaults");
#else
        // Without modal loops the question cannot wait for a reply, so the crop counts as
        // confirmed.
        return true;
#endif
    };
    return ask;
}

void CropController::buildControls()
{
    SxCropFrame::addPanelBackdrop(*this);

    applyButton = new juce::ImageButton("applyButton");
    const auto normal = sxInterfaceImage("butn_crop-apply");
    const auto pressed = sxInterfaceImage("butn_crop-apply-down");
    applyButton->setImages(true, true, true, normal, 1.0f, juce::Colours::transparentBlack, normal, 1.0f,
                           juce::Colours::transparentBlack, pressed, 1.0f, juce::Colours::transparentBlack);
    addAndMakeVisible(applyButton);
    // The top is 40 above the panel's bottom, and a panel 300 wide puts the left edge at 150 - 46
    // = 104.
    sxSetBounds(*applyButton, "(parent.width / 2) - (width / 2), parent.height - 31 - 10 + 1, left + 92, top + 31");
    applyButton->addListener(this);
    auto* applyLabel = new juce::Label("cancelImageListLabel", "Apply");
    applyLabel->setFont(juce::Font(12.0f, juce::Font::plain));
    applyLabel->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    applyLabel->setSize(190, 23);
    applyLabel->setJustificationType(juce::Justification::centred);
    // Lets a press on the caption through to the button beneath it.
    applyLabel->setInterceptsMouseClicks(false, false);
    applyButton->addAndMakeVisible(applyLabel);
    // Centres within the parent, so the caption must already be a child of the button.
    applyLabel->setCentreRelative(0.5f, 0.5f);

    modeBar = new SxScrollingSegmentController(true);
    modeBar->segmentWidth = 100;
    modeBar->callback = this;
    addAndMakeVisible(modeBar);
    // Ends 49 above the panel's bottom, 9 above the Apply button.
    sxSetBounds(*modeBar, "0, parent.height - 76, left + parent.width, top + 27");
    // The order matters: the segment's index is used directly as the crop mode, so Custom has to
    // be 0 and Square 1.
    modeBar->addSegment("Custom");
    modeBar->addSegment("Square");
    modeBar->buildSegments();
    modeBar->setEnabled(true);

    inside = new CropInsideComponent();
    addAndMakeVisible(inside);
    inside->setBounds("4, 27, left+parent.width - 8, top + parent.height - (79 + 27)");
    // Must be set before layoutImage() below, which reaches the photo through the owner and also
    // needs the bounds given above.
    inside->owner = this;
    inside->setOpaque(false);

    setWantsKeyboardFocus(true);
    // Escape arrives only with keyboard focus, and JUCE expects a component to be showing when it
    // grabs it.
    if (isShowing())
        grabKeyboardFocus();
    inside->layoutImage();
}

void CropController::restoreState(SxFloatRect relativeRect, int mode)
{
    if (modeBar != nullptr)
        modeBar->setSelectedIndex(mode);
    if (inside == nullptr)
        return;
    // The mode goes first because a square mode resets the crop to its centred default, which
    // would overwrite the restored rectangle.
    inside->setMode(mode);
    inside->setCropRect(relativeRect);
}

SxFloatRect CropController::getState(int& mode)
{
    // Before the controls exist the result is an empty rectangle and the caller's mode is left
    // untouched.
    if (inside == nullptr)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    mode = inside->getMode();
    return inside->getCropRect();
}

void CropController::segmentChanged(int index, SegmentController*)
{
    if (inside != nullptr)
        inside->setMode(index);
}

void CropController::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button->getName() == "applyButton" && usesLayerStack)
    {
        // A refusal closes the panel without telling the owner, so the owner sees neither an apply
        // nor a cancel.
        if (!confirmCrop()())
        {
            // The whole panel closes: the call-out box around it reports its
            // closing to the main component, which deletes it.
            for (auto* p = getParentComponent(); p != nullptr; p = p->getParentComponent())
                if (sxDismiss(p))
                    break;
            return;
        }
    }
    if (owner != nullptr)
        owner->controlChanged(button);
}

bool CropController::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    // Takes the panel off the screen at once but does not delete it.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    // Posted rather than called, so the owner hears of the cancel after this key handler has
    // returned. The flag keeps repeated presses from posting a second message.
    if (!cancelPosted)
    {
        cancelPosted = true;
        (new CancelCropDialogMessage(owner, this))->post();
    }
    return true;
}

//==== CancelCropDialogMessage =======================================================

CancelCropDialogMessage::CancelCropDialogMessage(SxControlChangedCallback* ownerToTell, CropController* panel)
    : owner(ownerToTell), controller(panel), ownerComponent(dynamic_cast<juce::Component*>(ownerToTell)),
      ownerIsComponent(ownerComponent != nullptr)
{
}

void CancelCropDialogMessage::messageCallback()
{
    auto* panel = controller.getComponent();
    // The panel or the owner may have been deleted while the message was waiting. An owner that is
    // a component is tracked, and if it has gone the plain owner pointer must not be used.
    if (panel == nullptr || owner == nullptr || (ownerIsComponent && ownerComponent == nullptr))
        return;
    if (panel->applyButton == nullptr)
        return;
    // Apply and cancel reach the owner with the same button, so the new name is what marks this as
    // a cancel.
    panel->applyButton->setName("cropCancel");
    owner->controlChanged(panel->applyButton);
}
