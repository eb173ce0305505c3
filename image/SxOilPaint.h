#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The oil-paint filter: every pixel takes the weighted mean colour of the
// most frequent luminance levels (BT.709 luma, truncated) in its
// neighbourhood, weights (count / largest count)^8. The kernel is a disc or an
// alpha mask scaled to the kernel's size (positions where it is 128 or more
// count). At the image's edges the window is cut to the image and the mask
// kernel is read from its own top-left corner. Alpha is never changed; a size
// below 1 leaves the image as it is. SxImageRgbaBytes::oilPaintFilter, the
// mask filter split over two threads, is declared with its class.

// The mask-shaped filter in place (its per-pixel loop on the worker pool).
void oilPaintWithMask(SxImageRgbaBytes* image, const SxImageAlphaByte* mask, float size);

// The disc-shaped filter of radius (int)size / 2 in place.
void oilPaintCircular(SxImageRgbaBytes* image, float size);

// One histogram's colour: counts[level] pixels of each level and, for each
// colour channel c from 1 to channels - 1 (bytes alpha, red, green, blue),
// sums[c - 1][level] of their values. Writes bytes 1 .. channels - 1 of
// outPixel (byte 0, alpha, is left): the levels' mean colours weighted by
// (count / largest count)^power. No counted level gives 0.
void weightHistogramColours(const int* counts, const int (*sums)[256], float power, std::uint8_t* outPixel,
                            int channels);

// The worker that filters the upper part of a split oil-paint run.
class WeightedMaskThread : public juce::Thread
{
public:
    WeightedMaskThread(SxImageRgbaBytes* image, const SxImageAlphaByte* mask, float size);
    ~WeightedMaskThread() override;
    void run() override;

private:
    SxImageRgbaBytes* image;
    const SxImageAlphaByte* mask;
    float size;
};
