#pragma once

// Sprite sheets and sprites made up for the tests.

#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxPropertySet.h"
#include "image/SxImageRgbaBytes.h"

struct FrameSpec
{
    double x, y, width, height;
};

// The XML property list of an atlas with these frames ("count" and the
// numbered keys), named "frame1", "frame2", ...
inline juce::String atlasText(const std::vector<FrameSpec>& frames, const juce::String& count = {})
{
    SxPropertySet set;
    set.setStringValue("count", count.isNotEmpty() ? count : juce::String(static_cast<int>(frames.size())));
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const juce::String n(static_cast<int>(i) + 1);
        set.setStringValue(n + "_name", "frame" + n);
        set.setStringValue(n + "_x", juce::String(frames[i].x));
        set.setStringValue(n + "_y", juce::String(frames[i].y));
        set.setStringValue(n + "_width", juce::String(frames[i].width));
        set.setStringValue(n + "_height", juce::String(frames[i].height));
    }
    return set.createXml()->toString();
}
