#pragma once

#include "gpu/GPUImageFilter.h"

// Colour conversions drawn pixel by pixel. The base copies its input
// unchanged; the two subclasses convert between RGB and CIE L*a*b* in the
// 8-bit form of the image library (SxImageRgbaBytes::toLabBytes: L* x 2.55 in
// the red byte, a* + 128 in the green, b* + 128 in the blue, alpha kept), so
// that there and back returns the colour within a few levels. The programs are
// shared through the program cache under the class names.
class GPUImageColorConversion : public GPUImageFilter
{
public:
    GPUImageColorConversion() { useProgramCache = true; }
    void init() override;
    juce::String getDefaultProgramName() const override { return "GPUImageColorConversion"; }
};

class GPUImageRGBToLabColorConversion : public GPUImageColorConversion
{
public:
    void init() override;
    juce::String getDefaultProgramName() const override { return "GPUImageRGBToLabColorConversion"; }
};

class GPUImageLabToRGBColorConversion : public GPUImageColorConversion
{
public:
    void init() override;
    juce::String getDefaultProgramName() const override { return "GPUImageLabToRGBColorConversion"; }
};
