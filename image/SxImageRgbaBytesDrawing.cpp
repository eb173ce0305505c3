// Simple vector drawing into an RGBA image: one-pixel lines and circles.
#include "image/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <juce_graphics/juce_graphics.h>

namespace
{
// NaN becomes 0 and large values are held at one billion either way, because converting a float
// that int cannot hold is undefined. Fractions are cut towards zero, so -0.5 becomes 0 and not -1.
int truncated(float v)
{
    if (!(v == v))
        return 0;
    return static_cast<int>(std::max(-1.0e9f, std::min(1.0e9f, v)));
}

// The stepping of the midpoint circle: calls visit(i, n) for every step,
// where i + 1 is the step along one axis and n the distance along the other.
template <typename Visit>
void stepCircle(float radius, Visit&& visit)
{
    // d decides when the curve moves inward and e carries the part of its change that depends on
    // n. Radius 5 starts with d -4, e -10, n 5 and visits the offsets (1, 5), (2, 5), (3, 4) and
    // (4, 3). A radius below 1 makes n 0 or less and visits nothing.
    int d = truncated(1.0f - radius);
    int e = truncated(-2.0f * radius);
    int n = truncated(radius);
    // n shrinks inside the loop while i grows, so the loop stops near the diagonal; callers mirror
    // the steps to get the rest of the circle.
    for (int i = 0; i < n; ++i)
    {
        // Remembered because d changes before e is raised, and both updates must follow the same
        // decision. The new d also needs the old e.
        const bool stepInward = d >= 0;
        if (stepInward)
            --n;
        visit(i, n);
        d = (d < 0 ? d : d + e + 2) + 2 * i + 3;
        if (stepInward)
            e += 2;
    }
}
} // namespace

void SxImageRgbaBytes::drawLine(const SxStrokePoint& a, const SxStrokePoint& b, SxRgbaPixel value) noexcept
{
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    // Held as long long because differences can reach two billion and are multiplied below, which
    // int could not hold.
    const long long x0 = truncated(a.x), y0 = truncated(a.y);
    const long long x1 = truncated(b.x), y1 = truncated(b.y);
    // A single point is handled here, since both differences are zero and the division by dx below
    // would fail.
    if (x0 == x1 && y0 == y1)
    {
        if (x0 >= 0 && x0 < width && y0 >= 0 && y0 < height)
            setPixel(value, static_cast<int>(x0), static_cast<int>(y0));
        return;
    }

    // Only the range walked is clipped. The slope still comes from the original end points, so a
    // line that starts far outside crosses the image at the right place without stepping through
    // the hidden part.
    const long long left = std::max(std::min(x0, x1), 0LL);
    const long long right = std::min(std::max(x0, x1), static_cast<long long>(width) - 1);
    const long long top = std::max(std::min(y0, y1), 0LL);
    const long long bottom = std::min(std::max(y0, y1), static_cast<long long>(height) - 1);
    const long long dx = x1 - x0;
    const long long dy = y1 - y0;
    // Walking the longer axis gives one pixel per row or column and leaves no gaps. It also
    // ensures that the divisor is not zero in either branch.
    if (std::llabs(dx) < std::llabs(dy))
    {
        for (long long y = top; y <= bottom; ++y)
        {
            // From (0, 0) to (2, 5), row 3 gives 3 * 2 / 5 = 1, so pixel (1, 3) is set.
            const long long x = x0 + (y - y0) * dx / dy;
            if (x >= left && x <= right)
                setPixel(value, static_cast<int>(x), static_cast<int>(y));
        }
    }
    else
    {
        for (long long x = left; x <= right; ++x)
        {
            const long long y = y0 + (x - x0) * dy / dx;
            if (y >= top && y <= bottom)
                setPixel(value, static_cast<int>(x), static_cast<int>(y));
        }
    }
}

void SxImageRgbaBytes::drawCircle(const SxStrokePoint& centre, float radius, SxRgbaPixel value) noexcept
{
    if (data == nullptr)
        return;
    const float cx = centre.x;
    const float cy = centre.y;
    // The centre is added before the cut to whole pixels, so its fraction affects the result.
    // Points outside are dropped one by one, which lets a circle hang over the edge.
    const auto plot = [&](float x, float y) {
        const int px = truncated(x);
        const int py = truncated(y);
        if (px >= 0 && px < width && py >= 0 && py < height)
            setPixel(value, px, py);
    };
    // stepCircle starts one step away from the axes, so the four outermost points are set here.
    // With radius 0 all four fall on the centre.
    plot(cx, cy + radius);
    plot(cx, cy - radius);
    plot(cx + radius, cy);
    plot(cx - radius, cy);
    // Each step covers one eighth of the circle; swapping a and b and changing their signs gives
    // the other seven.
    stepCircle(radius, [&](int i, int n) {
        const float a = static_cast<float>(i + 1);
        const float b = static_cast<float>(n);
        plot(cx + a, cy + b);
        plot(cx - a, cy + b);
        plot(cx + a, cy - b);
        plot(cx - a, cy - b);
        plot(cx + b, cy + a);
        plot(cx - b, cy + a);
        plot(cx + b, cy - a);
        plot(cx - b, cy - a);
    });
}

// Built from horizontal spans between mirrored points. drawLine does the clipping and returns at
// once when there are no pixels, so no check is needed here.
void SxImageRgbaBytes::fillCircle(const SxStrokePoint& centre, float radius, SxRgbaPixel value) noexcept
{
    const float cx = centre.x;
    const float cy = centre.y;
    const auto span = [&](float x0, float y0, float x1, float y1) {
        drawLine(SxStrokePoint(x0, y0), SxStrokePoint(x1, y1), value);
    };
    // The vertical line reaches the top and bottom tips and the next one fills the middle row; the
    // steps below supply neither in full.
    span(cx, cy - radius, cx, cy + radius);
    span(cx + radius, cy, cx - radius, cy);
    stepCircle(radius, [&](int i, int n) {
        const float a = static_cast<float>(i + 1);
        const float b = static_cast<float>(n);
        // A row may be drawn more than once with growing width: at radius 5, row 5 is first drawn
        // 1 pixel to each side of the centre, then 2.
        span(cx - a, cy + b, cx + a, cy + b);
        span(cx - a, cy - b, cx + a, cy - b);
        span(cx - b, cy + a, cx + b, cy + a);
        span(cx - b, cy - a, cx + b, cy - a);
    });
}

//==== Drawing through the framework and nine-piece frames ======================

void SxImageRgbaBytes::drawRectWithGraphics(const SxFloatRect& rect, SxRgbaPixel fillColour,
                                            SxRgbaPixel outlineColour, float cornerSize, float lineThickness)
{
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    // The framework draws into this image, and the result is copied back afterwards. The inner
    // block ends the Graphics object before its pixels are read.
    juce::Image image = toImage();
    {
        juce::Graphics g(image);
        g.setOpacity(1.0f);
        const auto colourOf = [](SxRgbaPixel p) { return juce::Colour(p.red, p.green, p.blue, p.alpha); };
        // The inclusive rectangle covers right - left + 1 pixels.
        const float w = rect.right - rect.left + 1.0f;
        const float h = rect.bottom - rect.top + 1.0f;
        if (cornerSize > 0.0f)
        {
            // A rounded outline is centred on its path, so the path moves inward by half the
            // thickness. With edges 0 to 9 and thickness 2 the path runs from 1 to 9, and the
            // stroke covers 0 to 10, the full ten pixels.
            const juce::Rectangle<float> area(rect.left + lineThickness / 2, rect.top + lineThickness / 2,
                                              w - lineThickness, h - lineThickness);
            g.setColour(colourOf(fillColour));
            g.fillRoundedRectangle(area, cornerSize);
            g.setColour(colourOf(outlineColour));
            g.drawRoundedRectangle(area, cornerSize, lineThickness);
        }
        else
        {
            // No inset here, because drawRect puts its lines inside the rectangle.
            const juce::Rectangle<float> area(rect.left, rect.top, w, h);
            g.setColour(colourOf(fillColour));
            g.fillRect(area);
            g.setColour(colourOf(outlineColour));
            g.drawRect(area, lineThickness);
        }
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The whole image is read back, not just the rectangle. getPixelAt returns a colour
            // that is not premultiplied, as these pixels need.
            const juce::Colour c = image.getPixelAt(x, y);
            setPixel(SxRgbaPixel{c.getAlpha(), c.getRed(), c.getGreen(), c.getBlue()}, x, y);
        }
}

// Pieces run row by row: 0 to 2 on top, 3 to 5 in the middle, 6 to 8 at the bottom. The pointers
// are only borrowed. Fewer than nine draw nothing, and extra ones are ignored.
void SxImageRgbaBytes::drawNineSlice(std::vector<SxImageRgbaBytes*> pieces, float scale, const SxFloatRect& frame)
{
    if (pieces.size() < 9)
        return;
    // A null piece counts as size 0, so its neighbours stretch into its place.
    const auto w = [&](int i) { return pieces[i] != nullptr ? static_cast<float>(pieces[i]->getWidth()) : 0.0f; };
    const auto h = [&](int i) { return pieces[i] != nullptr ? static_cast<float>(pieces[i]->getHeight()) : 0.0f; };
    const auto whole = [](float v) { return static_cast<float>(truncated(v)); };
    const auto draw = [&](int i, float left, float top, float right, float bottom) {
        const SxImageRgbaBytes* piece = pieces[i];
        if (piece == nullptr || piece->getWidth() <= 0 || piece->getHeight() <= 0)
            return;
        const SxFloatRect source = SxFloatRect::ofImage(piece->getWidth(), piece->getHeight());
        drawScaled(piece, source, SxFloatRect(whole(left), whole(top), whole(right), whole(bottom)), 1);
    };

    const float l = frame.left, t = frame.top, r = frame.right, b = frame.bottom;
    // Corners are sized by scale and the pieces between them stretch. In a frame from 0 to 100
    // with corners 10 wide and scale 2, piece 0 spans 0 to 20, piece 1 spans 20 to 80 and piece 2
    // spans 80 to 100. The whole top row takes its height from piece 0.
    draw(0, l, t, w(0) * scale + l, h(0) * scale + t);
    draw(1, w(0) * scale + l, t, r - w(2) * scale, h(0) * scale + t);
    draw(2, r - w(2) * scale, t, r, h(0) * scale + t);
    // The bottom row takes its height from piece 6, and pieces 3 and 5 end on that same line.
    draw(6, l, b - h(6) * scale, w(6) * scale + l, b);
    draw(7, w(6) * scale + l, b - h(6) * scale, r - w(8) * scale, b);
    draw(8, r - w(8) * scale, b - h(6) * scale, r, b);
    draw(3, l, h(0) * scale + t, w(3) * scale + l, b - h(6) * scale);
    draw(5, r - w(5) * scale, h(2) * scale + t, r, b - h(6) * scale);
    // The centre comes last, so it lies over the others if they overlap. Its edges follow the
    // pieces that touch it: 3, 1, 5 and 7.
    draw(4, w(3) * scale + l, h(1) * scale + t, r - w(5) * scale, b - h(7) * scale);
}
