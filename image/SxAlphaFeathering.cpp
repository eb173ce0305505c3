#include "image/SxAlphaFeathering.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "image/SxBevelCallback.h"
#include "image/SxBoxBlur.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxPixelMath.h"

void markAlphaBoundaryRow(std::uint8_t* out, const std::uint8_t* above, const std::uint8_t* current,
                          const std::uint8_t* below, int width, int level) noexcept
{
    for (int x = 0; x < width; ++x)
    {
        out[x] = 0;
        if (current[x] < level)
            continue;
        const int from = x > 0 ? x - 1 : x;
        const int to = x < width - 1 ? x + 1 : x;
        bool outside = false;
        for (int n = from; n <= to && !outside; ++n)
            outside = above[n] < level || below[n] < level || (n != x && current[n] < level);
        if (outside)
            out[x] = 255;
    }
}

namespace
{
constexpr int noBoundary = INT_MIN;

std::uint8_t applyProfile(SxBevelCallback* profile, int v, int x, int y)
{
    const float level = profile->map(static_cast<float>(v) / 255.0f, static_cast<float>(x), static_cast<float>(y), 1.0f);
    return sxTruncByte(std::clamp(level > 0.0f ? level : 0.0f, 0.0f, 1.0f) * 255.0f);
}

// The grey-scale dilation of the mask's boundary by a cone of the radius,
// maximised with the mask itself, written into the destination (common area).
//
// Boundary maps are made once per row and kept in a ring of the rows from the
// current one to radius rows below it. A tracker per column names the offset
// to the nearest boundary pixel of that column within radius rows (at equal
// distance the one below); it is updated from row to row by looking at no more
// than two rows. The horizontal step then visits only the tracked columns of
// the window.
class ConeFeather
{
public:
    ConeFeather(const SxImageAlphaByte& source, int radius, int level)
        : src(source), w(source.getWidth()), h(source.getHeight()), r(radius), level(level)
    {
        // Offsets within the image never exceed its sides: the kernel is kept
        // only for those, whatever the radius.
        kw = std::min(r, std::max(w - 1, 0)) + 1;
        kh = std::min(r, std::max(h - 1, 0)) + 1;
        kernel.resize(static_cast<size_t>(kw) * kh);
        for (int dy = 0; dy < kh; ++dy)
            for (int dx = 0; dx < kw; ++dx)
            {
                const double ex = dx != 0 ? dx - 0.5 : 0.0;
                const double ey = dy != 0 ? dy - 0.5 : 0.0;
                const double d2 = ex * ex + ey * ey;
                const double rr = static_cast<double>(r) * r;
                kernel[static_cast<size_t>(dy) * kw + dx] =
                    d2 / rr >= 1.0 ? 0 : sxTruncByte(255.0 * (1.0 - std::sqrt(d2) / r));
            }
        ringSize = std::min(r + 1, h);
        ring.assign(static_cast<size_t>(std::max(ringSize, 1)) * w, 0);
        emptyRow.assign(static_cast<size_t>(w), 0);
    }

    void run(SxImageAlphaByte& destination, SxBevelCallback* profile)
    {
        if (w <= 0 || h <= 0)
            return;
        const int outW = std::min(w, destination.getWidth());
        const int outH = std::min(h, destination.getHeight());
        std::vector<int> tracker(static_cast<size_t>(w), noBoundary);
        std::vector<int> nextTracked(static_cast<size_t>(w) + 1, w);

        // Rows 0 .. radius - 1 and the tracker seen from the row above the image.
        for (int row = 0; row < std::min(r, h); ++row)
        {
            const std::uint8_t* map = storeMap(row);
            for (int x = 0; x < w; ++x)
                if (map[x] != 0 && tracker[static_cast<size_t>(x)] == noBoundary)
                    tracker[static_cast<size_t>(x)] = row + 1;
        }

        for (int y = 0; y < h; ++y)
        {
            if (y + r < h)
                storeMap(y + r);
            const std::uint8_t* farRow = mapRow(y + r);
            for (int x = 0; x < w; ++x)
            {
                int& b = tracker[static_cast<size_t>(x)];
                if (b != noBoundary && b >= 1)
                    --b;
                else if (b != noBoundary && b > -r)
                {
                    const int e = -b;
                    if (mapRow(y + e)[x] != 0)
                        b = e;
                    else if (mapRow(y + e + 1)[x] != 0)
                        b = e + 1;
                    else
                        --b;
                }
                else
                    b = farRow[x] != 0 ? r : noBoundary;
            }
            if (y >= outH)
                continue;

            nextTracked[static_cast<size_t>(w)] = w;
            for (int x = w - 1; x >= 0; --x)
                nextTracked[static_cast<size_t>(x)] =
                    tracker[static_cast<size_t>(x)] != noBoundary ? x : nextTracked[static_cast<size_t>(x) + 1];

            const std::uint8_t* in = src.getRowPointer(y);
            std::uint8_t* out = destination.getRowPointer(y);
            int bestColumn = -1; // where the previous pixel's cone value came from
            for (int x = 0; x < outW; ++x)
            {
                if (in[x] == 255 && profile == nullptr)
                {
                    out[x] = 255; // nothing is brighter
                    bestColumn = -1;
                    continue;
                }
                // When the previous pixel's best column lies at or right of x,
                // no column left of x can beat it (they all moved one step
                // further away, it one step closer): scan from x on.
                const int first = bestColumn >= x ? x : std::max(x - r, 0);
                const int last = std::min(x + r, w - 1);
                int cone = 0;
                bestColumn = -1;
                for (int c = nextTracked[static_cast<size_t>(first)]; c <= last;
                     c = nextTracked[static_cast<size_t>(c) + 1])
                {
                    const int k =
                        kernel[static_cast<size_t>(std::abs(tracker[static_cast<size_t>(c)])) * kw + std::abs(c - x)];
                    if (k > cone)
                    {
                        cone = k;
                        bestColumn = c;
                        if (k == 255)
                            break;
                    }
                }
                const int v = std::max<int>(in[x], cone);
                out[x] = profile != nullptr ? applyProfile(profile, v, x, y) : static_cast<std::uint8_t>(v);
            }
        }
    }

private:
    const SxImageAlphaByte& src;
    const int w, h, r, level;
    int kw = 1, kh = 1, ringSize = 1;
    std::vector<std::uint8_t> kernel;
    std::vector<std::uint8_t> ring;
    std::vector<std::uint8_t> emptyRow;

    // The boundary map of a row of the image. The row above row 0 is row 0
    // itself and the row below the last row is the last row itself; rows
    // below the image have no boundary.
    const std::uint8_t* storeMap(int row)
    {
        std::uint8_t* out = ring.data() + static_cast<size_t>(row % ringSize) * w;
        markAlphaBoundaryRow(out, src.getRowPointer(std::max(row - 1, 0)), src.getRowPointer(row),
                             src.getRowPointer(std::min(row + 1, h - 1)), w, level);
        return out;
    }

    const std::uint8_t* mapRow(int row) const
    {
        if (row < 0 || row >= h)
            return emptyRow.data();
        return ring.data() + static_cast<size_t>(row % ringSize) * w;
    }
};

void invertCommonArea(SxImageAlphaByte& image, const SxImageAlphaByte& other)
{
    const SxFloatRect area = SxFloatRect::ofImage(std::min(image.getWidth(), other.getWidth()),
                                                  std::min(image.getHeight(), other.getHeight()));
    if (area.right >= 0.0f && area.bottom >= 0.0f)
        image.invert(&area);
}

// The working source: the source itself, or a copy when the call is in place
// or inward (an inward call works on the inverted mask and must leave the
// caller's source as it was).
const SxImageAlphaByte* prepareSource(const SxImageAlphaByte* source, const SxImageAlphaByte* destination,
                                      bool outward, bool alwaysCopy, std::unique_ptr<SxImageAlphaByte>& copy)
{
    if (!alwaysCopy && outward && source != destination)
        return source;
    copy = std::make_unique<SxImageAlphaByte>(source);
    if (!outward)
        copy->invert();
    return copy.get();
}

// True when there is nothing to feather: an image is missing, or the radius is
// 0 or less and the destination gets a plain copy of the source.
bool copiedWithoutFeathering(const SxImageAlphaByte* source, SxImageAlphaByte* destination, int radius)
{
    if (source == nullptr || destination == nullptr)
        return true;
    if (radius > 0)
        return false;
    if (destination != source)
        destination->copyPixelsFrom(source);
    return true;
}
} // namespace

void featherAlphaEdges(const SxImageAlphaByte* source, SxImageAlphaByte* destination, int radius, bool outward,
                       SxBevelCallback* profile, int level)
{
    if (copiedWithoutFeathering(source, destination, radius))
        return;
    std::unique_ptr<SxImageAlphaByte> copy;
    const SxImageAlphaByte* work = prepareSource(source, destination, outward, false, copy);
    ConeFeather(*work, radius, level).run(*destination, profile);
    if (!outward)
        invertCommonArea(*destination, *work);
}

void alphaEdgeRing(const SxImageAlphaByte* source, SxImageAlphaByte* destination, int radius, bool outward,
                   SxBevelCallback* profile, int level)
{
    if (copiedWithoutFeathering(source, destination, radius))
        return;
    std::unique_ptr<SxImageAlphaByte> copy;
    const SxImageAlphaByte* work = prepareSource(source, destination, outward, true, copy);
    ConeFeather(*work, radius, level).run(*destination, profile);
    // Keep the field only on the far side of the edge: outward, outside the
    // mask (255 - source); inward, inside it (source). Both are 255 minus the
    // working source.
    const int w = std::min(work->getWidth(), destination->getWidth());
    const int h = std::min(work->getHeight(), destination->getHeight());
    for (int y = 0; y < h; ++y)
    {
        const std::uint8_t* s = work->getRowPointer(y);
        std::uint8_t* d = destination->getRowPointer(y);
        for (int x = 0; x < w; ++x)
            d[x] = sxTruncByte(static_cast<float>(255 - s[x]) / 255.0f * d[x]);
    }
}

void growAlphaMask(const SxImageAlphaByte* source, SxImageAlphaByte* destination, int radius,
                   SxBevelCallback* profile)
{
    if (copiedWithoutFeathering(source, destination, radius))
        return;
    blurAlphaFractional(source, destination, static_cast<float>(radius));
    for (int y = 0; y < destination->getHeight(); ++y)
    {
        std::uint8_t* d = destination->getRowPointer(y);
        for (int x = 0; x < destination->getWidth(); ++x)
        {
            if (d[x] == 0 || d[x] == 255)
                continue;
            d[x] = profile != nullptr ? applyProfile(profile, d[x], x, y) : 255;
        }
    }
}
