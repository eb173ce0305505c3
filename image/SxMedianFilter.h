#pragma once

#include <cstddef>
#include <cstdint>

#include <juce_core/juce_core.h>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Square-window medians whose cost per pixel does not grow with the radius:
// per-column histograms in a coarse (value >> 4) and a fine level, kept in
// vertical strips whose histograms fit a cache budget. Every byte of a pixel
// is its own channel (four for colour images, alpha included). Rows and
// columns beyond the image repeat the edge, so each result is the exact
// median of the (2r + 1) x (2r + 1) window over the extended image.

// The median of source into destination over the area common to both; the
// source may be the destination. Radius 0 copies.
void medianFilterRgba(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, int radius);
void medianFilterAlpha(const SxImageAlphaByte* source, SxImageAlphaByte* destination, int radius);

// The same median of red, green and blue only, with a float radius taken to
// the nearest whole one (halves away from zero). A radius not above 0, or
// one whose triple exceeds a side, copies the pixels instead (copyPixelsFrom):
// for medianFilterColor a side of the destination, for medianFilterSquare
// one of the source. medianFilterColor takes alpha from the source pixel;
// medianFilterSquare leaves the destination's alpha as it is.
void medianFilterColor(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float radius);
void medianFilterSquare(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float radius);

// The workers of the threaded medians (SxImageRgbaBytes::medianFilterThreaded,
// SxImageAlphaByte::medianFilterThreaded): each filters its image in place
// with the radius truncated. The destructor waits for the run to end.
class MedianFilterColorThread : public juce::Thread
{
public:
    MedianFilterColorThread(SxImageRgbaBytes* image, float radius);
    ~MedianFilterColorThread() override;
    void run() override;

private:
    SxImageRgbaBytes* image;
    float radius;
};

class MedianFilterAlphaThread : public juce::Thread
{
public:
    MedianFilterAlphaThread(SxImageAlphaByte* image, float radius);
    ~MedianFilterAlphaThread() override;
    void run() override;

private:
    SxImageAlphaByte* image;
    float radius;
};

// The histogram budget of one strip.
constexpr std::size_t medianStripBudget = 0x80000;

// The whole width in strips overlapping by 2 * radius columns, each holding
// about budgetBytes of histograms (at least one output column a strip, so
// radii of 240 and more make strips larger than the budget). Strips and bands
// of rows run on the worker pool; the bytes do not depend on the thread count.
void medianFilterStrips(const std::uint8_t* source, std::uint8_t* destination, int width, int height,
                        std::ptrdiff_t sourceStride, std::ptrdiff_t destinationStride, int radius, int channels,
                        std::size_t budgetBytes = medianStripBudget);

// One strip of stripWidth columns. Without padLeft the first radius columns
// only feed the window (they are not written), likewise the last radius
// columns without padRight; with a pad the strip's edge column repeats.
void medianFilterStrip(const std::uint8_t* source, std::uint8_t* destination, int stripWidth, int height,
                       std::ptrdiff_t sourceStride, std::ptrdiff_t destinationStride, int radius, int channels,
                       bool padLeft, bool padRight);

// destination[k] += factor * source[k] for the 16 counts.
void histogramMulAdd(int factor, const std::uint32_t* source, std::uint32_t* destination) noexcept;
