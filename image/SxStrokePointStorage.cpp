/*
 * Turns stroke point lists into one text value of a property set and back. Saving writes a single
 * form, while loading tells three forms apart by content: a leading '<' points to XML, and the
 * first integer of a binary block tells the tagged layout from the older one. The format readers
 * append raw values, and loadStrokePoints then passes the list through keepUsablePoints before the
 * caller sees it.
 */
#include "image/SxStrokePointStorage.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxPropertySet.h"
#include "image/SxImagePayload.h"
#include "platform/SxXmlReader.h"

namespace
{
constexpr size_t fullPointBytes = 6 * sizeof(float);
constexpr size_t plainPointBytes = 2 * sizeof(float);

// A "Count" of zero or less adds nothing, and a missing coordinate reads 0. The first point's x is
// stored under "Item=0ValueX".
void loadFromXml(SxStrokePointList& points, const juce::XmlElement& root, int textLength)
{
    SxPropertySet nested;
    nested.restoreFromXml(root);
    // A genuine list spends far more than one character of text per point, so
    // the text's length bounds what a damaged "Count" can make.
    const int count = std::min(nested.getIntValue("Count", 0), textLength);
    for (int i = 0; i < count; ++i)
    {
        const juce::String item = "Item=" + juce::String(i);
        points.emplace_back((float) nested.getDoubleValue(item + "ValueX", 0.0),
                            (float) nested.getDoubleValue(item + "ValueY", 0.0));
    }
}

void loadFromBlock(SxStrokePointList& points, const juce::MemoryBlock& block)
{
    // The stream reads the block in place without copying it, so the block must outlive the
    // stream.
    juce::MemoryInputStream in(block, false);
    const int first = in.readInt();
    const bool tagged = first == strokePointFormatTag;
    const int count = tagged ? in.readInt() : first;
    if (count <= 0)
        return;
    const size_t pointBytes = tagged ? fullPointBytes : plainPointBytes;
    // Whole points the remaining bytes can hold: a tagged block that claims 1000 points but has 50
    // bytes left gives 50 / 24 = 2, which bounds both the reserve and the loop.
    const size_t available = (size_t) in.getNumBytesRemaining() / pointBytes;
    const size_t n = std::min((size_t) count, available);
    points.reserve(n);
    for (size_t i = 0; i < n; ++i)
    {
        SxStrokePoint p;
        p.x = in.readFloat();
        p.y = in.readFloat();
        if (tagged)
        {
            p.pressure = in.readFloat();
            p.orientation = in.readFloat();
            p.tiltX = in.readFloat();
            p.tiltY = in.readFloat();
        }
        points.push_back(p);
    }
}
} // namespace

void saveStrokePoints(const SxStrokePointList& points, SxPropertySet& set, const juce::String& key)
{
    juce::MemoryOutputStream out;
    out.writeInt(strokePointFormatTag);
    out.writeInt((int) points.size());
    for (const auto& p : points)
    {
        // The order of these six fields must match the reads in loadFromBlock.
        out.writeFloat(p.x);
        out.writeFloat(p.y);
        out.writeFloat(p.pressure);
        out.writeFloat(p.orientation);
        out.writeFloat(p.tiltX);
        out.writeFloat(p.tiltY);
    }
    set.setStringValue(key, out.getMemoryBlock().toBase64Encoding());
}

namespace
{
// Stored points come from files: a point that is not a number is dropped and
// a pressure outside 0..1 is brought into it (a pen reports nothing else), so
// stamping never converts an impossible float to an integer.
void keepUsablePoints(SxStrokePointList& points)
{
    points.erase(std::remove_if(points.begin(), points.end(),
                                [](const SxStrokePoint& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); }),
                 points.end());
    // NaN needs its own test because std::clamp would hand it back unchanged; infinite pressures
    // end at 0 or 1.
    for (auto& p : points)
        p.pressure = std::isnan(p.pressure) ? 1.0f : std::clamp(p.pressure, 0.0f, 1.0f);
}

void readStrokePoints(SxStrokePointList& points, const SxPropertySet& set, const juce::String& key);
} // namespace

void loadStrokePoints(SxStrokePointList& points, const SxPropertySet& set, const juce::String& key)
{
    readStrokePoints(points, set, key);
    keepUsablePoints(points);
}

namespace
{
void readStrokePoints(SxStrokePointList& points, const SxPropertySet& set, const juce::String& key)
{
    points.clear();
    const juce::String value = set.getValue(key, {});
    if (value.isEmpty())
        return;

    if (value.trimStart().startsWithChar('<'))
    {
        // Text that starts like XML but does not parse still goes on to the base64 decoder below.
        if (auto xml = sxParseXml(value))
        {
            loadFromXml(points, *xml, value.length());
            return;
        }
    }

    juce::MemoryBlock block;
    if (!sxDecodeBase64Text(value, block))
        return;
    loadFromBlock(points, block);
}
} // namespace
