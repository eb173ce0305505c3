/*
 * Keeps a list of owned lights with an ambient colour and renders a height plane as a grey byte
 * map. prepare turns the angles, colours and strengths into directions and factors, measures the
 * gain by lighting a test pixel through lightPixel, and derives the relief depth from the image
 * size. lightPixel and shadeHeightPlane read those results without updating them, so a changed
 * angle or colour shows only after prepare runs again. Saving and loading go through one nested
 * property set per shading, with the lights nested inside it.
 */
#include "image/SxShading.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxPropertySet.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMaterial.h"

namespace
{
// The fraction is cut off before clamping: 127.9 gives 127, -3 gives 0 and 300 gives 255.
std::uint8_t channelByte(double value)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
}

int toByteRange(float value)
{
    if (!(value > 0.0f)) // negative or not a number
        return 0;
    // 0.5 gives 127 and 1 gives 255; sums of several lights can pass 1 and are held at 255 instead
    // of wrapping.
    return std::min(static_cast<int>(value * 255.0f), 255);
}
} // namespace

SxShading::SxShading()
{
    auto light = std::make_unique<SxLight>();
    light->selected = true;
    lights.push_back(std::move(light));
}

SxLight* SxShading::getLight(int index) const noexcept
{
    if (lights.empty())
        return nullptr;
    const auto last = static_cast<int>(lights.size()) - 1;
    // The list keeps ownership. The pointer is good until that light is removed or the list is
    // cleared, which assignment and a successful readFromPropertySet also do.
    return lights[static_cast<size_t>(index < 0 || index > last ? last : index)].get();
}

SxShading::SxShading(const SxShading& other)
{
    *this = other;
    // operator= does not touch the ambient factors or the gain, so a copy has no ambient share
    // until prepare has run on it.
    std::fill(std::begin(ambientFactors), std::end(ambientFactors), 0.0f);
    gain = 1.0f;
}

SxShading& SxShading::operator=(const SxShading& other)
{
    // Without this test, self-assignment would clear the very list it is about to copy from.
    if (this == &other)
        return *this;
    ambientLight = other.ambientLight;
    caustic = other.caustic;
    highlightWidth = other.highlightWidth;
    edgeIlliminate = other.edgeIlliminate;
    reliefStrength = other.reliefStrength;
    imageScale = other.imageScale;
    std::copy(std::begin(other.imageSize), std::end(other.imageSize), std::begin(imageSize));
    fixedColour = other.fixedColour;
    useFixedColour = other.useFixedColour;
    fixedColourFlags = other.fixedColourFlags;
    illuminateAsTranslucent = other.illuminateAsTranslucent;
    normalDepth = other.normalDepth;
    lights.clear();
    for (const auto& light : other.lights)
    {
        // Each light gets a record of its own, so later edits in one set do not reach the other.
        auto copy = std::make_unique<SxLight>(*light);
        copy->selected = false;
        lights.push_back(std::move(copy));
    }
    return *this;
}

void SxShading::getShadowOffset(SxStrokePoint& point, float height, int lightIndex) const
{
    if (lightIndex < 0 || lightIndex >= static_cast<int>(lights.size()))
        return;
    constexpr float pi = 3.141592f;
    const auto& light = *lights[static_cast<size_t>(lightIndex)];
    const float lower = std::max(light.lightElevationLowerModifier, 0.35f);
    // The elevation blends from the lower to the upper modifier, with the lower one raised to at
    // least 0.35. At elevation 0 and a lower value of 0.35, the tangent is about 1.63, so a height
    // of 10 throws a shadow about 16.3 long. At e = 1 the length is 0.
    const float e = lower + (light.lightElevationUpperModifier - lower) * light.elevation;
    const float length = height * std::min(std::tan((1.0f - e) * pi / 2.0f), 10.0f);
    // The azimuth is a fraction of a full turn: 0.25 points along positive y.
    const float angle = light.azimuth * 2.0f * pi;
    point.x = std::cos(angle) * length - point.x;
    point.y = std::sin(angle) * length - point.y;
}

void SxShading::writeToPropertySet(SxPropertySet& set, const juce::String& key) const
{
    // The values are gathered in their own set and stored under one key, so names such as
    // "caustic" cannot clash with the caller's. reliefStrength and the fixed-colour settings are
    // not stored, and reading leaves them as they are. The key names must match those in
    // readFromPropertySet.
    SxPropertySet values;
    values.setFloatValue("ambientLight.red", ambientLight.red);
    values.setFloatValue("ambientLight.green", ambientLight.green);
    values.setFloatValue("ambientLight.blue", ambientLight.blue);
    values.setFloatValue("ambientLight.alpha", ambientLight.alpha);
    values.setFloatValue("caustic", caustic);
    values.setFloatValue("highlightWidth", highlightWidth);
    values.setBoolValue("edgeIlliminate", edgeIlliminate);
    values.setBoolValue("illuminateAsTranslucent", illuminateAsTranslucent);
    values.setIntValue("lightCount", static_cast<int>(lights.size()));
    for (size_t i = 0; i < lights.size(); ++i)
        lights[i]->writeToPropertySet(values, "light" + juce::String(static_cast<int>(i)));
    set.setPropertySetValue(key, values);
}

void SxShading::readFromPropertySet(const SxPropertySet& set, const juce::String& key)
{
    const auto xml = set.getXmlValue(key);
    // Without XML under the key nothing changes, and the present lights stay too.
    if (xml == nullptr)
        return;
    SxPropertySet values;
    values.restoreFromXml(*xml);
    ambientLight = SxRgbaPixel::fromArgb(
        channelByte(values.getDoubleValue("ambientLight.alpha")), channelByte(values.getDoubleValue("ambientLight.red")),
        channelByte(values.getDoubleValue("ambientLight.green")), channelByte(values.getDoubleValue("ambientLight.blue")));
    caustic = static_cast<float>(values.getDoubleValue("caustic"));
    highlightWidth = static_cast<float>(values.getDoubleValue("highlightWidth"));
    edgeIlliminate = values.getBoolValue("edgeIlliminate");
    illuminateAsTranslucent = values.getBoolValue("illuminateAsTranslucent");

    // The old lights go only once stored data has been found. A stored count of 0 leaves the list
    // empty, so code using the lights has to allow for none.
    clearLights();
    const int count = std::clamp(values.getIntValue("lightCount"), 0, maximumStoredLights);
    for (int i = 0; i < count; ++i)
    {
        auto light = std::make_unique<SxLight>();
        light->readFromPropertySet(values, "light" + juce::String(i));
        lights.push_back(std::move(light));
    }
}

void SxShading::clearLights()
{
    lights.clear();
}

std::unique_ptr<SxLight> SxShading::removeLight(SxLight* light)
{
    const auto found = std::find_if(lights.begin(), lights.end(),
                                    [light](const std::unique_ptr<SxLight>& held) { return held.get() == light; });
    if (found == lights.end())
        return nullptr;
    // The record is moved out before erase, which then destroys an empty slot; erasing first would
    // destroy the light itself.
    auto removed = std::move(*found);
    lights.erase(found);
    return removed;
}

void SxShading::prepare(const SxImageRgbaBytes& image, const SxMaterial&, bool normalise)
{
    for (auto& light : lights)
    {
        const float lower = light->lightElevationLowerModifier, upper = light->lightElevationUpperModifier;
        // Here the elevation becomes an angle in radians before the modifiers apply, unlike in
        // getShadowOffset. With lower 0, upper 1 and elevation 0.5, e is about 0.785 and the z
        // part of the direction about 0.707.
        const float e = (upper - lower) * (light->elevation * 3.141592f * 0.5f) + lower;
        const float a = light->azimuth * 3.141592f * 2.0f;
        // Built from one pair of angles, the direction has length 1, so its dot product with a
        // unit normal is the cosine lightPixel needs.
        light->direction[0] = std::cos(a) * std::cos(e);
        light->direction[1] = std::sin(a) * std::cos(e);
        light->direction[2] = std::sin(e);

        float* f = light->colorFactors;
        const SxRgbaPixel c = light->lightColor;
        f[1] = c.red / 255.0f;
        f[2] = c.green / 255.0f;
        f[3] = c.blue / 255.0f;
        f[0] = c.alpha / 255.0f * light->lightStrength;
        if (light->lightType != 0)
            f[0] *= 0.7f;
        else
        {
            // Strength 0.75 leaves the colour of a type 0 light as it is, and 1.5 doubles it.
            // f[0], the intensity, already holds the strength once and is scaled by k again.
            const float k = light->lightStrength / 0.75f;
            f[1] *= k;
            f[2] *= k;
            f[3] *= k;
            f[0] *= k;
        }
    }

    const float ambient = ambientLight.alpha / 255.0f;
    ambientFactors[0] = ambient;
    ambientFactors[1] = ambient * ambientLight.red / 255.0f;
    ambientFactors[2] = ambient * ambientLight.green / 255.0f;
    ambientFactors[3] = ambient * ambientLight.blue / 255.0f;

    // This step must follow the light and ambient factors, because lightPixel reads both. The gain
    // brings a grey of 64 facing straight up back to 64: if the lights turn it into 32, the gain
    // is 2.
    gain = 1.0f;
    if (normalise)
    {
        SxRgbaPixel grey = SxRgbaPixel::fromArgb(255, 64, 64, 64);
        const float up[3] = {0.0f, 0.0f, 1.0f};
        lightPixel(grey, up);
        const int average = (grey.red + grey.green + grey.blue) / 3;
        // Lights that leave the grey test pixel black cannot be normalised to
        // it: the gain stays 1 rather than dividing by nothing.
        if (average > 0)
            gain = 64.0f / static_cast<float>(average);
    }

    imageScale = static_cast<float>(std::max(image.getWidth(), image.getHeight())) / 1024.0f;
    // A longer side of 2048 gives imageScale 2 and, at reliefStrength 1, normalDepth 0.1.
    // normalDepth feeds the z part of the surface normal, so a smaller value makes the same height
    // step tilt the normal more.
    normalDepth = 0.2f / imageScale / reliefStrength;
    imageSize[0] = static_cast<float>(image.getWidth());
    imageSize[1] = static_cast<float>(image.getHeight());
    imageSize[2] = 1.0f;
    imageSize[3] = 0.0f;
}

void SxShading::lightPixel(SxRgbaPixel& pixel, const float n[3]) const
{
    const float r = pixel.red / 255.0f, g = pixel.green / 255.0f, b = pixel.blue / 255.0f;
    float sum[3] = {r * ambientFactors[1], g * ambientFactors[2], b * ambientFactors[3]};
    for (const auto& light : lights)
    {
        if (light->lightType != 0)
            continue;
        const float d = n[0] * light->direction[0] + n[1] * light->direction[1] + n[2] * light->direction[2];
        // A light behind the surface adds nothing; without the test its negative cosine would take
        // light away from the sum.
        if (d > 0.0f)
        {
            sum[0] += r * light->colorFactors[1] * d;
            sum[1] += g * light->colorFactors[2] * d;
            sum[2] += b * light->colorFactors[3] * d;
        }
    }
    pixel.red = static_cast<std::uint8_t>(toByteRange(sum[0]));
    pixel.green = static_cast<std::uint8_t>(toByteRange(sum[1]));
    pixel.blue = static_cast<std::uint8_t>(toByteRange(sum[2]));
}

void SxShading::shadeHeightPlane(SxImageAlphaByte& out, const SxFloatPlane* heights, const SxMaterial& material,
                                 SxFloatRect rect) const
{
    const int width = out.getWidth(), height = out.getHeight();
    if (width <= 0 || height <= 0 || out.getData() == nullptr)
        return;
    // The right and bottom edges count as inside, which is why the loops below run through
    // lastColumn and the end row is bottom + 1. rect is a copy, so the caller's rectangle is not
    // clipped.
    rect.clipTo(SxFloatRect::ofImage(width, height));
    // A plane of another size is read only where it has values.
    const bool usable = heights != nullptr && heights->data != nullptr;
    auto h = [&](int x, int y) -> float {
        if (!usable || x >= heights->width || y >= heights->height)
            return 0.0f;
        return heights->getValue(x, y);
    };

    // The direction comes from a default-built SxLight, not from the list; the list's lights
    // influence this map only through gain.
    const SxLight light;
    const float* L = light.direction;
    const bool withTexture = material.heightTexture != nullptr && material.heightDepth != 0.0f;
    const float w = static_cast<float>(width), hgt = static_cast<float>(height);

    const int firstColumn = static_cast<int>(rect.left), lastColumn = static_cast<int>(rect.right);
    // Every pixel depends only on the plane: row bands on the worker pool give
    // the same bytes as one thread.
    sxParallelPixelRows(static_cast<int>(rect.top), static_cast<int>(rect.bottom) + 1, lastColumn - firstColumn + 1,
                        [&](int firstRow, int endRow) {
    for (int y = firstRow; y < endRow; ++y)
        for (int x = firstColumn; x <= lastColumn; ++x)
        {
            // Neighbours are clamped to the map, so a border pixel compares itself with its one
            // inner neighbour, and the difference there spans one pixel instead of two.
            const int xm = std::max(x - 1, 0), xp = std::min(x + 1, width - 1);
            const int ym = std::max(y - 1, 0), yp = std::min(y + 1, height - 1);
            float left = h(xm, y), right = h(xp, y), up = h(x, ym), down = h(x, yp);
            if (withTexture)
            {
                // The texture height is taken off each neighbour before the differences are
                // formed, at the same clamped positions, so the texture adds its own slope to the
                // plane's.
                left -= material.sampleHeight(float(xm), float(y), w, hgt);
                right -= material.sampleHeight(float(xp), float(y), w, hgt);
                up -= material.sampleHeight(float(x), float(ym), w, hgt);
                down -= material.sampleHeight(float(x), float(yp), w, hgt);
            }
            float n[3] = {left - right, up - down, normalDepth * 0.5f};
            normalizeVector3(n);
            const float a = n[0] * L[0] + n[1] * L[1] + n[2] * L[2];
            // 0.125 is the base brightness: with gain 1 and a = 0 the byte is 31, and with a = 1
            // and no specular weight b is 0.625, giving 159. A negative a with a fractional
            // exponent makes pow return a non-number, which ends as 0 below.
            float b = 0.125f;
            if (a != 0.0f)
                b = 0.5f * a + 0.125f
                    + 0.5f * std::pow(a, material.specularExponent) * material.specularMultiplier * 2.0f
                          * material.specularWeight;
            const float value = b * gain * 255.0f;
            int byte = 0;
            if (value > 0.0f) // also drops a value that is not a number
                byte = std::min(static_cast<int>(value), 255);
            out.setValue(x, y, static_cast<std::uint8_t>(byte));
        }
                        });
}
