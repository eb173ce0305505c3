// One recorded brush stroke (the points of its line and the brush settings it
// was drawn with) and the operations on lists of strokes: replaying them into
// a mask (SxImageAlphaByte::paintStrokeList), shuffling, and taking stroke
// colours from a picture. The texture modulations that finish stroke masks
// are members of the images (their "Recorded strokes" blocks).
#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxPointList.h"
#include "image/SxRgbaPixel.h"

class SxImageRgbaBytes;
class SxPropertySet;

class SxStroke
{
public:
    // An empty line, opaque white, opacity 1, diameter 10, softness 1, painting.
    SxStroke() = default;
    // Takes the points over (line is left empty); diameter 10, softness 1,
    // painting.
    SxStroke(SxStrokePointList& line, SxRgbaPixel colour, float opacity);
    virtual ~SxStroke() = default;

    SxStroke(const SxStroke&) = default;
    SxStroke(SxStroke&&) noexcept = default;
    SxStroke& operator=(const SxStroke&) = default;
    SxStroke& operator=(SxStroke&&) noexcept = default;

    void setDiameter(float value) noexcept { diameter = value; }
    float getDiameter() const noexcept { return diameter; }
    void setSoftness(float value) noexcept { softness = value; }
    float getSoftness() const noexcept { return softness; }
    void setOpacity(float value) noexcept { opacity = value; }
    float getOpacity() const noexcept { return opacity; }
    void setColor(SxRgbaPixel value) noexcept { colour = value; }
    SxRgbaPixel getColor() const noexcept { return colour; }

    // Carries the stroke from a picture of oldSize to one of newSize: every
    // point stretched per axis (pen fields kept), the diameter by the width
    // ratio only.
    virtual void rescale(const SxStrokePoint& newSize, const SxStrokePoint& oldSize);

    // Stores the record under key as one value, the one-line XML text of a
    // nested set ("mLine", "mColor.red" .. "mColor.alpha", "mOpacity",
    // "mDiameter", "mSoftness", "strokeStyle"), replacing any earlier value.
    virtual void writeToPropertySet(SxPropertySet& set, const juce::String& key) const;
    // Reads the record back from the value under key. Without such a value,
    // or when it is not XML, the record stays as it was. Missing keys read
    // opaque white, opacity 1, diameter 50, softness 1, painting. Stored
    // values are held to what a replay can use: a diameter that is not a
    // positive number reads 50 and one above 2048 reads 2048 (a brush that
    // size is allocated), an opacity that is not a number reads 1 and is held
    // to 0..255, a softness that is not a number reads 1, colour bytes are
    // held to 0..255; points that are not numbers are dropped.
    virtual void readFromPropertySet(SxPropertySet& set, const juce::String& key);

    // The points in drawing order.
    SxStrokePointList line;
    SxRgbaPixel colour{255, 255, 255, 255};
    // 0..1; the mask replay reads values above 1 as an opacity byte.
    float opacity = 1.0f;
    // Brush diameter in pixels of the image the points belong to.
    float diameter = 10.0f;
    float softness = 1.0f;
    // 0 paints, 1 erases.
    int strokeStyle = 0;

    // The largest diameter a stored record reads.
    static constexpr float maxStoredDiameter = 2048.0f;

protected:
    // The keys of the record into (and out of) the nested set; records that
    // add keys write theirs after these.
    void writeStrokeKeys(SxPropertySet& nested) const;
    void readStrokeKeys(const SxPropertySet& nested);
    // Restores nested from the XML value under key; false (nested untouched)
    // when there is none or it is not XML.
    static bool readNestedSet(const SxPropertySet& set, const juce::String& key, SxPropertySet& nested);
    // Stored numbers as the readers take them: a float that is not finite
    // gives fallback, one beyond a float's range the largest float; ints and
    // bytes are truncated into their range.
    static float storedFloat(const SxPropertySet& nested, juce::StringRef key, float fallback);
    static int storedInt(const SxPropertySet& nested, juce::StringRef key, int fallback, int lo, int hi);
    static std::uint8_t storedByte(const SxPropertySet& nested, juce::StringRef key, int fallback);
};

using SxStrokeList = std::vector<SxStroke>;

// Reorders the list in place from the shared random generator seeded with
// seed: for i = 0 .. n - 2 stroke i changes place with stroke
// max(trunc(r x n - 1), 0), r the next random float (so the last stroke keeps
// its place). Returns the number of exchanges, n - 1 (0 for fewer than two).
// Uses the shared generator: one thread at a time.
int shuffleStrokes(SxStrokeList& strokes, int seed);

// Each stroke with points takes the image's pixel under its middle point
// (index count / 2; coordinates truncated and held to the image's edges).
// Strokes without points, and every stroke of a null or empty image, keep
// their colour.
void sampleStrokeColors(const SxImageRgbaBytes* image, SxStrokeList& strokes);

// How many times the replays (SxImageAlphaByte::paintStrokeList) have built
// their shared brush since the process started.
int strokeReplayBrushBuilds() noexcept;
