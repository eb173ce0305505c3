// Scan-line flood fills, region labelling and the region-count clean-up.
#include "image/SxRegionFills.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/SxAppServices.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMedianFilter.h"
#include "image/SxPixelMath.h"

namespace
{
struct FillPoint
{
    int x;
    int y;
};

// The inclusive extent of the pixels a fill marked, grown from its start.
struct FillBox
{
    int left, top, right, bottom;

    SxFloatRect toRect() const noexcept
    {
        return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                static_cast<float>(bottom)};
    }
};

// Every fill takes at most 2 x width x height + 1 points (a pixel is marked
// once and then pushes at most one point above and one below), so this limit
// only guards and never cuts a region.
std::int64_t guardLimit(int width, int height) noexcept
{
    // The first factor is widened so that the whole product is formed in 64 bits.
    return 2 * static_cast<std::int64_t>(width) * height + 2;
}

// The scan-line scheme of every fill. From each point taken off the stack a
// run goes right and then (from the column before it) left while pixels
// qualify; each marked pixel's neighbours above and below push one point per
// run of qualifying neighbours. fill.qualifies(x, y) and fill.mark(x, y)
// define the fill; the box grows over the taken rows and marked columns. The
// fill stops when the count of taken points reaches limit (that point is not
// processed).
template <typename Fill>
FillBox scanLineFill(Fill& fill, int width, int height, int startX, int startY, std::int64_t limit)
{
    // The box starts as the start pixel, so a start that does not qualify still yields a one-pixel
    // box with nothing marked.
    FillBox box{startX, startY, startX, startY};
    std::vector<FillPoint> stack{{startX, startY}};
    std::int64_t taken = 0;
    // Marks pixels from x in direction step until one fails or the image ends, and moves edge, the
    // side of the box on that end. mark must make qualifies false for the same pixel: that is what
    // stops the fill from taking it again.
    const auto run = [&](int x, int y, int step, int& edge)
    {
        bool above = false, below = false;
        for (int c = x; c >= 0 && c < width; c += step)
        {
            if (!fill.qualifies(c, y))
                return;
            fill.mark(c, y);
            edge = step > 0 ? std::max(edge, c) : std::min(edge, c);
            if (y > 0)
            {
                // Only the first of a row of qualifying neighbours is pushed, as a run from it
                // reaches the others. With neighbours qualifying at columns 3, 4, 5 and 8, a run
                // to the right pushes 3 and 8.
                const bool q = fill.qualifies(c, y - 1);
                if (q && !above)
                    stack.push_back({c, y - 1});
                above = q;
            }
            if (y < height - 1)
            {
                const bool q = fill.qualifies(c, y + 1);
                if (q && !below)
                    stack.push_back({c, y + 1});
                below = q;
            }
        }
    };
    while (!stack.empty())
    {
        if (++taken >= limit)
            break;
        const FillPoint point = stack.back();
        stack.pop_back();
        // Rows may grow before the test below: apart from the start, a point is pushed only if it
        // qualified, so its row belongs to the region.
        box.top = std::min(box.top, point.y);
        box.bottom = std::max(box.bottom, point.y);
        // Another run may have marked the point since it was pushed.
        if (!fill.qualifies(point.x, point.y))
            continue;
        run(point.x, point.y, 1, box.right);
        if (point.x > 0)
            run(point.x - 1, point.y, -1, box.left);
    }
    return box;
}

bool insideArea(int x, int y, int width, int height) noexcept
{
    return x >= 0 && y >= 0 && x < width && y < height;
}

// Marks with a label that must not be 0, because label 0 is how an untaken pixel is recognised.
// Regions labelled earlier are left as they are.
struct LabelFill
{
    const SxImageAlphaByte& image;
    SxRegionLabelMap& labels;
    int threshold;
    std::uint16_t label;

    bool qualifies(int x, int y) const noexcept
    {
        return image.getValue(x, y) >= threshold && labels.getLabel(x, y) == 0;
    }
    void mark(int x, int y) noexcept { labels.setLabel(x, y, label); }
};

// A destination value other than 0 bars the pixel, so what earlier fills wrote there stays.
struct GradedFill
{
    const SxImageAlphaByte& source;
    SxImageAlphaByte& destination;
    int threshold;

    bool qualifies(int x, int y) const noexcept
    {
        return source.getValue(x, y) >= threshold && destination.getValue(x, y) == 0;
    }
    void mark(int x, int y) noexcept
    {
        // At threshold 255 only 255 qualifies: marked 255.
        const int v = threshold >= 255
                          ? 255
                          : static_cast<int>(static_cast<float>(source.getValue(x, y) - threshold) /
                                             static_cast<float>(255 - threshold) * 255.0f);
        // The 1 added keeps a marked pixel from reading as unmarked. Threshold 55 turns value 55
        // into 1, 155 into 128 and 255 into 255.
        destination.setValue(x, y, static_cast<std::uint8_t>(v >= 255 ? 255 : v + 1));
    }
};

// A pixel qualifies while its closeness to the start colour exceeds what mask holds, so marking it
// ends its turn and repeated fills can only raise the mask.
struct SoftFill
{
    const SxImageRgbaBytes& image;
    SxImageAlphaByte& mask;
    // Squared, tolerance-scaled distance of each byte value from the start's,
    // per byte of a pixel (alpha, red, green, blue).
    float tables[4][256];

    int value(int x, int y) const noexcept
    {
        const std::uint8_t* b = image.getRowPointer(y) + x * 4;
        const float d = tables[0][b[0]] + tables[1][b[1]] + tables[2][b[2]] + tables[3][b[3]];
        // Distance 0 gives 255, distance 1 gives 0, and farther colours go negative and never
        // qualify. Red off by 10 at red tolerance 20, all else equal, gives d = 0.25 and so 127.
        return static_cast<int>(255.0f - 255.0f * std::sqrt(d));
    }
    bool qualifies(int x, int y) const noexcept { return value(x, y) > mask.getValue(x, y); }
    void mark(int x, int y) noexcept { mask.setValue(x, y, static_cast<std::uint8_t>(value(x, y))); }
};
} // namespace

// labels is sized from the members already raised to 0, which relies on width and height being
// declared before it.
SxRegionLabelMap::SxRegionLabelMap(int w, int h)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      labels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0)
{
}

void SxRegionLabelMap::clear() noexcept
{
    std::fill(labels.begin(), labels.end(), std::uint16_t{0});
}

void SxImageRgbaBytes::softFloodFill(SxImageAlphaByte& mask, const SxStrokePoint& start, int redTolerance,
                                     int greenTolerance, int blueTolerance, int alphaTolerance) const
{
    const int w = std::min(width, mask.getWidth());
    const int h = std::min(height, mask.getHeight());
    const int x = sxTruncCoordinate(start.x), y = sxTruncCoordinate(start.y);
    if (!insideArea(x, y, w, h))
        return;
    SoftFill fill{*this, mask, {}};
    const std::uint8_t* s = getRowPointer(y) + x * 4;
    // Reordered to the byte order of a pixel, so that tables[c] matches byte c.
    const int tolerances[4] = {alphaTolerance, redTolerance, greenTolerance, blueTolerance};
    for (int c = 0; c < 4; ++c)
    {
        // A tolerance of 0 would divide by zero; 0.0001 makes a difference of 1 a distance of
        // about 10000, so only the exact value passes.
        const float t = tolerances[c] == 0 ? 0.0001f : static_cast<float>(tolerances[c]);
        for (int v = 0; v < 256; ++v)
        {
            const float d = static_cast<float>(v - s[c]) / t;
            fill.tables[c][v] = d * d;
        }
    }
    scanLineFill(fill, w, h, x, y, guardLimit(w, h));
}

void SxImageAlphaByte::labelRegion(SxRegionLabelMap& labels, int threshold, SxFloatRect& box, int x, int y,
                                   std::uint16_t label) const
{
    const int w = std::min(width, labels.getWidth());
    const int h = std::min(height, labels.getHeight());
    if (!insideArea(x, y, w, h))
        return;
    LabelFill fill{*this, labels, threshold, label};
    box = scanLineFill(fill, w, h, x, y, guardLimit(w, h)).toRect();
}

void gradedFloodFill(const SxImageAlphaByte& source, SxImageAlphaByte& destination, int threshold, SxFloatRect& box,
                     int x, int y)
{
    const int w = std::min(source.getWidth(), destination.getWidth());
    const int h = std::min(source.getHeight(), destination.getHeight());
    if (!insideArea(x, y, w, h))
        return;
    GradedFill fill{source, destination, threshold};
    box = scanLineFill(fill, w, h, x, y, guardLimit(w, h)).toRect();
}

// With labelling, scans row by row and lets labelRegion take each region at its first unlabelled
// pixel, adding a box and a start for it. Without, adds at most one box around all matching pixels
// and no start. Both lists are only appended to, so entries already in regions count towards the
// labelling limit.
void SxImageAlphaByte::findRegions(SxRegionLabelMap* labels, std::vector<SxFloatRect>& regions,
                                   SxStrokePointList& starts, int threshold, bool labelling,
                                   const SxFloatRect* clip) const
{
    // Labels left from an earlier call would hide their pixels from the scan.
    if (labels != nullptr)
        labels->clear();
    std::unique_ptr<SxRegionLabelMap> own;
    if (labels == nullptr && labelling)
    {
        own = std::make_unique<SxRegionLabelMap>(width, height);
        labels = own.get();
    }
    const int w = labels != nullptr ? std::min(width, labels->getWidth()) : width;
    const int h = labels != nullptr ? std::min(height, labels->getHeight()) : height;
    int left = 0, top = 0, right = w - 1, bottom = h - 1;
    if (clip != nullptr)
    {
        // The clip's right and bottom edges are inclusive. When labelling, it limits only where
        // the scan looks: a region found inside it is still followed beyond it.
        left = std::max(left, sxTruncCoordinate(clip->left));
        top = std::max(top, sxTruncCoordinate(clip->top));
        right = std::min(right, sxTruncCoordinate(clip->right));
        bottom = std::min(bottom, sxTruncCoordinate(clip->bottom));
    }

    if (labelling)
    {
        int next = 1;
        for (int y = top; y <= bottom && regions.size() < maxListedRegions; ++y)
        {
            const std::uint8_t* row = getRowPointer(y);
            for (int x = left; x <= right && regions.size() < maxListedRegions; ++x)
            {
                if (row[x] < threshold || labels->getLabel(x, y) != 0)
                    continue;
                SxFloatRect box;
                labelRegion(*labels, threshold, box, x, y, static_cast<std::uint16_t>(next++));
                regions.push_back(box);
                starts.emplace_back(static_cast<float>(x), static_cast<float>(y));
            }
        }
        return;
    }

    FillBox box{right + 1, bottom + 1, left - 1, top - 1};
    for (int y = top; y <= bottom; ++y)
    {
        const std::uint8_t* row = getRowPointer(y);
        for (int x = left; x <= right; ++x)
        {
            if (row[x] < threshold)
                continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
            if (labels != nullptr)
                labels->setLabel(x, y, 1);
        }
    }
    if (box.left <= box.right)
        regions.push_back(box.toRect());
}

bool limitMaskRegions(SxImageAlphaByte& mask, int largestCount)
{
    const int width = mask.getWidth(), height = mask.getHeight();
    const float side = maxFloat(static_cast<float>(width), static_cast<float>(height));
    SxImageAlphaByte work(&mask);
    work.posterize(2);
    if (work.getBoundsAbove(200) == SxFloatRect::ofImage(width, height))
        work.invert();

    constexpr int regionThreshold = 200;
    SxRegionLabelMap labels(width, height);
    std::vector<SxFloatRect> regions;
    SxStrokePointList starts;
    work.findRegions(&labels, regions, starts, regionThreshold, true);
    if (static_cast<int>(regions.size()) > largestCount)
    {
        // The radius is cut to a whole number: a longer side of 2048 gives 10, one of 1000 gives
        // 4.
        medianFilterAlpha(&work, &work, static_cast<int>(side * 0.0009765625f * 5.0f));
        // findRegions clears the label map itself but appends to the lists, which must be emptied
        // or the first count would be added to the second.
        regions.clear();
        starts.clear();
        work.findRegions(&labels, regions, starts, regionThreshold, true);
    }
    const int count = static_cast<int>(regions.size());
    if (count == 0 || count > largestCount)
        return false;
    // Up to here only the copy was changed, so the earlier return leaves mask as it was.
    mask.copyPixelsFrom(&work);
    return true;
}
