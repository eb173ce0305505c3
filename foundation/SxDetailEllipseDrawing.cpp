// Rendering a detail ellipse into masks and drawing its outline and handles.
#include "foundation/SxDetailEllipse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxSystemRandom.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr double twoPi = 6.283185307179586;

// Alpha is the first of the four values.
const SxRgbaPixel opaqueWhite{255, 255, 255, 255};
const SxRgbaPixel opaqueBlack{255, 0, 0, 0};
const SxRgbaPixel transparent{0, 0, 0, 0};

// Limits a computed level to 0..255 before it is narrowed to a byte, where 256 would wrap to 0 and
// -1 to 255.
int clampByte(int v)
{
    return std::min(std::max(v, 0), 255);
}
} // namespace

namespace
{
// The fall-off of the ellipse over the rows top..bottom and columns
// left..right, each row dithered by the floats fillDither writes.
template <class FillDither>
void renderFalloff(const SxDetailEllipse& ellipse, SxImageAlphaByte& mask, bool invert, int left, int top,
                   int right, int bottom, FillDither&& fillDither)
{
    // One buffer serves each row in turn. Both column ends are inclusive, hence the + 1, and
    // callers must not pass a right end below left - 1, or the size would wrap to a huge value.
    std::vector<float> dither(static_cast<size_t>(right - left + 1));
    for (int y = top; y <= bottom; ++y)
    {
        // A whole row of dither is drawn before its pixels are computed, so random values are
        // consumed row by row from left to right.
        fillDither(dither.data(), dither.size());
        std::uint8_t* row = mask.getRowPointer(y);
        for (int x = left; x <= right; ++x)
        {
            float s = ellipse.getFalloff(static_cast<float>(x), static_cast<float>(y));
            if (invert)
                s = 1.0f - s;
            const float r = dither[static_cast<size_t>(x - left)];
            // The dither adds from -1.5 to just under 1.5 levels, which breaks up visible bands in
            // the soft edge. With s = 0.5 and r = 0.9 the sum is 1.2 + 127.5 = 128.7, stored as
            // 128. At s = 1 the same r gives 256, which the clamp brings back to 255.
            row[x] = static_cast<std::uint8_t>(clampByte(static_cast<int>((r - 0.5f) * 3.0f + s * 255.0f)));
        }
    }
}

void fillFromGenerator(juce::Random& random, float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        values[i] = random.nextFloat();
}
} // namespace

void SxDetailEllipse::renderMask(SxImageAlphaByte& mask, bool invert, bool boxOnly)
{
    // Has to come first: getBounds and getFalloff both read the cached transform.
    updateTransform();
    const int width = mask.getWidth();
    const int height = mask.getHeight();
    if (width <= 0 || height <= 0)
        return;

    int left = 0, top = 0, right = width - 1, bottom = height - 1;
    if (boxOnly)
    {
        SxFloatRect box = getBounds();
        // A box wholly to the left of the mask collapses onto column 0 here, so that column is
        // still written.
        box.clipTo(SxFloatRect::ofImage(width, height));
        left = static_cast<int>(box.left);
        top = static_cast<int>(box.top);
        right = static_cast<int>(box.right);
        bottom = static_cast<int>(box.bottom);
    }
    // A very narrow ellipse can end up with no columns: edges at 10.2 and 10.8 both truncate to
    // 10, and getBounds then takes one off the right. An inverted row range needs no test, as the
    // row loop simply does not run.
    if (right < left)
        return;
    renderFalloff(*this, mask, invert, left, top, right, bottom,
                  [](float* values, size_t count) { SxSystemRandom::fillFloats(values, count); });
}

void SxDetailEllipse::renderMask(SxImageAlphaByte& mask, bool invert, bool boxOnly, juce::Random& random)
{
    updateTransform();
    const int width = mask.getWidth();
    const int height = mask.getHeight();
    if (width <= 0 || height <= 0)
        return;
    // The whole mask goes through renderMaskRows, so its bytes equal those of one call over rows 0
    // to height with the same generator state.
    if (!boxOnly)
    {
        renderMaskRows(mask, invert, 0, height, random);
        return;
    }
    SxFloatRect box = getBounds();
    box.clipTo(SxFloatRect::ofImage(width, height));
    if (box.right < box.left || box.bottom < box.top)
        return;
    renderFalloff(*this, mask, invert, static_cast<int>(box.left), static_cast<int>(box.top),
                  static_cast<int>(box.right), static_cast<int>(box.bottom),
                  [&random](float* values, size_t count) { fillFromGenerator(random, values, count); });
}

void SxDetailEllipse::renderMaskRows(SxImageAlphaByte& mask, bool invert, int firstRow, int endRow,
                                     juce::Random& random) const
{
    // Turns the exclusive endRow into an inclusive bottom and cuts the range to the mask: rows -5
    // to 10 of an 8-row mask become 0..7. Threads that share an ellipse each need their own
    // generator, since drawing from one changes its state.
    const int top = std::max(firstRow, 0), bottom = std::min(endRow, mask.getHeight()) - 1;
    if (mask.getWidth() <= 0 || bottom < top)
        return;
    renderFalloff(*this, mask, invert, 0, top, mask.getWidth() - 1, bottom,
                  [&random](float* values, size_t count) { fillFromGenerator(random, values, count); });
}

void SxDetailEllipse::drawOutline(SxImageAlphaByte& image, bool erase)
{
    updateTransform();
    // Larger ellipses get smaller angle steps: radii (300, 400) give 30 / 500 = 0.06 radians, so a
    // chord is at most about 24 pixels long. The cap of 0.5 keeps small ellipses at 13 segments or
    // more.
    const double step = std::min(30.0 / std::sqrt(static_cast<double>(radii.x) * radii.x
                                                  + static_cast<double>(radii.y) * radii.y),
                                 0.5);
    const std::uint8_t value = erase ? 0 : 255;
    // Starting one step before the full turn makes the first segment end at angle 0, which closes
    // the curve although the loop stops short of twoPi.
    SxStrokePoint previous = getPointAtAngle(twoPi - step);
    for (double a = 0.0; a < twoPi; a += step)
    {
        const SxStrokePoint next = getPointAtAngle(a);
        image.drawLine(previous, next, value);
        previous = next;
    }
}

void SxDetailEllipse::drawOutlineRgba(SxImageRgbaBytes& image, bool erase)
{
    updateTransform();
    // A finer step than in drawOutline, with no cap: radii (300, 400) give 0.01 radians, or chords
    // of about 4 pixels at most.
    double step = 5.0 / std::sqrt(static_cast<double>(radii.x) * radii.x + static_cast<double>(radii.y) * radii.y);
    // A step of 0, which infinite radii would give, would leave the loop running forever. The
    // negated comparison also rejects NaN.
    if (!(step > 0.0))
        return;
    const SxRgbaPixel value = erase ? transparent : opaqueWhite;
    SxStrokePoint previous = getPointAtAngle(twoPi - step);
    for (double a = 0.0; a < twoPi; a += step)
    {
        const SxStrokePoint next = getPointAtAngle(a);
        image.drawLine(previous, next, value);
        previous = next;
    }
}

void SxDetailEllipse::drawHandles(SxImageRgbaBytes& image, bool erase, int handleRadius, int crossSize,
                                  bool drawCentre)
{
    updateTransform();
    const SxRgbaPixel value = erase ? transparent : opaqueWhite;
    const float c = static_cast<float>(crossSize);
    if (crossSize > 0)
    {
        // The cross stays parallel to the image axes, whatever the orientation.
        image.drawLine(SxStrokePoint(center.x, center.y - c), SxStrokePoint(center.x, center.y + c), value);
        image.drawLine(SxStrokePoint(center.x - c, center.y), SxStrokePoint(center.x + c, center.y), value);
    }
    const float r = static_cast<float>(handleRadius);
    if (drawCentre)
    {
        // A white dot with a black ring.
        image.fillCircle(center, r + 1.0f, erase ? transparent : opaqueBlack);
        // Drawn after the larger black disc, so a ring one pixel wide stays visible. Erasing
        // covers the same two radii and so removes the ring as well.
        image.fillCircle(center, r, value);
    }
    for (int i = 0; i < 4; ++i)
        image.fillCircle(getHandlePoint(i), r, value);
}

void SxDetailEllipse::renderColour(SxImageRgbaBytes& image, std::uint32_t colour, bool invert)
{
    updateTransform();
    const SxRgbaPixel paint = SxRgbaPixel::fromWord(colour);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Uses the feather at double precision, unlike the masks, and adds no dither.
            float s = getFalloff(static_cast<float>(x), static_cast<float>(y), true);
            if (invert)
                s = 1.0f - s;
            SxRgbaPixel pixel = paint;
            // Only the alpha follows the fall-off; the colour channels stay as given. A paint
            // alpha of 200 at s = 0.5 becomes 100.
            pixel.alpha = static_cast<std::uint8_t>(clampByte(static_cast<int>(paint.alpha * s)));
            SxRgbaPixel target = image.getPixel(x, y);
            blendPixelOver(target, pixel);
            image.setPixel(target, x, y);
        }
}
