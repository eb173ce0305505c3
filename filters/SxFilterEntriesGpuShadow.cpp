// Registry entries of the GPU shadow passes. The height field is the
// picture's blurred grey (0..255) as a float plane, lit by the default light
// set; the drop shadow's subject is the picture inside a feathered ellipse,
// lit by the default light and a second one. Each run holds the GPU render
// lock.
#include "filters/SxFilterEntries.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gpu/GPURenderGlobals.h"
#include "gpu/passes/GpuBlurPasses.h"
#include "gpu/passes/ShadowPasses.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxShading.h"

namespace
{
// The picture's grey blurred by radius, as heights 0..255; an empty plane
// when the blur could not be drawn.
std::unique_ptr<SxFloatPlane> greyField(const SxImageRgbaBytes& image, float radius)
{
    SxImageAlphaByte grey(image);
    if (radius > 0.0f && !gaussianBlurGpu(&grey, radius, false))
        return std::make_unique<SxFloatPlane>();
    auto field = std::make_unique<SxFloatPlane>(grey.getWidth(), grey.getHeight());
    const std::uint8_t* values = grey.getData();
    const long count = static_cast<long>(field->width) * field->height;
    for (long i = 0; i < count; ++i)
        field->data[i] = values[i];
    return field;
}

// Alpha 255 inside an ellipse over the middle 80 % of the picture, falling
// to 0 over the outer 15 % of its radius.
void featherIntoEllipse(SxImageRgbaBytes& image)
{
    const float cx = image.getWidth() * 0.5f, cy = image.getHeight() * 0.5f;
    const float rx = std::max(image.getWidth() * 0.4f, 1.0f), ry = std::max(image.getHeight() * 0.4f, 1.0f);
    for (int y = 0; y < image.getHeight(); ++y)
    {
        auto* row = reinterpret_cast<SxRgbaPixel*>(image.getRowPointer(y));
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            const float inside = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) / 0.15f, 0.0f, 1.0f);
            row[x].alpha = static_cast<std::uint8_t>(row[x].alpha * inside);
        }
    }
}

bool shadowPaper(SxImageRgbaBytes& image, const SxFilterValues& v, bool dual)
{
    const ScopedGpuRender render;
    const float radius = static_cast<float>(v.number("blur"));
    const auto field = greyField(image, radius);
    const SxShading shading;
    if (!dual)
        return renderShadowPaperGpu(&image, *field, shading, 0, static_cast<float>(v.number("depth")));
    // The second field: the same grey blurred four times wider.
    const auto wide = greyField(image, radius * 4.0f);
    return renderShadowPaperDualDepthGpu(&image, *field, *wide, shading, 0, static_cast<float>(v.number("depth")));
}

bool dropShadow(SxImageRgbaBytes& image, const SxFilterValues& v)
{
    const ScopedGpuRender render;
    featherIntoEllipse(image);
    const auto field = greyField(image, static_cast<float>(v.number("blur")));
    SxShading shading;
    auto second = std::make_unique<SxLight>(-0.125f, 0.6f, SxRgbaPixel::fromArgb(127, 255, 255, 255));
    second->shadowColor = SxRgbaPixel::fromArgb(255, 20, 30, 90);
    second->shadowStrength = 0.4f;
    shading.lights.push_back(std::move(second));
    return renderDropShadowGpu(&image, *field, shading, static_cast<float>(v.number("depth")),
                               static_cast<float>(v.number("size")));
}
} // namespace

void addGpuShadowFilters(SxFilterList& list)
{
    list.add({"shadow-paper-gpu", "Shadows the picture's blurred grey, as a paper relief, casts from the light",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"blur", 4, 0, 200}, {"depth", 1, 0, 20}},
              colourInPlaceFilter([](auto& image, const auto& v) { return shadowPaper(image, v, false); })});
    list.add({"shadow-paper-dual-gpu",
              "Crisp shadows of the grey relief and of a four times wider blur of it over the relief",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"blur", 4, 0, 200}, {"depth", 0.02, 0, 1}},
              colourInPlaceFilter([](auto& image, const auto& v) { return shadowPaper(image, v, true); })});
    list.add({"drop-shadow-gpu",
              "The picture in a feathered ellipse over its soft drop shadows from two lights",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"blur", 4, 0, 200}, {"depth", 2, 0, 20}, {"size", 1, 0, 10}}, colourInPlaceFilter(dropShadow)});
}
