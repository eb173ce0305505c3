/*
 * Finds edges in an 8-bit image by measuring how much of a pixel's neighbourhood resembles it in
 * brightness, then replaces the image by a drawing of those edges. runSusan owns the two buffers
 * that link the steps: the response map, high where few neighbours resemble the centre, and the
 * type map, which marks the edge points. The order is fixed: similarity table, responses, peaks
 * across the local edge direction, thinning, drawing. The image is overwritten only after the last
 * step that reads its brightness.
 */
#include "image/SxSusanEdges.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"

namespace
{
// Types below 8 count as edge points: 1 is a step between areas, 2 a thin line, 3 a point moved by
// susanThin, and 4 to 6 are points it added to line ends.
constexpr std::uint8_t notEdge = 100;

inline bool isEdge(std::uint8_t type) noexcept
{
    return type < 8;
}

// The direction (rows a, columns b) across an edge from the ratio z of its
// two spreads; sign is the sign of the mixed term (or of the slope).
struct SxStep
{
    int a, b;
};

SxStep stepFromRatio(float z, bool negative) noexcept
{
    // Ratios from 0.5 to 2 count as diagonal. For moments x = 300 and y = -200 the ratio is 0.67
    // with a negative sign, so the step is one row up and one column right.
    if (z < 0.5f)
        return {0, 1};
    if (z > 2.0f)
        return {1, 0};
    return negative ? SxStep{-1, 1} : SxStep{1, 1};
}

// The step across an edge between pixels, from the brightness moments x and y.
SxStep stepFromMoments(int x, int y) noexcept
{
    float z = x == 0 ? 1000000.0f : (float) y / (float) x;
    bool negative = false;
    if (z < 0.0f)
    {
        z = -z;
        negative = true;
    }
    return stepFromRatio(z, negative);
}

// The step across a thin line, from the second moments.
SxStep stepFromSpreads(int x2, int y2, int xy) noexcept
{
    // The ratio is turned over compared with stepFromMoments, because the similar pixels spread
    // along a line while the step must go across it. A horizontal line has a large x2 and a small
    // y2, so the ratio exceeds 2 and the step is vertical.
    const float z = y2 == 0 ? 1000000.0f : (float) x2 / (float) y2;
    return stepFromRatio(z, xy > 0);
}

// The pixel's response is a maximum along the step: larger than the one
// ahead, at least the one behind.
inline bool isPeak(const int* response, int index, int width, SxStep s, int reach) noexcept
{
    // There is no bounds check, so callers must stay at least reach pixels away from the borders.
    const int r = response[index];
    for (int k = 1; k <= reach; ++k)
    {
        const int offset = (s.a * width + s.b) * k;
        // Of two equal responses side by side along the step, the nearer fails the strict test and
        // the farther can pass, so a ridge two pixels wide leaves one point.
        if (!(r > response[index + offset] && r >= response[index - offset]))
            return false;
    }
    return true;
}

// The 37-pixel disc: for each row offset -3..3, the half width of that row.
constexpr int discHalfWidth[7] = {1, 2, 3, 3, 3, 2, 1};

// Fills a row band of the response map: maxResponse - (100 + the
// similarities of the neighbours) where that is not negative. The
// neighbourhood is whatever sum does for a pixel.
template <typename Sum>
void fillResponse(int* response, int firstRow, int endRow, int margin, int width, int maxResponse, Sum sum)
{
    for (int i = firstRow; i < endRow; ++i)
        for (int j = margin; j < width - margin; ++j)
        {
            const int n = 100 + sum(i, j);
            // Skipped entries keep their old content, so the map must arrive zeroed. In a flat
            // area the 3x3 sum is 100 + 8 x 100 = 900, above 730, and the response stays 0.
            if (n <= maxResponse)
                response[i * width + j] = maxResponse - n;
        }
}

void runSusan(SxImageAlphaByte& image, bool largeMask)
{
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0)
        return;
    const std::size_t count = (std::size_t) w * (std::size_t) h;
    std::vector<int> response(count, 0);
    std::vector<std::uint8_t> types(count, notEdge);
    const SxSusanBrightnessTable table = susanSetupBrightnessTable(20, 6);
    // Points at the entry for difference 0, so negative differences can be used as indices too.
    const std::uint8_t* centre = table.data() + susanTableCentre;
    if (largeMask)
        susanEdges(image.getData(), response.data(), types.data(), centre, 2650, w, h);
    else
        susanEdgesSmall(image.getData(), response.data(), types.data(), centre, 2650, w, h);
    susanThin(response.data(), types.data(), w, h);
    image.fill(255);
    susanDrawEdges(image.getData(), types.data(), w, h, 0);
}
} // namespace

SxSusanBrightnessTable susanSetupBrightnessTable(int threshold, int form)
{
    SxSusanBrightnessTable table{};
    const float t = (float) std::max(threshold, 1);
    for (int d = -256; d <= 256; ++d)
    {
        // With threshold 20 and form 6, a difference of 10 gives 0.5^6 = 0.016 and a similarity of
        // 98, a difference of 20 gives exp(-1) and 36, and a difference of 30 already gives 0.
        float q = (float) d / t;
        q = q * q;
        if (form == 6)
            q = q * q * q;
        table[(std::size_t) (d + susanTableCentre)] = (std::uint8_t) (100.0f * std::exp(-q));
    }
    return table;
}

void susanEdgesSmall(const std::uint8_t* image, int* response, std::uint8_t* edgeTypes,
                     const std::uint8_t* brightness, int, int width, int height)
{
    // A pixel beside a straight step has five similar neighbours: 100 + 500 = 600, which leaves a
    // response of 130.
    constexpr int m = 730;
    const int w = width;
    sxParallelPixelRows(1, height - 1, width, [&](int firstRow, int endRow) {
        fillResponse(response, firstRow, endRow, 1, w, m, [&](int i, int j) {
            const std::uint8_t* p = image + i * w + j;
            // Indexing c with a negated neighbour value looks up the similarity for centre minus
            // neighbour.
            const std::uint8_t* c = brightness + *p;
            return c[-p[-w - 1]] + c[-p[-w]] + c[-p[-w + 1]] + c[-p[-1]] + c[-p[1]] + c[-p[w - 1]] + c[-p[w]] +
                   c[-p[w + 1]];
        });
    });
    // Peaks are judged against neighbouring responses, so the whole map must be finished before
    // this pass. Each pixel writes only its own type, which keeps the row bands independent.
    sxParallelPixelRows(2, height - 2, width, [&](int firstRow, int endRow) {
        for (int i = firstRow; i < endRow; ++i)
            for (int j = 2; j < w - 2; ++j)
            {
                const int index = i * w + j;
                const int r = response[index];
                if (r <= 0)
                    continue;
                const int n = m - r;
                const std::uint8_t* p = image + index;
                const std::uint8_t* c = brightness + *p;
                const int tl = c[-p[-w - 1]], t = c[-p[-w]], tr = c[-p[-w + 1]];
                const int l = c[-p[-1]], rt = c[-p[1]];
                const int bl = c[-p[w - 1]], b = c[-p[w]], br = c[-p[w + 1]];
                if (n > 250)
                {
                    const int x = -tl + tr - l + rt - bl + br;
                    const int y = -tl - t - tr + bl + b + br;
                    // Tests whether the similar pixels lie mostly to one side. With the left
                    // column different and the rest equal, x = 300, y = 0 and n = 600; 300 exceeds
                    // 240, so this is a step edge and its peak is sought along the row.
                    if (std::sqrt((double) (float) (x * x + y * y)) > 0.4 * (float) n)
                    {
                        if (isPeak(response, index, w, stepFromMoments(x, y), 1))
                            edgeTypes[index] = 1;
                        // Also reached when the peak test fails, so a step edge is not tried again
                        // as a thin line.
                        continue;
                    }
                }
                // Too few similar pixels, or a balanced layout, are treated as a line. For a
                // vertical one only t and b are 100, so x2 = 0, y2 = 200 and the step is
                // horizontal.
                const int x2 = tl + tr + l + rt + bl + br;
                const int y2 = tl + t + tr + bl + b + br;
                const int xy = tl + br - tr - bl;
                if (isPeak(response, index, w, stepFromSpreads(x2, y2, xy), 1))
                    edgeTypes[index] = 2;
            }
    });
}

// Makes the same two passes as susanEdgesSmall over the larger disc. The margin of 3 is the disc's
// radius. Only hits are written to edgeTypes, so the caller must fill it with notEdge first.
void susanEdges(const std::uint8_t* image, int* response, std::uint8_t* edgeTypes, const std::uint8_t* brightness,
                int maxResponse, int width, int height)
{
    const int w = width;
    // Calls visit(rowOffset, columnOffset, similarity) for the 36 pixels of
    // the disc around index other than its centre.
    const auto forDisc = [&](int index, auto visit) {
        const std::uint8_t* c = brightness + image[index];
        for (int dy = -3; dy <= 3; ++dy)
        {
            const int half = discHalfWidth[dy + 3];
            const std::uint8_t* row = image + index + dy * w;
            for (int dx = -half; dx <= half; ++dx)
                if (dy != 0 || dx != 0)
                    visit(dy, dx, (int) c[-row[dx]]);
        }
    };
    sxParallelPixelRows(3, height - 3, width, [&](int firstRow, int endRow) {
        fillResponse(response, firstRow, endRow, 3, w, maxResponse, [&](int i, int j) {
            int sum = 0;
            forDisc(i * w + j, [&](int, int, int s) { sum += s; });
            return sum;
        });
    });
    sxParallelPixelRows(4, height - 4, width, [&](int firstRow, int endRow) {
        for (int i = firstRow; i < endRow; ++i)
            for (int j = 4; j < w - 4; ++j)
            {
                const int index = i * w + j;
                const int r = response[index];
                if (r <= 0)
                    continue;
                const int n = maxResponse - r;
                if (n > 600)
                {
                    int x = 0, y = 0;
                    forDisc(index, [&](int dy, int dx, int s) {
                        x += s * dx;
                        y += s * dy;
                    });
                    // A straight vertical step leaves 22 of the 37 pixels similar, so n = 2200 and
                    // x = 2600, above 0.9 x 2200 = 1980.
                    if (std::sqrt((double) (float) (x * x + y * y)) > 0.9 * (float) n)
                    {
                        if (isPeak(response, index, w, stepFromMoments(x, y), 2))
                            edgeTypes[index] = 1;
                        continue;
                    }
                }
                int x2 = 0, y2 = 0, xy = 0;
                forDisc(index, [&](int dy, int dx, int s) {
                    x2 += s * dx * dx;
                    y2 += s * dy * dy;
                    xy += s * dx * dy;
                });
                if (isPeak(response, index, w, stepFromSpreads(x2, y2, xy), 2))
                    edgeTypes[index] = 2;
            }
    });
}

// Works in place and in scan order: each decision sees the points already removed, moved or added,
// so the rows cannot be shared among threads. The count of edge neighbours picks the case: none
// deletes the point, one extends a line end, two straightens a bend, and more deletes the point if
// the others stay joined without it.
void susanThin(const int* response, std::uint8_t* edgeTypes, int width, int height)
{
    const int w = width;
    // The ring of the eight neighbours, clockwise from the top left, as
    // (row, column) offsets.
    constexpr int ringRow[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    constexpr int ringColumn[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    // Weight of a ring cell by its distance (0..4 steps) from the edge neighbour.
    constexpr int weightByDistance[5] = {0, 0, 2, 3, 4};
    const auto edgeAt = [&](int i, int j) { return isEdge(edgeTypes[i * w + j]); };

    for (int i = 4; i < height - 4; ++i)
        for (int j = 4; j < width - 4; ++j)
        {
            std::uint8_t& type = edgeTypes[i * w + j];
            if (!isEdge(type))
                continue;
            bool ring[8];
            int n = 0;
            for (int k = 0; k < 8; ++k)
            {
                ring[k] = edgeAt(i + ringRow[k], j + ringColumn[k]);
                n += ring[k] ? 1 : 0;
            }
            // Resumes the scan at the column after (row, column - 1).
            const auto stepBack = [&](int row, int column) {
                // This changes the loop counters themselves, so it must be the last action for a
                // pixel.
                i = std::max(row, 4);
                j = std::max(column - 1, 4);
            };

            if (n == 0)
            {
                type = notEdge;
            }
            else if (n == 1)
            {
                // Added points carry the rising types 4, 5 and 6, and 6 stops here, so a line end
                // grows by at most three points in a row.
                if (type >= 6)
                    continue;
                const int from = (int) (std::find(ring, ring + 8, true) - ring);
                // The neighbours weighted by their distance round the ring from
                // the edge neighbour, in reading order (centre 0).
                int weighted[3][3] = {};
                for (int k = 0; k < 8; ++k)
                {
                    // Takes the shorter way round: from cell 0, cell 5 is 3 steps away and gets
                    // weight 3. The edge neighbour and the cells beside it weigh 0 and cannot be
                    // chosen, so the line grows onwards instead of doubling back.
                    const int steps = std::min((k - from + 8) % 8, (from - k + 8) % 8);
                    weighted[ringRow[k] + 1][ringColumn[k] + 1] =
                        response[(i + ringRow[k]) * w + j + ringColumn[k]] * weightByDistance[steps];
                }
                int best = 0, bestRow = 0, bestColumn = 0;
                for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b)
                        if (weighted[a][b] > best)
                        {
                            best = weighted[a][b];
                            bestRow = a;
                            bestColumn = b;
                        }
                if (best > 0)
                {
                    const int row = i + bestRow - 1, column = j + bestColumn - 1;
                    edgeTypes[row * w + column] = type < 4 ? 4 : (std::uint8_t) (type + 1);
                    // The sum is below 3 for the row above and the cell to the left, which the
                    // scan has already passed; going back lets the new point grow further.
                    if (2 * bestRow + bestColumn < 3)
                        stepBack(row, column);
                }
            }
            else if (n == 2)
            {
                const bool tl = ring[0], t = ring[1], tr = ring[2], r = ring[3];
                const bool br = ring[4], b = ring[5], bl = ring[6], l = ring[7];
                if (tl + tr + bl + br == 2 && ((tl || br) && (tr || bl)))
                {
                    // Two corners side by side: the point moves to the middle
                    // of them when that is nearly as strong and nothing lies
                    // beyond the pair.
                    int dx = 0, dy = 0;
                    // The test above rules out opposite corners, which form a straight diagonal.
                    // With tl and tr set the point moves up, with tl and bl left; without tl, br
                    // is set and the move is right or down.
                    if (tl)
                        (tr ? dy : dx) = -1;
                    else
                        (tr ? dx : dy) = 1;
                    const int centre = response[i * w + j];
                    const int middle = response[(i + dy) * w + j + dx];
                    const bool strong =
                        centre > 0 ? (float) middle / (float) centre > 0.7 : middle > 0;
                    const bool clearBeyond =
                        dx == 0 ? !edgeAt(i + 2 * dy, j - 1) && !edgeAt(i + 2 * dy, j) && !edgeAt(i + 2 * dy, j + 1)
                                : !edgeAt(i - 1, j + 2 * dx) && !edgeAt(i, j + 2 * dx) && !edgeAt(i + 1, j + 2 * dx);
                    if (strong && clearBeyond)
                    {
                        type = notEdge;
                        edgeTypes[(i + dy) * w + j + dx] = 3;
                    }
                }
                else if (t + r + b + l == 2 && ((l || r) && (t || b)))
                {
                    // A right-angle kink whose arms carry on diagonally.
                    const bool kink = (t && (edgeAt(i - 2, j - 1) || edgeAt(i - 2, j + 1))) ||
                                      (l && (edgeAt(i - 1, j - 2) || edgeAt(i + 1, j - 2))) ||
                                      (r && (edgeAt(i - 1, j + 2) || edgeAt(i + 1, j + 2))) ||
                                      (b && (edgeAt(i + 2, j - 1) || edgeAt(i + 2, j + 1)));
                    // The two side neighbours touch each other diagonally, so the line stays
                    // joined without this pixel. The scan goes back because earlier points have
                    // now lost a neighbour.
                    if (kink)
                    {
                        type = notEdge;
                        stepBack(i - 1, j - 1);
                    }
                }
            }
            else
            {
                const int t = ring[1], r = ring[3], b = ring[5], l = ring[7];
                if (t + r + b + l > 1)
                {
                    const int topLeft = ring[0] | t, topRight = ring[2] | r;
                    const int bottomRight = ring[4] | b, bottomLeft = ring[6] | l;
                    const int links = (t & topRight) + (r & bottomRight) + (b & bottomLeft) + (l & topLeft);
                    // Counts the separate groups of edge cells round the ring, and fewer than two
                    // means the point joins nothing. With top, top right and right set, two terms
                    // less one link give 1 and the point goes; with top, top right and bottom set,
                    // 3 - 1 = 2 and it stays.
                    if (topLeft + topRight + bottomRight + bottomLeft - links < 2)
                    {
                        type = notEdge;
                        stepBack(i - 1, j - 1);
                    }
                }
            }
        }
}

void susanDrawEdges(std::uint8_t* image, const std::uint8_t* edgeTypes, int width, int height, int drawMode)
{
    if (width <= 0 || height <= 0)
        return;
    const std::size_t count = (std::size_t) width * (std::size_t) height;
    // All surrounds are painted before any point turns black; in a single pass the surround of a
    // later point would wipe out its earlier neighbours.
    if (drawMode == 0)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (isEdge(edgeTypes[(std::size_t) y * width + x]))
                    for (int v = std::max(y - 1, 0); v <= std::min(y + 1, height - 1); ++v)
                        for (int u = std::max(x - 1, 0); u <= std::min(x + 1, width - 1); ++u)
                            image[(std::size_t) v * width + u] = 255;
    for (std::size_t k = 0; k < count; ++k)
        if (isEdge(edgeTypes[k]))
            image[k] = 0;
}

// Leaves edge points at 0 and all other pixels at 255; an empty image is left as it is.
void SxImageAlphaByte::detectSusanEdges()
{
    runSusan(*this, false);
}

void detectSusanEdgesLarge(SxImageAlphaByte& image)
{
    runSusan(image, true);
}
