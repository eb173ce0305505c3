#pragma once

// A small layer that owns one add-on under test and shows its mask: the
// render copies the layer's input and tints it through the add-on's mask
// (red by default), so a picture of the layer shows where the mask is.
// The tests host it on a ToolSwitchingHost, the snapshot scenes on the
// main component.
#include <memory>
#include <utility>

#include "extras/tools/BrushAddon.h"
#include "extras/tools/BrushPointListAddon.h"
#include "extras/tools/EllipseAddon.h"
#include "extras/tools/HandTintBrushPointListAddon.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/LayerRenderParams.h"
#include "layers/Layer.h"
#include "layers/LayerCallback.h"

// A detail ellipse at (x, y) with radii rx x ry, its transform up to date.
inline SxDetailEllipse hostEllipseAt(float x, float y, float rx, float ry, double orientation = 0.0)
{
    SxDetailEllipse e;
    e.center = {x, y};
    e.radii = {rx, ry};
    e.orientation = orientation;
    e.updateTransform();
    return e;
}

// The mask an add-on gives its owner for a render of width x height, or null.
inline std::unique_ptr<SxImageAlphaByte> addonMaskFor(BrushAddon& addon, int width, int height)
{
    const SxImageAlphaByte* mask = addon.getMaskImage();
    if (mask == nullptr)
        return nullptr;
    auto scaled = std::make_unique<SxImageAlphaByte>(width, height);
    SxFloatRect from{0, 0, (float) mask->getWidth() - 1, (float) mask->getHeight() - 1};
    SxFloatRect to{0, 0, (float) width - 1, (float) height - 1};
    scaled->drawScaled(mask, from, to, 1);
    return scaled;
}

inline std::unique_ptr<SxImageAlphaByte> addonMaskFor(BrushPointListAddon& addon, int width, int height)
{
    auto mask = std::make_unique<SxImageAlphaByte>(width, height);
    if (addon.isFilled())
        mask->fill(255);
    addon.renderStrokes(*mask, 3);
    return mask;
}

inline std::unique_ptr<SxImageAlphaByte> addonMaskFor(HandTintBrushPointListAddon& addon, int width, int height)
{
    auto mask = std::make_unique<SxImageAlphaByte>(width, height);
    if (addon.filled)
        mask->fill(255);
    addon.renderStrokes(*mask, 3);
    return mask;
}

inline std::unique_ptr<SxImageAlphaByte> addonMaskFor(EllipseAddon& addon, int width, int height)
{
    const SxImageAlphaByte* mask = addon.getDetailMask();
    if (mask == nullptr || mask->getWidth() != width || mask->getHeight() != height)
        return nullptr;
    return std::make_unique<SxImageAlphaByte>(mask);
}

template <class Addon>
class AddonHostLayer : public Layer
{
public:
    template <typename... Args>
    explicit AddonHostLayer(LayerCallback* host, Args&&... args)
    {
        callback = host;
        rerenderWhenLowerLayersChange = true;
        addon = new Addon(*this, std::forward<Args>(args)...);
    }

    juce::String getClassName() const override { return "AddonHostLayer"; }
    Layer* createInstance() const override { return nullptr; }

    void process(LayerRenderParams* params) override
    {
        Layer::process(params);
        if (outputImage == nullptr || params->inputImage == nullptr)
            return;
        outputImage->copyPixelsFrom(params->inputImage);
        if (auto mask = addonMaskFor(*addon, outputImage->getWidth(), outputImage->getHeight()))
            outputImage->fillColourThroughMask(tint, mask.get());
    }

    // Deleted by the layer with itself.
    Addon* addon = nullptr;
    SxRgbaPixel tint{160, 230, 40, 40};
};
