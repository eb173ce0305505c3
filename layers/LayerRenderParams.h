#pragma once

#include "foundation/SxGeometry.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The parameter block of one stack render. The LayerManager copies it into
// every layer before the layer renders; the images it points at belong to the
// layers that made them (the photo to the application).
struct LayerRenderParams
{
    // max(width, height) / 1024 of the photo being rendered; effects multiply
    // their pixel-sized settings by it.
    float scale = 1.0f;
    // The output of the layers below: the image this layer paints on.
    SxImageRgbaBytes* inputImage = nullptr;
    // The photo layer's output (the photo at the render's size).
    SxImageRgbaBytes* baseImage = nullptr;
    // Photo-sized mask from the photo layer, zero inside the dirty rectangle.
    SxImageAlphaByte* dirtyMask = nullptr;
    // Full-resolution render: lower caches and intermediate images are freed.
    bool memorySaving = false;
    // Effects may choose cheaper sampling.
    bool fastRender = false;
    // Render for a preset thumbnail in a private manager: no calls into the
    // application.
    bool presetPreview = false;
    // The rectangle of the photo that must be brought up to date.
    SxFloatRect dirtyRect;
};
