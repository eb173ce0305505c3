#pragma once

// Creases pressed into a paper height plane: thin and broad crease lines,
// one-sided steps and grooves along straight segments. Each crease is a
// record paired with the segment at the same index of a parallel list.
#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxSegment.h"
#include "image/SxNoise.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxPropertySet;
struct SxFloatPlane;

class SxCreaseData
{
public:
    // Type 1, depth 0.5, width 0.25, wayup 0, frequency 50, seed 5, uneven
    // 0.25, bumps 0.65; the noise initialised with seed 200.
    SxCreaseData();
    SxCreaseData(const SxCreaseData&) = default;
    SxCreaseData& operator=(const SxCreaseData&) = default;
    virtual ~SxCreaseData() = default;

    // The eight stored fields as a nested set under key.
    virtual void writeToPropertySet(SxPropertySet& set, const juce::String& key) const;
    // Restores the eight fields when key holds a nested set (a missing or
    // non-finite value reads 0); leaves the record as it is otherwise.
    virtual void readFromPropertySet(const SxPropertySet& set, const juce::String& key);

    // Derived members for the (updated) segment; the noise is seeded with
    // mSeed x 33 + seedOffset (wrapping) and tuned to the frequency.
    void prepareForSegment(const SxSegment& segment, int seedOffset);

    // Extends the segment across the width x height sheet, orients it so the
    // smaller piece lies where the signed distance is not positive, prepares
    // the record and returns the flap depth in whole pixels.
    int measureFold(SxSegment& segment, int width, int height);


    int mCreaseType = 1; // 0 thin, 1 broad, 2 step, 3 fold, 9 groove
    float mDepth = 0.5f;
    float mWidth = 0.25f;
    int mWayup = 0;
    float mFrequency = 50.0f;
    int mSeed = 5;
    float mUneven = 0.25f;
    float mBumps = 0.65f;

    SxFractalNoise noise;
    float length = 0.0f;
    float inverseLength = 0.0f;
    float side = -1.0f;
    float normal[2] = {0.0f, 0.0f};
};

// Renders every pair of types 0, 1, 2 and 9 inside band (rows and columns,
// inclusive) into surface and, when given, second (same size). The lists are
// not changed. A size mismatch or an empty plane draws nothing.
void renderCreaseSlice(SxFloatPlane& surface, SxFloatPlane* second, const std::vector<SxSegment>& segments,
                       const std::vector<SxCreaseData>& creases, const SxImageAlphaByte* texture,
                       const SxFloatRect& band);
// The same over the whole plane in row bands on the worker pool.
void renderPaperCreases(SxFloatPlane& surface, SxFloatPlane* second, const std::vector<SxSegment>& segments,
                        const std::vector<SxCreaseData>& creases, const SxImageAlphaByte* texture);
// One crease-line profile of radius max side x mWidth and height mDepth; the
// record must have been prepared by the caller. The segment is updated.
void renderSingleCrease(SxSegment& segment, SxFloatPlane& surface, const SxCreaseData& crease,
                        const SxImageAlphaByte* texture);

// Folds every type-3 pair: the smaller piece of the sheet beyond the fold
// line is cleared, its mirror (the first amount of the flap depth) drawn
// as red of its alpha into flap, and the flap's shading added to surface.
// Every fold samples the sheet as it was when the call began. The three must
// have one size, or nothing is drawn.
void renderPaperFolds(SxImageRgbaBytes& sheet, SxImageRgbaBytes& flap, SxFloatPlane& surface,
                      const std::vector<SxSegment>& segments, const std::vector<SxCreaseData>& creases,
                      const SxImageAlphaByte* texture, float amount);

// The shading across a fold's flap: 0 at the fold line and the flap's edge,
// largest near mid-depth.
float foldShadeProfile(float s);
