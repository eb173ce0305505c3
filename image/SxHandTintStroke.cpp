/*
 * Scales a hand-tint stroke and stores it in, or restores it from, a nested property set. The base
 * stroke handles its own keys, and this code adds the mask colours, the tolerance and a packed
 * list of diameters. Writer and reader must agree on key names and on the byte layout of that
 * list. Reading restores the base stroke first, because its points and diameter supply the
 * fallback for the list.
 */
#include "image/SxHandTintStroke.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxPropertySet.h"
#include "image/SxImagePayload.h"

namespace
{
juce::String maskColourKey(int index, const char* channel)
{
    return "colorMaskColor" + juce::String(index) + "." + channel;
}

juce::String diameterListText(const std::vector<float>& diameters)
{
    juce::MemoryOutputStream out;
    // The count is written even for an empty list, so the text is not empty and the reader can
    // tell a stored empty list from a missing one. Two diameters take 4 + 8 = 12 bytes.
    out.writeInt(static_cast<int>(diameters.size()));
    for (float d : diameters)
        out.writeFloat(d);
    return out.getMemoryBlock().toBase64Encoding();
}

// The diameters of the block, at most as many as it holds.
std::vector<float> diameterListFrom(const juce::String& text)
{
    std::vector<float> diameters;
    juce::MemoryBlock block;
    if (!sxDecodeBase64Text(text, block))
        return diameters;
    // The stream reads the block's memory without copying it, so the block must outlive the
    // stream.
    juce::MemoryInputStream in(block, false);
    const int count = in.readInt();
    if (count <= 0)
        return diameters;
    // Whole floats left after the count. A stored count of 1000 followed by 8 bytes reads 2
    // diameters, and the reserve below never follows the stored count alone.
    const auto available = static_cast<size_t>(in.getNumBytesRemaining()) / sizeof(float);
    const size_t n = std::min(static_cast<size_t>(count), available);
    diameters.reserve(n);
    for (size_t i = 0; i < n; ++i)
        diameters.push_back(in.readFloat());
    return diameters;
}
} // namespace

void SxHandTintStroke::rescale(const SxStrokePoint& newSize, const SxStrokePoint& oldSize)
{
    SxStroke::rescale(newSize, oldSize);
    // Only the widths set the ratio, so brushes stay round when the proportions change: 1000 to
    // 500 wide turns 40 into 20. oldSize.x is the divisor and must not be 0.
    const float ratio = newSize.x / oldSize.x;
    for (float& d : brushDiameterList)
        d *= ratio;
}

void SxHandTintStroke::writeToPropertySet(SxPropertySet& set, const juce::String& key) const
{
    // Everything is gathered in a set of its own and stored under key at the end, so these names
    // cannot clash with other entries of the outer set.
    SxPropertySet nested;
    writeStrokeKeys(nested);
    nested.setIntValue("count", static_cast<int>(colorMaskColors.size()));
    for (size_t i = 0; i < colorMaskColors.size(); ++i)
    {
        const SxRgbaPixel c = colorMaskColors[i];
        nested.setIntValue(maskColourKey(static_cast<int>(i), "red"), c.red);
        nested.setIntValue(maskColourKey(static_cast<int>(i), "green"), c.green);
        nested.setIntValue(maskColourKey(static_cast<int>(i), "blue"), c.blue);
        nested.setIntValue(maskColourKey(static_cast<int>(i), "alpha"), c.alpha);
    }
    nested.setFloatValue("hueVariance", hueVariance);
    nested.setStringValue("brushDiameterList", diameterListText(brushDiameterList));
    set.setPropertySetValue(key, nested);
}

void SxHandTintStroke::readFromPropertySet(SxPropertySet& set, const juce::String& key)
{
    SxPropertySet nested;
    if (!readNestedSet(set, key, nested))
        return;
    readStrokeKeys(nested);
    hueVariance = std::clamp(storedFloat(nested, "hueVariance", 0.0f), 0.0f, 1.0f);

    // The object may already hold a stroke; without clearing, the stored colours would be appended
    // to the old ones.
    colorMaskColors.clear();
    const int count = storedInt(nested, "count", 0, 0, 1 << 30);
    for (int i = 0; i < count; ++i)
    {
        // Bounded by what is stored: a count beyond the entries stops there.
        if (!nested.containsKey(maskColourKey(i, "red")))
            break;
        // Only the red key decides whether an entry exists; the other channels pass 0 as their
        // default.
        SxRgbaPixel c;
        c.red = storedByte(nested, maskColourKey(i, "red"), 0);
        c.green = storedByte(nested, maskColourKey(i, "green"), 0);
        c.blue = storedByte(nested, maskColourKey(i, "blue"), 0);
        c.alpha = storedByte(nested, maskColourKey(i, "alpha"), 0);
        colorMaskColors.push_back(c);
    }

    const juce::String diameters = nested.getValue("brushDiameterList", {});
    if (diameters.isEmpty())
    {
        brushDiameterList.assign(line.size(), diameter);
        return;
    }
    // The list takes the length of the stored block, which is not matched to the number of points;
    // text that cannot be decoded leaves it empty.
    brushDiameterList = diameterListFrom(diameters);
    // The comparison with 0 is false for NaN, so NaN, infinity, zero and negative values all take
    // the stroke's diameter, while large finite ones are cut to the maximum.
    for (float& d : brushDiameterList)
        d = d > 0.0f && std::isfinite(d) ? std::min(d, maxStoredDiameter) : diameter;
}
