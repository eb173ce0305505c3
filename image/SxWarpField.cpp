/*
 * Edits a field of per-pixel displacements with brush dabs, renders an image through it, and apart
 * from that makes random grids and scattered pixels. A stroke becomes one brush and a run of dabs,
 * and applyDab adds a step to the cells under each, so later dabs build on what earlier ones left.
 * warpFrom only reads the field: it samples the source at pixel plus displacement, so a cell
 * pointing left makes content appear to move right. The grid and scatter functions leave the field
 * alone and reseed a shared generator before drawing from it.
 */
#include "image/SxWarpField.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/SxWorkerPool.h"
#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMath.h"
#include "image/SxRandomNumbers.h"

// The size of cells comes from the clamped members, not from w and h, so width and height must
// stay declared before cells.
SxWarpField::SxWarpField(int w, int h)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      cells((std::size_t) width * (std::size_t) height, Float2{0.0f, 0.0f})
{
}

void SxWarpField::applyStrokes(const std::vector<SxWarpStroke>& strokes, int extra)
{
    for (const SxWarpStroke& stroke : strokes)
        applyStroke(stroke, extra);
}

void SxWarpField::applyStroke(const SxWarpStroke& stroke, int)
{
    if (stroke.points.empty())
        return;
    // An opacity above 1 would wrap the dab's bytes into a ring.
    const float opacity = std::clamp(std::isnan(stroke.opacity) ? 0.0f : stroke.opacity, 0.0f, 1.0f);
    // The NaN test above is needed because std::clamp hands a NaN back unchanged.
    SxBrush brush(sxTruncCoordinate(stroke.size), 1.0f, opacity);
    brush.buildDab();
    if (stroke.points.size() == 1)
    {
        // The point serves as its own previous, so a push here moves nothing, while the other
        // modes still act.
        applyDab(stroke.points[0], stroke.points[0], 1.0f, brush, stroke.mode);
        return;
    }
    const int dabWidth = brush.getScaledDab(1.0f, 1.0f)->getWidth();
    SxStrokePointList points = stroke.points;
    // The spacing keeps its fraction: a dab 12 pixels wide gives 2.4 pixels between dabs.
    const SxStrokePointList dabs = resamplePointList(points, (float) (dabWidth / 5.0));
    for (std::size_t i = 0; i < dabs.size(); ++i)
        applyDab(dabs[i], dabs[i == 0 ? 0 : i - 1], 1.0f, brush, stroke.mode);
}

void SxWarpField::applyDab(const SxStrokePoint& point, const SxStrokePoint& previous, float strength,
                           SxBrush& brush, int mode)
{
    float u;
    // For restore, expand and contract u is a scale factor, and the step uses u - 1; for push and
    // twirl it is a plain multiplier. An unknown mode leaves before any cell is touched.
    switch (mode)
    {
    case warpRestore: u = 1.0f - 0.5f * strength; break;
    case warpPush: u = 0.5f * strength; break;
    case warpExpand: u = 1.0f - 0.1f * strength; break;
    case warpContract: u = 1.0f + 0.1f * strength; break;
    case warpTwirl:
    case warpTwirlBack: u = strength; break;
    default: return;
    }
    const SxImageAlphaByte* dab = brush.getScaledDab(1.0f, 1.0f);
    const int dabWidth = dab->getWidth(), dabHeight = dab->getHeight();
    const float hw = (float) dabWidth * 0.5f, hh = (float) dabHeight * 0.5f;
    const float px = point.x, py = point.y;
    const int x0 = sxTruncCoordinate(px - hw), y0 = sxTruncCoordinate(py - hh);
    const int firstColumn = std::max(x0, 0);
    // The last column is inclusive and held to both the dab and the field, since neither dabRow
    // nor cell() is checked. With a dab 5 wide at px = 10, x0 is 7 and px + hw truncates to 12,
    // but the dab ends at column 11.
    const int lastColumn = std::min({sxTruncCoordinate(px + hw), x0 + dabWidth - 1, width - 1});
    const int firstRow = std::max(y0, 0);
    const int lastRow = std::min({sxTruncCoordinate(py + hh), y0 + dabHeight - 1, height - 1});
    const float mx = (px - previous.x) * u, my = (py - previous.y) * u;
    // The two twirl modes differ only in this sign.
    const float turn = mode == warpTwirl ? -0.1f * u : 0.1f * u;

    const auto moveRows = [&](int bandFirst, int bandEnd) {
        for (int i = bandFirst; i < bandEnd; ++i)
        {
            const std::uint8_t* dabRow = dab->getRowPointer(i - y0);
            for (int k = firstColumn; k <= lastColumn; ++k)
            {
                const int c = dabRow[k - x0];
                if (c == 0)
                    continue;
                const float w = (float) c / 255.0f;
                Float2& d = cell(k, i);
                // The step from the cell to the mode's target, taken by w.
                float dx, dy;
                switch (mode)
                {
                case warpRestore:
                    // At strength 1, u is 0.5, so a full dab value halves the displacement;
                    // repeated dabs bring it ever closer to zero.
                    dx = d.x * (u - 1.0f);
                    dy = d.y * (u - 1.0f);
                    break;
                case warpPush:
                    // Negative because cells point back to the source: a move of 10 to the right
                    // at strength 1 takes 5 off d.x, and the pixel then shows what lay 5 further
                    // left.
                    dx = -mx;
                    dy = -my;
                    break;
                case warpExpand:
                case warpContract:
                    // Expand at strength 1 has u - 1 = -0.1, so a cell 10 right of the centre gets
                    // -1 and reads nearer the centre, which enlarges the content.
                    dx = ((float) k - px) * (u - 1.0f);
                    dy = ((float) i - py) * (u - 1.0f);
                    break;
                default:
                {
                    // Dividing by the half sizes makes r equal 1 at the middle of each dab edge,
                    // also when the dab is not square.
                    const float across = ((float) k - px) / hw, down = ((float) i - py) / hh;
                    const float r = std::sqrt(across * across + down * down);
                    // The angle is measured from the down axis, hence sin for x and cos for y
                    // below. The turn grows outward: with turn 0.1 it is 0.1 radians at the centre
                    // and 0.4 at r = 1.
                    const float a = std::atan2(across, down) + turn * (r + 1.0f) * (r + 1.0f);
                    dx = px + std::sin(a) * r * hw - (float) k;
                    dy = py + std::cos(a) * r * hh - (float) i;
                    break;
                }
                }
                d.x += dx * w;
                d.y += dy * w;
            }
        }
    };
    // Each cell moves by its own value only, so rows may run side by side;
    // only the twirl's trigonometry is worth the hand-over.
    if (mode == warpTwirl || mode == warpTwirlBack)
        sxParallelRows(firstRow, lastRow + 1, moveRows);
    else
        moveRows(firstRow, lastRow + 1);
}

void SxImageRgbaBytes::warpFrom(const SxImageRgbaBytes& source, const SxWarpField& field, float amount,
                                const SxFloatRect* rect)
{
    // Only the area common to the destination, source and field is drawn, so the unchecked
    // field.cell() stays in range.
    const int w = std::min({width, source.getWidth(), field.getWidth()});
    const int h = std::min({height, source.getHeight(), field.getHeight()});
    if (w <= 0 || h <= 0 || data == nullptr || source.getData() == nullptr)
        return;
    // Reading from the image being written needs a copy first.
    std::unique_ptr<SxImageRgbaBytes> copy;
    if (&source == this)
        copy = std::make_unique<SxImageRgbaBytes>(source);
    const SxImageRgbaBytes& from = copy != nullptr ? *copy : source;

    SxFloatRect area = rect != nullptr ? *rect : sxEmptyFloatRect;
    area.clipTo(SxFloatRect::ofImage(w, h));
    const int left = std::max(sxTruncCoordinate(area.left), 0);
    const int top = std::max(sxTruncCoordinate(area.top), 0);
    // Right and bottom are inclusive, so an area reaching to w still ends at column w - 1.
    const int right = std::min(sxTruncCoordinate(std::floor(area.right)), w - 1);
    const int bottom = std::min(sxTruncCoordinate(std::floor(area.bottom)), h - 1);
    const float sourceWidth = (float) from.getWidth(), sourceHeight = (float) from.getHeight();
    sxParallelPixelRows(top, bottom + 1, w, [&](int firstRow, int endRow) {
        for (int i = firstRow; i < endRow; ++i)
            for (int j = left; j <= right; ++j)
            {
                const Float2& d = field.cell(j, i);
                const float gx = (float) j + d.x * amount, gy = (float) i + d.y * amount;
                // A position outside the source falls back to the pixel's own unwarped colour
                // instead of repeating the edge. A NaN position fails these comparisons and takes
                // the same path.
                const bool inside = gx >= 0.0f && gx < sourceWidth && gy >= 0.0f && gy < sourceHeight;
                setPixel(inside ? from.samplePixel(gx, gy, 1) : from.getPixel(j, i), j, i);
            }
    });
}

SxStrokePointList makeJitteredGrid(int width, int height, int spacing, int seed)
{
    SxStrokePointList points;
    if (spacing < 1)
        return points;
    seedSharedRandom(seed);
    const float step = (float) spacing;
    // The extra 2 carries the grid past the far edge: width 100 at spacing 30 gives trunc(5.33) =
    // 5 columns, centred on 0, 30, 60, 90 and 120.
    const int columns = sxTruncCoordinate((float) width / step + 2.0f);
    const int rows = sxTruncCoordinate((float) height / step + 2.0f);
    // Negative sizes can end up here, and must not reach the unsigned casts in reserve.
    if (columns <= 0 || rows <= 0)
        return points;
    points.reserve((std::size_t) columns * (std::size_t) rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            // x is drawn before y for each point; swapping the draws would change the grid a seed
            // gives. Points of the first row or column can be negative.
            const float x = nextSharedRandomFloat() * step - step * 0.5f + (float) c * step;
            const float y = nextSharedRandomFloat() * step - step * 0.5f + (float) r * step;
            points.emplace_back((float) sxTruncCoordinate(x), (float) sxTruncCoordinate(y), 1.0f, 0.0f, 0.0f, 0.0f);
        }
    return points;
}

namespace
{
// Writes each source pixel, row by row, to a random place within the
// radius-wide square around it, when that lies inside the destination.
// Source and destination rows may be the same memory.
template <typename Pixel>
void scatterSquare(const Pixel* source, int sourceWidth, int sourceHeight, Pixel* destination,
                   int destinationWidth, int destinationHeight, float radius, int seed)
{
    seedSharedRandom(seed);
    const float half = radius * 0.5f;
    for (int y = 0; y < sourceHeight; ++y)
        for (int x = 0; x < sourceWidth; ++x)
        {
            // Both draws happen for every pixel, even one that is then dropped, so the numbers
            // later pixels get do not depend on the destination's size.
            const float a = nextSharedRandomFloat();
            const float b = nextSharedRandomFloat();
            // With radius 4, x = 10 and a = 0.75, tx is 3 + 10 - 2 = 11. Where several pixels land
            // on one place, the last written stays.
            const float tx = a * radius + (float) x - half;
            const float ty = b * radius + (float) y - half;
            // Truncation toward zero: anything above -1 lands on column 0.
            if (tx > -1.0f && tx < (float) destinationWidth && ty > -1.0f && ty < (float) destinationHeight)
                destination[(std::size_t) (int) ty * (std::size_t) destinationWidth + (std::size_t) (int) tx] =
                    source[(std::size_t) y * (std::size_t) sourceWidth + (std::size_t) x];
        }
}
} // namespace

void scatterPixelsRgba(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius, int seed)
{
    if (source.getData() == nullptr || destination.getData() == nullptr)
        return;
    // Copying first matters because the scatter does not reach every place; those it misses keep
    // the copied value.
    destination.copyPixelsFrom(&source);
    scatterSquare(source.getData(), source.getWidth(), source.getHeight(), destination.getData(),
                  destination.getWidth(), destination.getHeight(), radius, seed);
}

void scatterPixelsAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius, int seed)
{
    if (source.getData() == nullptr || destination.getData() == nullptr)
        return;
    destination.copyPixelsFrom(&source);
    // The pixel type follows from getData(), so this moves single bytes where the RGBA version
    // moves whole pixels.
    scatterSquare(source.getData(), source.getWidth(), source.getHeight(), destination.getData(),
                  destination.getWidth(), destination.getHeight(), radius, seed);
}
