#pragma once
// Float rasters the generator paints into, and their conversion to framework
// images and PNG bytes. Channels are straight (not premultiplied), 0..1.
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace velumbra::resgen
{

// One float channel.
struct GenPlane
{
    int width = 0;
    int height = 0;
    std::vector<float> values;

    GenPlane() = default;
    GenPlane(int w, int h, float fill = 0.0f) : width(w), height(h), values(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

    float& at(int x, int y) { return values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    float at(int x, int y) const { return values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    float wrapped(int x, int y) const;
    // Bilinear sample at pixel-centre coordinates; outside samples read 0.
    float sample(float x, float y) const;
};

// Four float channels: alpha, red, green, blue.
struct GenRaster
{
    GenPlane a, r, g, b;

    GenRaster() = default;
    GenRaster(int w, int h) : a(w, h), r(w, h), g(w, h), b(w, h) {}

    int width() const { return a.width; }
    int height() const { return a.height; }
    void fill(float alpha, float red, float green, float blue);
    // Composites a straight-alpha colour over the pixel.
    void blendOver(int x, int y, float alpha, float red, float green, float blue);
};

juce::Image toImage(const GenRaster& raster);
juce::Image greyToImage(const GenPlane& plane);
GenRaster fromImage(const juce::Image& image);
juce::MemoryBlock encodePng(const juce::Image& image);

// Area-average reduction by an integer factor (the sizes must divide).
juce::Image reduceByFactor(const juce::Image& image, int factor);

} // namespace velumbra::resgen
