#pragma once

#include <memory>

#include "gpu/GPUImageComposite.h"
#include "image/SxRgbaPixel.h"

// Sharpens its input against a blurred copy that the caller supplies as pixel
// bytes (unsharp masking with a ready-made blur): input + (input - blurred) x
// intensity per colour channel, alpha kept. Intensity 0 returns the input.
// The blurred copy may be smaller than the input: it is stretched over it
// (setSrcRegion chooses the part of it that is).
class GPUImageContrast : public GPUImageComposite
{
public:
    void init() override;
    juce::String getDefaultProgramName() const override { return "GPUImageContrast"; }

    // The blurred copy: width x height pixels as an SxImageRgbaBytes holds
    // them, kept by the caller until the draw is done.
    void setSourceBytes(const SxRgbaPixel* pixels, int width, int height);
    void setIntensity(float value);
    float getIntensity() const noexcept { return intensity; }

private:
    std::unique_ptr<SxImageRgbaBytes> sourceView;
    float intensity = 0.0f;
};

// Draws a source image held in main memory at the size of its input (the
// input texture only sets the output size). Resize type 2 takes the nearest
// source pixel when enlarging (scale above 1); otherwise the four nearest are
// blended (pixel-centre bilinear). The scale is the output width over the
// width of the source region drawn.
class GPUImageResize : public GPUImageComposite
{
public:
    void init() override;
    void setupForSize(SxStrokePoint size) override;
    juce::String getDefaultProgramName() const override { return "GPUImageResize"; }

    // The source, kept by the caller until the draw is done.
    void setSource(const SxRgbaPixel* pixels, int width, int height, int resizeType);
    // The part of the source drawn, in source pixels (left and top edges, width
    // and height; fractions allowed): the whole source after setSource.
    void setSourcePixelRegion(double left, double top, double width, double height);
    float getScale() const noexcept { return scale; }
    int getResizeType() const noexcept { return resizeType; }

private:
    std::unique_ptr<SxImageRgbaBytes> sourceView;
    double regionWidth = 0.0;
    float scale = 1.0f;
    int resizeType = 1;
};
