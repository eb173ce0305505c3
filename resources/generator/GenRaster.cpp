/*
 * Holds the pixel work on float planes and the conversions between them and JUCE images. Colour is
 * kept unpremultiplied beside its alpha, so blending and shrinking weight it by alpha and divide
 * the weight out again. Values become bytes only in toImage and greyToImage, through a shared
 * clamp and rounding.
 */
#include "resources/generator/GenRaster.h"

#include <cmath>

namespace velumbra::resgen
{

float GenPlane::wrapped(int x, int y) const
{
    x %= width;
    y %= height;
    // The remainder of a negative number is negative or zero in C++: with width 8, x = -1 stays -1
    // and becomes 7 here. Both sizes must be above zero.
    if (x < 0) x += width;
    if (y < 0) y += height;
    return at(x, y);
}

float GenPlane::sample(float x, float y) const
{
    // Whole coordinates hit a pixel exactly, so callers that count from pixel edges subtract 0.5
    // first. floor, unlike a plain cast, keeps the weights in [0, 1) for negative positions.
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    auto get = [this](int px, int py) {
        // Outside reads as 0, so samples fade out across the plane's border instead of repeating
        // its last pixel.
        return (px < 0 || py < 0 || px >= width || py >= height) ? 0.0f : at(px, py);
    };
    const float top = get(x0, y0) * (1.0f - tx) + get(x0 + 1, y0) * tx;
    const float bottom = get(x0, y0 + 1) * (1.0f - tx) + get(x0 + 1, y0 + 1) * tx;
    return top * (1.0f - ty) + bottom * ty;
}

// Alpha comes first here, while juce::Colour takes it last.
void GenRaster::fill(float alpha, float red, float green, float blue)
{
    std::fill(a.values.begin(), a.values.end(), alpha);
    std::fill(r.values.begin(), r.values.end(), red);
    std::fill(g.values.begin(), g.values.end(), green);
    std::fill(b.values.begin(), b.values.end(), blue);
}

void GenRaster::blendOver(int x, int y, float alpha, float red, float green, float blue)
{
    if (x < 0 || y < 0 || x >= width() || y >= height() || alpha <= 0.0f)
        return;
    const float da = a.at(x, y);
    const float outA = alpha + da * (1.0f - alpha);
    if (outA <= 0.0f)
        return;
    // Weight of what still shows from below. Red 1 at alpha 0.5 over red 0 at alpha 0.5 gives outA
    // = 0.75 and red 0.5 / 0.75 = 0.67. Over an empty pixel the weight is 0 and the new colour is
    // taken unchanged.
    const float wd = da * (1.0f - alpha);
    r.at(x, y) = (red * alpha + r.at(x, y) * wd) / outA;
    g.at(x, y) = (green * alpha + g.at(x, y) * wd) / outA;
    b.at(x, y) = (blue * alpha + b.at(x, y) * wd) / outA;
    a.at(x, y) = outA;
}

static juce::uint8 toByte(float v)
{
    // Clamping has to come before the cast, or 1.2 would become 306 and wrap round to 50.
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<juce::uint8>(std::lround(v * 255.0f));
}

juce::Image toImage(const GenRaster& raster)
{
    juce::Image image(juce::Image::ARGB, raster.width(), raster.height(), true);
    juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
    // JUCE stores ARGB pixels premultiplied, so the colour of a fully transparent pixel does not
    // survive a trip through toImage and fromImage.
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            data.setPixelColour(x, y, juce::Colour(toByte(raster.r.at(x, y)), toByte(raster.g.at(x, y)),
                                                   toByte(raster.b.at(x, y)), toByte(raster.a.at(x, y))));
    return image;
}

juce::Image greyToImage(const GenPlane& plane)
{
    // Needs no clearing because the loop writes every pixel.
    juce::Image image(juce::Image::RGB, plane.width, plane.height, false);
    juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x)
        {
            const auto v = toByte(plane.at(x, y));
            data.setPixelColour(x, y, juce::Colour(v, v, v));
        }
    return image;
}

GenRaster fromImage(const juce::Image& image)
{
    GenRaster raster(image.getWidth(), image.getHeight());
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = data.getPixelColour(x, y);
            raster.a.at(x, y) = c.getFloatAlpha();
            raster.r.at(x, y) = c.getFloatRed();
            raster.g.at(x, y) = c.getFloatGreen();
            raster.b.at(x, y) = c.getFloatBlue();
        }
    return raster;
}

juce::MemoryBlock encodePng(const juce::Image& image)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream stream(block, false);
    juce::PNGImageFormat png;
    png.writeImageToStream(image, stream);
    // Flushing trims the block to the bytes written; the stream may have grown it further, and the
    // block is returned while the stream still exists.
    stream.flush();
    return block;
}

juce::Image reduceByFactor(const juce::Image& image, int factor)
{
    const GenRaster src = fromImage(image);
    // Whole division drops leftover columns and rows: width 10 with factor 4 gives 2, and the last
    // two columns are not read. The factor must be at least 1.
    const int w = src.width() / factor, h = src.height() / factor;
    GenRaster dst(w, h);
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Alpha-weighted colour so transparent pixels do not darken the edges.
            float sa = 0, sr = 0, sg = 0, sb = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                {
                    const int sx = x * factor + i, sy = y * factor + j;
                    const float al = src.a.at(sx, sy);
                    sa += al;
                    sr += src.r.at(sx, sy) * al;
                    sg += src.g.at(sx, sy) * al;
                    sb += src.b.at(sx, sy) * al;
                }
            // Alpha is averaged over all pixels but colour only over the visible share. With
            // factor 2, one opaque red pixel among three clear ones gives alpha 0.25 and still
            // full red.
            dst.a.at(x, y) = sa / n;
            // A wholly transparent block has no colour to average, and dividing by its sum would
            // give NaN.
            if (sa > 0.0f)
            {
                dst.r.at(x, y) = sr / sa;
                dst.g.at(x, y) = sg / sa;
                dst.b.at(x, y) = sb / sa;
            }
        }
    return toImage(dst);
}

} // namespace velumbra::resgen
