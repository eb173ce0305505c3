#pragma once

#include "layers/Layer.h"

class LayerManager;
class SxImageAlphaByte;

// The photo layer at position 0 of every stack. It shows a photo that the
// application owns (the working image while editing, the full-size photo
// during a full-resolution render) and supplies the dirty mask of each
// render. It has no settings of its own and is never saved.
class StaticImageLayer : public Layer
{
public:
    StaticImageLayer();
    ~StaticImageLayer() override;

    juce::String getClassName() const override { return "StaticImageLayer"; }
    Layer* createInstance() const override { return new StaticImageLayer(); }

    // The photo to show; not owned.
    void setPhoto(SxImageRgbaBytes* image) noexcept { photo = image; }
    SxImageRgbaBytes* getPhoto() const noexcept { return photo; }
    SxImageAlphaByte* getDirtyMask() const noexcept { return dirtyMask; }

    // Clips params->dirtyRect to the photo, zeroes the dirty mask inside it,
    // hands the mask on in params and returns the photo itself (no copy).
    SxImageRgbaBytes* renderWithCache(LayerRenderParams* params) override;

private:
    SxImageRgbaBytes* photo = nullptr;
    SxImageAlphaByte* dirtyMask = nullptr;
};

// The scale of the next render: 1.0 when no photo is open (sourceImage null)
// or the stack has no photo; otherwise max(width, height) / 1024 of the photo
// layer's current photo.
float getPreviewScale(const LayerManager& manager, const SxImageRgbaBytes* sourceImage);
