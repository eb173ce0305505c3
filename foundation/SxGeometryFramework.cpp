// The inclusive float rectangle as the framework's rectangles, for repaints
// and drawing.
#include <juce_graphics/juce_graphics.h>

#include "foundation/SxGeometry.h"

namespace
{
// The whole part of a float as an int, held to the int range (a dirty
// rectangle still holding the empty value must not overflow).
int wholePart(float v) noexcept
{
    if (!(v == v))
        return 0;
    if (v >= 2147483520.0f)
        return 2147483520;
    if (v <= -2147483520.0f)
        return -2147483520;
    return static_cast<int>(v);
}
} // namespace

juce::Rectangle<float> SxFloatRect::toRectangleFloat() const
{
    return {left, top, std::trunc(right - left + 1.0f), std::trunc(bottom - top + 1.0f)};
}

juce::Rectangle<int> SxFloatRect::toRectangleInt() const
{
    return {wholePart(left), wholePart(top), wholePart(right - left + 1.0f), wholePart(bottom - top + 1.0f)};
}
