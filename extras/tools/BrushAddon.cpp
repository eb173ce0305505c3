/*
 * Keeps one alpha mask of the working image's size, which the tools reach through getMaskImage and
 * compositeThroughMask uses to blend a result over its input. The mask follows the image:
 * imageChanged replaces it, while opening or closing the panel only builds or drops the tools. The
 * brush size is static, so a change made here is also the size other instances build their tools
 * with.
 */
#include "extras/tools/BrushAddon.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxSmartPtr.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerRenderParams.h"
#include "tools/SxBrushTool.h"

BrushAddon::BrushAddon(Layer& owner, bool startFilled) : AddonCallback(owner), startFilled(startFilled) {}

BrushAddon::~BrushAddon()
{
    releaseAndClear(mask);
}

bool BrushAddon::controlChanged(juce::Component* control)
{
    if (control == nullptr || control->getName() != "manualBrushSizeSlider")
        return false;
    if (auto* slider = dynamic_cast<juce::Slider*>(control))
    {
        sharedBrushSize = (float) slider->getValue();
        // showSize sets the sliders without notification, so moving the other one does not lead
        // back here.
        brushes.showSize(sharedBrushSize);
    }
    return false;
}

void BrushAddon::buildControls(Layer* owner)
{
    brushes.build(owner != nullptr ? *owner : getOwner(), 0.2f, &sharedBrushSize,
                  "Changes the diameter of the brush.");
    // Each build makes new tools, so the client has to be set again each time.
    brushes.on->client = this;
    brushes.off->client = this;
}

void BrushAddon::imageChanged(SxImageRgbaBytes* image, bool)
{
    // The old mask goes even when the new image is null or has no area; the mask is then null,
    // which compositeThroughMask allows for.
    releaseAndClear(mask);
    if (image != nullptr && image->getWidth() > 0 && image->getHeight() > 0)
    {
        mask = new SxImageAlphaByte(image->getWidth(), image->getHeight());
        if (startFilled)
            mask->fill(255);
    }
    // The brush-off tool is taken whenever the brush-on tool is not active. With the panel closed
    // both are null and no cursor is updated.
    SxBrushTool* tool = brushes.on != nullptr && brushes.on->isActive() ? brushes.on : brushes.off;
    if (tool != nullptr)
        tool->updateCursorImage();
}

void BrushAddon::controlsClosed()
{
    brushes.drop(getOwner());
}

bool BrushAddon::keyPressed(int key)
{
    return brushes.stepSize(sharedBrushSize, key);
}

void BrushAddon::compositeThroughMask(const LayerRenderParams& params, SxImageRgbaBytes* destination,
                                      const SxImageRgbaBytes* overlay) const
{
    if (destination == nullptr || destination->getWidth() <= 0 || destination->getHeight() <= 0)
        return;
    const SxFloatRect& dirty = params.dirtyRect;
    // Edges are inclusive: a destination 100 wide ends at 99. A rectangle with left equal to right
    // is still one pixel wide, so only left > right counts as empty below.
    SxFloatRect rect{std::max(dirty.left, 0.0f), std::max(dirty.top, 0.0f),
                     std::min(dirty.right, (float) destination->getWidth() - 1),
                     std::min(dirty.bottom, (float) destination->getHeight() - 1)};
    if (rect.left > rect.right || rect.top > rect.bottom || overlay == nullptr)
        return;
    // The input goes down first so that it shows wherever the mask holds the overlay back. Without
    // a mask, the input alone is the result.
    if (params.inputImage != nullptr)
        destination->copyRectFrom(params.inputImage, rect, {rect.left, rect.top});
    if (mask == nullptr)
        return;
    if (mask->getWidth() == destination->getWidth() && mask->getHeight() == destination->getHeight())
    {
        destination->blendThroughMask(overlay, mask, &rect);
        return;
    }
    // A full-size render: the working-size mask stretched over the picture.
    SxImageAlphaByte scaled(destination->getWidth(), destination->getHeight());
    // Corners are inclusive pixel positions: a 200 x 100 mask for an 800 x 400 destination maps
    // 0..199 by 0..99 onto 0..799 by 0..399. The whole mask is scaled, and rect still limits the
    // blend.
    SxFloatRect from{0, 0, (float) mask->getWidth() - 1, (float) mask->getHeight() - 1};
    SxFloatRect to{0, 0, (float) destination->getWidth() - 1, (float) destination->getHeight() - 1};
    scaled.drawScaled(mask, from, to, 1);
    destination->blendThroughMask(overlay, &scaled, &rect);
}
