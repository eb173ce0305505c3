#pragma once

#include "gpu/GPUImageFilterGroup.h"

class GPUImageGaussianBlur;
class GPUImageTwoInputFilter;

// Unsharp masking as a filter group: a GPUImageGaussianBlur (two rounds, not
// premultiplied) blurs the group's input, and a two-input filter sharpens the
// input against that blur: sharp + (sharp - blurred) x intensity, clamped.
// A source attached to the group gives its texture to both members; a frame
// starts only the blur, whose output makes the sharpen filter draw. Built by
// setupSharpen (no init); setupSharpen again replaces the members.
class GPUImageUnsharpMaskFilter : public GPUImageFilterGroup
{
public:
    virtual void setupSharpen(float radius, float intensity);

    GPUImageGaussianBlur* getBlur() const noexcept { return blur; }
    GPUImageTwoInputFilter* getSharpen() const noexcept { return sharpen; }
    float getRadius() const noexcept { return radius; }
    float getIntensity() const noexcept { return intensity; }

protected:
    // The blur and the sharpen filter of the given text and program name.
    void buildMembers(float radiusValue, const juce::String& text, const juce::String& name);

    GPUImageGaussianBlur* blur = nullptr;
    GPUImageTwoInputFilter* sharpen = nullptr;
    float radius = 0.0f;
    float intensity = 0.0f;
};

// The same with one intensity per colour channel ("intensityRed",
// "intensityGreen", "intensityBlue"; on a Lab picture they weigh L, a and b).
class GPUImageUnsharpMaskChannelFilter : public GPUImageUnsharpMaskFilter
{
public:
    void setupSharpen(float radius, float intensity) override;
    virtual void setupSharpen(float radius, float intensityRed, float intensityGreen, float intensityBlue);
};
