#pragma once

#include "gpu/GPUImageFilter.h"

// Stretches red, green and blue about mid-grey: (value - 0.5) x contrast + 0.5
// (written values end up clamped to 0..1); alpha is kept. The contrast is 2
// after init. Each filter builds its own program and deletes it at cleanUp.
class GPUImageContrastFilter : public GPUImageFilter
{
public:
    void init() override;
    void setContrast(float value);
    float getContrast() const noexcept { return contrast; }
    juce::String getDefaultProgramName() const override { return "GPUImageContrastFilter"; }

private:
    GLint contrastUniform = -1;
    float contrast = 2.0f;
};
