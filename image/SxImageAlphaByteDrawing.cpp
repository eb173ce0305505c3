// Vector drawing into an alpha image: lines of a given thickness.
#include "image/SxImageAlphaByte.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <juce_graphics/juce_graphics.h>

namespace
{
// NaN becomes 0, and other values are held to plus or minus 1e9 before the cast, which cuts toward
// zero: -2.7 gives -2. The limit also keeps drawThickLine within 64 bits, since dx and dy reach at
// most 2e9 and the sum of their squares 8e18.
int truncated(float v)
{
    if (!(v == v))
        return 0;
    return static_cast<int>(std::max(-1.0e9f, std::min(1.0e9f, v)));
}
} // namespace

void SxImageAlphaByte::drawThickLine(const SxStrokePoint& a, const SxStrokePoint& b, std::uint8_t value,
                                     float thickness) noexcept
{
    if (thickness == 1.0f)
    {
        drawLine(a, b, value);
        return;
    }
    if (data == nullptr || width <= 0 || height <= 0)
        return;

    // Error-term rasteriser for lines of a given width: every visited pixel
    // whose distance from the line is within the half width is set.
    long long x0 = truncated(a.x), y0 = truncated(a.y);
    const long long x1 = truncated(b.x), y1 = truncated(b.y);
    const long long dx = std::llabs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const long long dy = std::llabs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    long long err = dx - dy;
    // A zero-length line takes 1 here so that visit can divide by it.
    const float ed = dx + dy == 0 ? 1.0f : std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const float wd = (thickness + 1.0f) / 2.0f;
    const float reach = ed * wd;

    // distance is the offset from the line scaled by ed. The value is written whole, without
    // blending, when distance / ed is below wd: thickness 3 gives wd 2, so 1.5 yields 127 and is
    // set, while 2 yields 255 and is not.
    const auto visit = [&](long long x, long long y, long long distance) {
        const float coverage = std::max(0.0f, (static_cast<float>(distance) / ed - wd + 1.0f) * 255.0f);
        if (static_cast<int>(std::min(coverage, 256.0f)) < 255 && x >= 0 && x < width && y >= 0 && y < height)
            data[x + y * static_cast<long long>(width)] = value;
    };

    for (;;)
    {
        visit(x0, y0, std::llabs(err - dx + dy));
        // Both step tests need the error and column from the start of the pass, because the x step
        // changes err and x0 before the y step is decided.
        const long long oldErr = err;
        const long long oldX = x0;
        bool stop = false;
        if (2 * oldErr >= -dx)
        {
            long long e2 = oldErr + dy;
            // Each further row adds dx to the error until it gets to reach. The y1 test also ends
            // the walk for a zero-length line, where e2 would not grow.
            for (long long y2 = y0; static_cast<float>(e2) < reach && !(y2 == y1 && dy >= dx); e2 += dx)
            {
                y2 += sy;
                visit(x0, y2, std::llabs(e2));
            }
            if (x0 == x1)
                stop = true;
            else
            {
                err -= dy;
                x0 += sx;
            }
        }
        if (stop)
            break;
        if (2 * oldErr <= dy)
        {
            long long e2 = dx - oldErr;
            for (long long x2 = oldX; static_cast<float>(e2) < reach && !(x2 == x1 && dx >= dy); e2 += dy)
            {
                x2 += sx;
                visit(x2, y0, std::llabs(e2));
            }
            if (y0 == y1)
                break;
            err += dx;
            y0 += sy;
        }
    }
}

void SxImageAlphaByte::drawRectWithGraphics(const SxFloatRect& rect, std::uint8_t fillValue, std::uint8_t outlineValue,
                                            float cornerSize, float lineThickness)
{
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    juce::Image image = toImage();
    {
        // The inner block destroys the Graphics before the pixels are read back.
        juce::Graphics g(image);
        g.setOpacity(1.0f);
        const juce::Colour fill(fillValue, fillValue, fillValue);
        const juce::Colour outline(outlineValue, outlineValue, outlineValue);
        // The inclusive rectangle covers right - left + 1 pixels.
        const float w = rect.right - rect.left + 1.0f;
        const float h = rect.bottom - rect.top + 1.0f;
        if (cornerSize > 0.0f)
        {
            // The rounded outline is stroked centred on its path, hence the inset by half the
            // thickness: left 10, right 19 and thickness 2 give a path from 11 to 19 and a stroke
            // from 10 to 20.
            const juce::Rectangle<float> area(rect.left + lineThickness / 2, rect.top + lineThickness / 2,
                                              w - lineThickness, h - lineThickness);
            g.setColour(fill);
            g.fillRoundedRectangle(area, cornerSize);
            g.setColour(outline);
            g.drawRoundedRectangle(area, cornerSize, lineThickness);
        }
        else
        {
            const juce::Rectangle<float> area(rect.left, rect.top, w, h);
            g.setColour(fill);
            g.fillRect(area);
            g.setColour(outline);
            g.drawRect(area, lineThickness);
        }
    }
    // Fill and outline are greys, so red alone carries the mask value.
    for (int y = 0; y < height; ++y)
    {
        std::uint8_t* row = getRowPointer(y);
        for (int x = 0; x < width; ++x)
            row[x] = image.getPixelAt(x, y).getRed();
    }
}
