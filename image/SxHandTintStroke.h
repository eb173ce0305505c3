// The stroke record of the hand-tint add-ons: a stroke that also keeps the
// colours of the colour-selection mask in force when it was made, that mask's
// colour tolerance and the brush diameter of every point.
#pragma once

#include <vector>

#include "image/SxStroke.h"

class SxHandTintStroke : public SxStroke
{
public:
    SxHandTintStroke() = default;
    ~SxHandTintStroke() override = default;

    SxHandTintStroke(const SxHandTintStroke&) = default;
    SxHandTintStroke(SxHandTintStroke&&) noexcept = default;
    SxHandTintStroke& operator=(const SxHandTintStroke&) = default;
    SxHandTintStroke& operator=(SxHandTintStroke&&) noexcept = default;

    // The stroke's rescale, then every per-point diameter by the width ratio;
    // mask colours and tolerance stay.
    void rescale(const SxStrokePoint& newSize, const SxStrokePoint& oldSize) override;

    // The stroke's keys, then "count", "colorMaskColor<i>.red" .. ".alpha" for
    // each mask colour, "hueVariance" and "brushDiameterList" (base64 text of
    // [int32 n][n x float32], little-endian).
    void writeToPropertySet(SxPropertySet& set, const juce::String& key) const override;
    // As the stroke's, plus: the mask colours present under consecutive
    // indices from 0, at most "count" of them (nothing is allocated from the
    // count); the tolerance held to 0..1 (not a number reads 0); the per-point
    // diameters from the block, no more than it holds, each held like the
    // stroke's diameter (not a positive number reads the stroke's); without
    // a block, the stroke's diameter once per point.
    void readFromPropertySet(SxPropertySet& set, const juce::String& key) override;

    // Colours that define the colour-selection mask of this stroke.
    std::vector<SxRgbaPixel> colorMaskColors;
    // Colour tolerance of the mask ("Color Variance"), 0..1.
    float hueVariance = 0.0f;
    // Brush diameter in image pixels for each point of line, in order.
    std::vector<float> brushDiameterList;

    // 0 paints with the add-on's colour, 1 erases, 2 paints with the photo's
    // own colour.
    static constexpr int colouriseStyle = 2;
};

using SxHandTintStrokeList = std::vector<SxHandTintStroke>;
