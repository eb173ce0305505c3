#pragma once

#include "gpu/GPUImageComposite.h"

// The overlay blend of the source image onto the input, channel by channel:
// multiply where the input is below one half, screen from one half up; the
// input's alpha is kept and the source's alpha is not used.
class GPUImageOverlay : public GPUImageComposite
{
public:
    void init() override;
    juce::String getDefaultProgramName() const override { return "GPUImageOverlay"; }
};
