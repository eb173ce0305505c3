/*
 * Lets the user draw by hand into a mask that the client owns, and wraps that pad in a dialog.
 * Pointer events add points to strokes and stamp dabs straight into the mask; the touched region
 * is then copied to displayImage, which is what paint shows. The dialog's buttons all arrive in
 * controlChanged and are told apart by component name. Because ink reaches the client's mask
 * immediately, the dialog keeps a byte copy from opening time for Cancel, and both Apply and
 * Cancel detach the pad before closing.
 */
#include "tools/SxDrawOnCanvasComponent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInputCloseComponent.h"
#include "widgets/SxRoundedComponent.h"
#include "widgets/SxToolkitHost.h"

//==== The pad =======================================================================

SxDrawOnCanvasComponent::SxDrawOnCanvasComponent(const juce::String& name, SxDrawOnCanvasComponentCallback* cb)
    : SxComponent(juce::String()), callback(cb)
{
    setName(name);
    brush = std::make_unique<SxBrush>(15, 1.0f, 1.0f);
    brush->buildDab();
}

SxDrawOnCanvasComponent::~SxDrawOnCanvasComponent() = default;

SxStrokePoint SxDrawOnCanvasComponent::maskScale() const
{
    if (mask == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return {1.0f, 1.0f};
    // The division is done on integers: a 1400-pixel mask on a 700-pixel pad gives 2, but 1000 on
    // 700 gives 1. Pen and ink line up only when the mask is a whole multiple of the pad's size.
    return {(float)(mask->getWidth() / getWidth()), (float)(mask->getHeight() / getHeight())};
}

int SxDrawOnCanvasComponent::dabWidth() const
{
    auto* dab = brush != nullptr ? brush->getScaledDab(1.0f, 1.0f) : nullptr;
    // The fallback of 1 keeps the dab spacing in mouseDrag above zero.
    return dab != nullptr ? dab->getWidth() : 1;
}

void SxDrawOnCanvasComponent::inkAt(const SxStrokePoint& padPoint)
{
    if (mask == nullptr || brush == nullptr)
        return;
    const auto s = maskScale();
    SxStrokePoint at = padPoint;
    at.x *= s.x;
    at.y *= s.y;
    mask->eraseBrushDab(nullptr, at, *brush, 1.0f);
}

void SxDrawOnCanvasComponent::repaintPadRect(const SxFloatRect& r)
{
    repaint((int)r.left, (int)r.top, (int)(r.right - r.left + 1.0f), (int)(r.bottom - r.top + 1.0f));
}

void SxDrawOnCanvasComponent::mouseDown(const juce::MouseEvent& e)
{
    if (!drawingEnabled)
        return;
    const SxStrokePoint p((float)e.x, (float)e.y, 1.0f, 0.0f, 0.0f, 0.0f);
    strokes.emplace_back();
    strokes.back().push_back(p);
    inkAt(p);
    // Half the dab plus one pixel, so the square covers the dab's edge: a dab 15 wide gives 15 / 2
    // + 1 = 8.
    const float h = (float)(dabWidth() / 2 + 1);
    lastDabRect = SxFloatRect(p.x - h, p.y - h, p.x + h, p.y + h);
    updateDisplayRegion(lastDabRect);
    repaintPadRect(lastDabRect);
}

void SxDrawOnCanvasComponent::mouseDrag(const juce::MouseEvent& e)
{
    if (!drawingEnabled)
        return;
    // clearDrawing or setStrokes may have left no stroke to extend.
    if (strokes.empty())
        strokes.emplace_back();
    auto& stroke = strokes.back();
    const SxStrokePoint cur((float)e.x, (float)e.y, 1.0f, 0.0f, 0.0f, 0.0f);
    if (stroke.empty())
        stroke.push_back(cur);
    const SxStrokePoint last = stroke.back();
    // Dabs sit a seventh of their width apart, so that they overlap into a line.
    const float spacing = (float)dabWidth() / 7.0f;
    const float h = (float)(dabWidth() / 2 + 1);
    SxFloatRect dirty(cur.x - h, cur.y - h, cur.x + h, cur.y + h);
    const float distance = last.getDistanceFrom(cur);
    // A shorter move stores nothing, so the last point stays put and slow movement adds up until
    // it reaches one spacing.
    if (spacing > 0.0f && distance >= spacing)
    {
        const float dx = (cur.x - last.x) / distance;
        const float dy = (cur.y - last.y) / distance;
        // The remainder is not lost, because the next drag measures from the last dab and not from
        // the pointer. With a spacing of 2, a move of 7 places dabs at 2, 4 and 6 and leaves 1 for
        // the next event.
        const int n = (int)(distance / spacing);
        for (int k = 1; k <= n; ++k)
        {
            SxStrokePoint p = last;
            p.x = last.x + (float)k * spacing * dx;
            p.y = last.y + (float)k * spacing * dy;
            stroke.push_back(p);
            inkAt(p);
            dirty.unionWith(SxFloatRect(p.x - h, p.y - h, p.x + h, p.y + h));
        }
    }
    updateDisplayRegion(dirty);
    repaintPadRect(dirty);
}

void SxDrawOnCanvasComponent::mouseUp(const juce::MouseEvent&)
{
    if (!drawingEnabled)
        return;
    repaint();
    if (callback != nullptr)
        callback->strokesChanged(this, strokes);
}

void SxDrawOnCanvasComponent::paint(juce::Graphics& g)
{
    g.setOpacity(1.0f);
    g.fillAll(juce::Colour(255, 0, 0));
    // The display image has the mask's size and is stretched over the pad. Without a mask only the
    // red fill is painted.
    if (mask != nullptr && displayImage.isValid())
        g.drawImage(displayImage, 0, 0, getWidth(), getHeight(), 0, 0, displayImage.getWidth(),
                    displayImage.getHeight());
}

void SxDrawOnCanvasComponent::clearDrawing()
{
    if (mask != nullptr)
        mask->fill(255);
    strokes.clear();
    updateImage();
}

void SxDrawOnCanvasComponent::setStrokes(std::vector<SxStrokePointList> list)
{
    strokes = std::move(list);
    updateImage();
}

void SxDrawOnCanvasComponent::setMaskImage(SxImageAlphaByte* maskImage)
{
    mask = maskImage;
    if (mask != nullptr)
        displayImage = mask->toImage();
}

void SxDrawOnCanvasComponent::setBrushSize(float size)
{
    // The fraction is cut off, so 7.9 gives a brush of 7. Strokes already inked keep their look
    // until redrawStrokes stamps them with the new brush.
    brush = std::make_unique<SxBrush>((int)size, 1.0f, 1.0f);
    brush->buildDab();
}

void SxDrawOnCanvasComponent::updateImage()
{
    if (mask == nullptr)
        return;
    displayImage = mask->toImage();
    repaint();
}

void SxDrawOnCanvasComponent::updateDisplayRegion(SxFloatRect padRect)
{
    if (mask == nullptr)
        return;
    // A mask of another size needs a complete new image, since the region copy below assumes that
    // both have the same dimensions.
    if (!displayImage.isValid() || displayImage.getWidth() != mask->getWidth() ||
        displayImage.getHeight() != mask->getHeight())
        displayImage = mask->toImage();
    const auto s = maskScale();
    SxFloatRect r(padRect.left * s.x, padRect.top * s.y, padRect.right * s.x, padRect.bottom * s.y);
    mask->copyRegionToImage(displayImage, r);
    // Tells JUCE that the pixels changed, so that a renderer holding a cached copy of the image
    // reloads it.
    if (auto* pixels = displayImage.getPixelData())
        pixels->sendDataChangeMessage();
    // The ink follows the pen at once instead of at the next paint pass.
    if (auto* peer = getPeer())
        peer->performAnyPendingRepaintsNow();
}

void SxDrawOnCanvasComponent::redrawStrokes()
{
    if (mask == nullptr || brush == nullptr)
        return;
    mask->fill(255);
    const SxStrokePoint reference((float)referenceWidth, (float)referenceHeight);
    const SxStrokePoint size((float)mask->getWidth(), (float)mask->getHeight());
    for (const auto& stroke : strokes)
    {
        // Scaling and smoothing change the list in place. Working on a copy keeps the stored
        // strokes in reference pixels, so repeated redraws do not distort them.
        auto copy = stroke;
        rescalePointList(copy, size, reference, 1);
        smoothPointList(copy, 1.0f);
        for (const auto& p : copy)
            mask->eraseBrushDab(nullptr, p, *brush, 1.0f);
    }
    updateImage();
}

//==== The dialog ====================================================================

SxDrawCanvasDialogComponent::SxDrawCanvasDialogComponent(const juce::String& name, SxDrawCanvasDialogCallback* cb)
    : SxComponent(juce::String()), callback(cb)
{
    setName(name);
}

SxDrawCanvasDialogComponent::~SxDrawCanvasDialogComponent()
{
    // The overlay sits in another component, and its pad and buttons point back to this dialog, so
    // it must not stay behind.
    if (overlay != nullptr)
        closeOverlay();
}

void SxDrawCanvasDialogComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
}

void SxDrawCanvasDialogComponent::setBrushSize(float size)
{
    if (drawPad != nullptr)
        drawPad->setBrushSize(size);
}

void SxDrawCanvasDialogComponent::showDialog(std::vector<SxStrokePointList> list, SxImageAlphaByte* maskImage,
                                             juce::String title)
{
    // Only one overlay exists at a time. Closing it this way keeps the ink already in the earlier
    // mask; restoring is done by the Cancel branch alone.
    if (overlay != nullptr)
        closeOverlay();
    juce::Component* parent = parentOverride;
    if (parent == nullptr)
        if (auto* host = SxToolkitHost::getInstance())
            parent = host->getMainComponent();

    overlay = new SxInputCloseComponent("sxDrawCanvasDialogComponent");
    if (parent != nullptr)
        parent->addAndMakeVisible(overlay);
    // The expression refers to two children of the parent by ID, so it is used only when both
    // exist; it centres the dialog left of the one and above the other. Otherwise the dialog is
    // centred in the parent: 1200 x 800 gives the position (200, 202).
    if (parent != nullptr && parent->findChildWithID("effectControlComponent") != nullptr &&
        parent->findChildWithID("presetControlComponent") != nullptr)
        overlay->setBounds("((effectControlComponent.left) / 2) - (800 / 2), ((presetControlComponent.top) / 2) - "
                           "(396 / 2), left + 800, top + 396");
    else if (parent != nullptr)
        overlay->setBounds((parent->getWidth() - 800) / 2, (parent->getHeight() - 396) / 2, 800, 396);
    else
        overlay->setBounds(0, 0, 800, 396);

    auto* box = new SxRoundedComponent("sxDrawCanvasDialogComponentBoxRounded", 4.5f, true, false, true, false);
    overlay->addAndMakeVisible(box);
    box->setBounds("0, 0, left + parent.width, top + parent.height");

    auto* label = new juce::Label("editorLabel", title);
    label->setFont(juce::Font(16.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    box->addAndMakeVisible(label);
    sxSetBounds(*label, "((parent.width) / 2) - (100 / 2), 30, left + 100, top + 25");

    drawPad = new SxDrawOnCanvasComponent("signatureDrawnComponent", this);
    box->addAndMakeVisible(drawPad);
    // The third and fourth values are edges, not sizes. In the 800-pixel box the pad runs from 50
    // to 750 and from 70 to 320, exactly the 700 x 250 reference size, so recorded points need no
    // conversion.
    drawPad->setBounds("50, 70, parent.width - 50, top + 250");
    // Neither call stamps the strokes, so the pad shows the mask as the client passed it.
    drawPad->setStrokes(std::move(list));
    drawPad->setMaskImage(maskImage);

    // Cancel puts the client's mask back byte for byte.
    openedMask = maskImage;
    maskAtOpen.clear();
    // One byte per pixel without row padding. The copy must be taken before the user can ink.
    if (maskImage != nullptr && maskImage->getData() != nullptr)
        maskAtOpen.assign(maskImage->getData(),
                          maskImage->getData() + (size_t)maskImage->getWidth() * (size_t)maskImage->getHeight());

    struct Spec
    {
        SxThreeImageButton** member;
        const char* name;
        const char* text;
        bool alternate;
        int x;
    };
    // The names must match the strings compared in controlChanged, or a button does nothing.
    const Spec specs[] = {{&applyButton, "SxDrawCanvasDialogComponentApplyButton", "Apply", true, 550},
                          {&cancelButton, "SxDrawCanvasDialogComponentCancelButton", "Cancel", false, 458},
                          {&clearButton, "SxDrawCanvasDialogComponentClearButton", "Clear", false, 258}};
    for (const auto& spec : specs)
    {
        auto* button = new SxThreeImageButton(spec.name, spec.text, spec.alternate);
        button->setTooltip("Updates the text on-document.");
        button->addListener(this);
        box->addAndMakeVisible(button);
        button->setBounds(spec.x, 330, 72, 26);
        *spec.member = button;
    }
}

void SxDrawCanvasDialogComponent::closeOverlay()
{
    // The pointers are cleared before dismiss, so a call that comes back in during it finds no
    // open dialog. They all refer to components inside the overlay and must not be used after it
    // goes.
    auto* closing = overlay;
    overlay = nullptr;
    drawPad = nullptr;
    applyButton = cancelButton = clearButton = nullptr;
    openedMask = nullptr;
    maskAtOpen.clear();
    if (closing != nullptr)
        closing->dismiss();
}

void SxDrawCanvasDialogComponent::controlChanged(juce::Component* control)
{
    if (control == nullptr || drawPad == nullptr)
        return;
    const auto name = control->getName();
    if (name == "SxDrawCanvasDialogComponentClearButton")
    {
        drawPad->clearDrawing();
    }
    else if (name == "SxDrawCanvasDialogComponentCancelButton")
    {
        // The bytes are put back only if the mask still has the size it had at opening; otherwise
        // the copy would not fit its rows.
        if (openedMask != nullptr && openedMask->getData() != nullptr &&
            maskAtOpen.size() == (size_t)openedMask->getWidth() * (size_t)openedMask->getHeight())
            std::memcpy(openedMask->getData(), maskAtOpen.data(), maskAtOpen.size());
        // Detaching must come first, because clearDrawing would otherwise whiten the mask that was
        // just restored.
        drawPad->setMaskImage(nullptr);
        drawPad->clearDrawing();
        closeOverlay();
    }
    else if (name == "SxDrawCanvasDialogComponentApplyButton")
    {
        // The mask keeps its ink; from here on the pad no longer touches it, whatever the client
        // does in the callback.
        drawPad->setMaskImage(nullptr);
        auto strokesNow = drawPad->strokes;
        if (callback != nullptr)
            callback->drawingApplied(this, strokesNow);
        closeOverlay();
    }
}
