#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

#include "foundation/SxGeometry.h"
#include "image/SxRgbaPixel.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Texture put into images: grain (a mask whose value 127 changes nothing and
// g adds g - 127) added to colour images and masks, noise fills, colour
// noise, ragged mask edges, a glow of the bright areas and the paper
// textures "Canvas" and "Fibers" of the resource pack.
//
// The grain fill (SxImageAlphaByte::fillGrainNoise) sums seven octaves of
// smoothly interpolated lattice values (noiseHash) along each row; rows enter
// the noise through the fill's origin, so any run of rows of a larger image
// is filled exactly as in one fill of the whole (the two-thread grain
// generation relies on it). Rows are independent and run on the worker pool;
// operations whose bytes depend on the order of their steps (the ragged
// edges, the dithered ramp, the displacement) run in order.

// Fills its target with grain (SxImageAlphaByte::fillGrainNoise) on a thread
// of its own, named "GenerateGrainThread". The creator sets the fields, then
// starts, waits for and deletes it; the target must outlive it.
class GenerateGrainThread : public juce::Thread
{
public:
    explicit GenerateGrainThread(SxImageAlphaByte& target);
    ~GenerateGrainThread() override;

    void run() override;

    float scale = 15.0f;
    float size = 1.0f;
    int seed = 0;
    SxStrokePoint origin; // the target's first column and row in the larger image

private:
    SxImageAlphaByte& target;
};

// Fills its target with the roughen field (SxImageAlphaByte::fillRoughenNoise)
// on a thread of its own, named "GenerateRoughenImageThread". The creator sets
// the fields, then starts, waits for and deletes it; the target must outlive it.
class GenerateRoughenImageThread : public juce::Thread
{
public:
    explicit GenerateRoughenImageThread(SxImageAlphaByte& target);
    ~GenerateRoughenImageThread() override;

    void run() override;

    float cellSize = 15.0f;
    float cellScale = 1.0f;
    int seed = 0;
    SxStrokePoint offset; // the target's first row in the larger image (x stays 0)

private:
    SxImageAlphaByte& target;
};

// Every value = trunc(SxFractalNoise::sample(x, y) x 255), low 8 bits, of the
// noise with the seed, size divisor sizeDivisor x factor, the size and
// trunc(octaves) octaves.
void fillFractalNoise(SxImageAlphaByte* mask, int seed, float sizeDivisor, float size, float octaves, float factor);

// The fill of SxImageAlphaByte::fillGrainNoise with the noise's size divisor
// 20, size 10, the octave count and persistence given, and the divisor
// scale / 15 x size.
void fillStretchedNoise(SxImageAlphaByte* mask, float scale, float size, int octaves, float persistence, int seed);

// Clears ragged strips of destination inward from the start of every run of
// 255 of source, scanning rows left and right, then columns down and up; the
// strip is half the depth noise(x / scale, y / scale) x amplitude at the run's
// start. The most recent depth also limits how far the next scan looks, so
// the result depends on the order of the scans. Over the area common to both
// masks (beyond it counts as below 255); source may be destination; scale 0
// counts as 1. Amplitude 0 or a source without 255 changes nothing.
void erodeRaggedEdges(const SxImageAlphaByte* source, SxImageAlphaByte* destination, int scale, int seed,
                      double amplitude);

// A soft glow of colour added to source where its grey ((R + G + B) div 3) is
// brighter than 1 - 2 x width (fully from 1 - width), the colour's alpha
// scaled by each pixel's alpha; the glow layer is box blurred three times at
// blur x 0.5 + 1 and blended over source with opacity. target is not used:
// the glow always goes to source.
void addBrightAreaGlow(const SxImageRgbaBytes* target, SxImageRgbaBytes* source, SxRgbaPixel colour, float width,
                       float blur, float opacity);

// Grain added to one pixel: each channel c + grain - 127, held to 0..255,
// then mixed back toward the pixel before by 1 - amount; alpha kept.
void addGrainToPixel(SxRgbaPixel* pixel, const std::uint8_t* grain, float amount) noexcept;
// The same with a grain byte for each channel (red, green, blue in that order).
void addGrainToPixelPerChannel(SxRgbaPixel* pixel, const std::uint8_t* grains, float amount) noexcept;

// (grain - 127) x strength added to red, green and blue inside rect (clipped
// to the image; null for all of it), alpha kept. A null grain mask means a
// new one of the image's size filled by generateGrain(scale, size, seed).
// A grain mask of another size is read over the area both share.
void applyGrainToImage(SxImageRgbaBytes* image, const SxImageAlphaByte* grain, float scale, float size, int seed,
                       float strength, const SxFloatRect* rect = nullptr);

// Grain added to a mask and mixed in by amount (0 leaves it, 1 takes the full
// grain; amounts outside 0..1 count as the nearer end). A null grain mask
// means one generated as for applyGrainToImage and blurred by size x 1.5.
void applyGrainToMask(SxImageAlphaByte* mask, const SxImageAlphaByte* grain, float scale, float size, int seed,
                      float amount);

// Independent grain on red, green and blue (seeds seed, seed + 1, seed + 2),
// (n - 127) x strength added to each; alpha kept.
void addColourNoise(SxImageRgbaBytes* image, float scale, float size, int seed, float strength);

// destination = source, then every source pixel (x, y), row by row, copied to
// (x, y) moved by length v x distance in direction v x 2 pi (measured from
// the y axis), v the texture's value / 255 at (x, y) of the texture resized
// (area average) to textureScale x the source's size, at least 1 x 1, and
// repeated. Later copies win; moves that leave the destination are dropped.
// source may be destination.
void displaceByTexture(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination,
                       const SxImageAlphaByte* texture, float textureScale, float distance);

// Canvas relief: source displaced by the pack's "Canvas" (group
// "Oil_Effect_General") at texture scale amount x 0.15 + 2 and distance
// amount x 0.75 into destination, then a median of radius
// trunc(amount x 0.5 + 1). Without that texture destination is a copy of
// source (logged).
void applyCanvasTexture(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float amount);

// A fixed curve: 0..19 rise to 183, 20 is 193, 20..49 fall to 130, 50 and
// above 128.
void applyFibreCurve(SxImageAlphaByte* mask) noexcept;

// The fibre curve, then the texture "Fibers" of the group (resized to the
// mask, bilinear) pulls values above 128 toward 128 and values below toward 0
// where it is dark; then values times gain (unless gain is 1), held to
// 0..255. Without that texture the texture step is skipped (logged).
void applyFibreTexture(SxImageAlphaByte* mask, const juce::String& group, float gain);
