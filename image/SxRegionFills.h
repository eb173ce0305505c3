#pragma once

#include <cstdint>
#include <vector>

#include "foundation/SxGeometry.h"
#include "foundation/SxPointList.h"

class SxImageAlphaByte;

// Scan-line flood fills and connected regions. The fills themselves are
// members of the images (SxImageRgbaBytes::softFloodFill,
// SxImageAlphaByte::labelRegion, SxImageAlphaByte::findRegions); all three
// share one scan-line scheme with an explicit stack of start points, fill
// 4-connected regions, never leave the images they read and write (the area
// they share when their sizes differ) and do nothing for a start outside it.

// One 16-bit label per pixel, row after row; 0 is no region.
class SxRegionLabelMap
{
public:
    // width x height zero labels (a negative side counts as 0).
    SxRegionLabelMap(int width, int height);

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    // No checks: the caller keeps (x, y) inside.
    std::uint16_t getLabel(int x, int y) const noexcept { return labels[index(x, y)]; }
    void setLabel(int x, int y, std::uint16_t label) noexcept { labels[index(x, y)] = label; }
    void clear() noexcept;

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> labels;

    std::size_t index(int x, int y) const noexcept
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

// The most regions findRegions lists.
constexpr int maxListedRegions = 1000;

// Copies the 4-connected region of source values at or above threshold
// around (x, y) into destination where it is still 0, rescaled: trunc((v -
// threshold) / (255 - threshold) x 255) + 1, at most 255 (threshold 255
// marks 255). box receives the region's inclusive extent.
void gradedFloodFill(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int threshold, SxFloatRect& box,
                     int x, int y);

// Cleans mask into white regions on black (two levels at 128; a white area
// touching all four borders is inverted first, so its holes are the regions)
// and keeps the result when it holds 1 to largestCount regions of values
// above 200, after a median of radius max(width, height) x 5 / 1024 when the
// first count is too high. True when the mask was replaced; false leaves it.
bool limitMaskRegions(SxImageAlphaByte& mask, int largestCount);
