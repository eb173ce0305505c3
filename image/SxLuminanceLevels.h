#pragma once

#include <array>
#include <cstdint>

class SxImageRgbaBytes;

// Tones by brightness, trunc((R + G + B) / 3.0): band masks, the brightness
// histogram, levels tables and automatic levels. The image operations are
// declared with their classes (makeLuminanceBandMask,
// makeLuminanceBandMaskUpperFade, applyLevels, autoLevels,
// unpremultiplyReversed).

// The brightness of an image as a nearest-neighbour 100 x 100 sample, its
// opaque samples counted per brightness and scaled to 10000 samples: with
// transparent samples the counts describe the opaque part alone, so the
// threshold of autoLevels means the same share of it. Nothing opaque gives
// all zeros.
std::array<int, 256> luminanceHistogram(const SxImageRgbaBytes& image);

// The levels table of (black, white, gamma, amount): 0 up to black, 255 from
// white, a ramp between raised to the exponent gamma gives (gamma above 0.5:
// (gamma - 0.49) x 15 + 1, else gamma + 0.5), then moved from the identity by
// amount. white <= black makes every entry 255 before the amount step.
std::array<std::uint8_t, 256> makeLevelsTable(int black, int white, float gamma, float amount);
