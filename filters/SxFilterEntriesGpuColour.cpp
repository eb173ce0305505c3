// Registry entries of the GPU colour filters, sharpening, resizing, Lab
// conversions, directional blurs and the filter chains over images. Each run
// holds the GPU render lock, which makes the shared GL context on first use.
#include "filters/SxFilterEntries.h"

#include <cmath>

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageContrastFilter.h"
#include "gpu/filters/GPUImageDirectionalBlurs.h"
#include "gpu/passes/ColourPasses.h"
#include "gpu/passes/GpuFilterChains.h"
#include "gpu/passes/ResizePass.h"

namespace
{
float radiansOf(float degrees)
{
    return degrees * static_cast<float>(M_PI / 180.0);
}

// Wraps a filter body so that the render lock is held for the whole of it. The body's own GL
// filters are set up, cleaned up and destroyed before the lock is released, because it is a local
// of the enclosing lambda. The body is moved into that lambda, which keeps it alive for as long as
// the run is registered.
SxFilterRun gpuInPlace(std::function<bool(SxImageRgbaBytes& image, const SxFilterValues& values)> body)
{
    return colourInPlaceFilter([body = std::move(body)](auto& image, const auto& v) {
        const ScopedGpuRender render;
        return body(image, v);
    });
}
} // namespace

// Every entry goes through gpuInPlace, so the bodies take no lock themselves and may use GL
// straight away. Most hand their values to a single pass function. The contrast and angled blur
// entries instead build a filter object and draw it with runTiledFilterChain, in the order init,
// setters, run, cleanUp.
void addGpuColourFilters(SxFilterList& list)
{
    list.add({"contrast-filter-gpu", "Colours stretched about mid-grey: (c - 0.5) x contrast + 0.5",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"contrast", 1.5, 0, 4}},
              gpuInPlace([](auto& image, const auto& v) {
                  GPUImageContrastFilter filter;
                  filter.init();
                  filter.setContrast(v.number("contrast"));
                  // The tile margin is 0 because a contrast change looks at no neighbouring
                  // pixels. The result is kept in ok rather than returned at once, so that cleanUp
                  // also runs after a failed draw.
                  const bool ok = runTiledFilterChain(&image, &filter, &filter, 0.0f, 2000);
                  filter.cleanUp();
                  return ok;
              })});
    list.add({"saturate-contrast-gamma-gpu",
              "Saturation (1 unchanged, 0 grey), then contrast and gamma (0 unchanged)", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"saturation", 1.4, 0, 4}, {"contrast", 0.2, -1, 3}, {"gamma", 0, -0.9, 3}},
              gpuInPlace([](auto& image, const auto& v) {
                  // The last three weights are the red, green and blue shares of the grey and add
                  // up to 1, so white stays white when saturation is 0. The first slot holds 0, so
                  // the colours start at index 1.
                  const float weights[4] = {0.0f, 0.2125f, 0.7154f, 0.0721f};
                  return saturateContrastGammaGpu(&image, v.number("saturation"), v.number("contrast"),
                                                  v.number("gamma"), weights);
              })});
    list.add({"unsharp-gpu", "Unsharp mask: c + (c - blurred) x intensity", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"radius", 5, 0, 500}, {"intensity", 1, 0, 10}},
              gpuInPlace([](auto& image, const auto& v) {
                  return unsharpMaskGpu(&image, v.number("radius"), v.number("intensity"));
              })});
    list.add({"unsharp-lab-gpu", "Unsharp mask in Lab, one intensity each for L, a and b", SxFilterPlanes::colour,
              SxFilterPlanes::colour,
              {{"radius", 5, 0, 500}, {"lightness", 1.5, 0, 10}, {"a", 0.5, 0, 10}, {"b", 0.5, 0, 10}},
              gpuInPlace([](auto& image, const auto& v) {
                  // Lightness and the two colour axes have separate intensities. The defaults, 1.5
                  // against 0.5 and 0.5, sharpen detail in lightness more than in colour, which
                  // holds back coloured fringes.
                  return unsharpMaskLabGpu(&image, v.number("radius"), v.number("lightness"), v.number("a"),
                                           v.number("b"));
              })});
    list.add({"local-contrast-gpu", "Sharpened against a blur of an eighth-size copy", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"radius", 40, 0, 500}, {"intensity", 0.6, 0, 5}},
              gpuInPlace([](auto& image, const auto& v) {
                  return localContrastGpu(&image, v.number("radius"), v.number("intensity"));
              })});
    list.add({"resize-gpu", "Resampled by scale (mode 2: nearest pixel when enlarging)", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"scale", 0.5, 0.01, 8}, {"mode", 1, 1, 2, true}},
              gpuInPlace([](auto& image, const auto& v) {
                  const float scale = v.number("scale");
                  // Sizes are rounded down but kept to at least one pixel: 101 pixels at scale 0.5
                  // become 50, and 60 pixels at 0.01 would become 0 without the lower bound. Width
                  // and height are rounded separately, so the proportions can shift slightly.
                  const SxStrokePoint size(std::max(1.0f, std::floor(image.getWidth() * scale)),
                                           std::max(1.0f, std::floor(image.getHeight() * scale)));
                  return resizeGpu(&image, size, v.whole("mode"));
              })});
    list.add({"to-lab-gpu", "The colours as 8-bit Lab (L x 2.55 in red, a + 128 in green, b + 128 in blue)",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {},
              gpuInPlace([](auto& image, const auto&) { return convertRgbToLabGpu(&image); })});
    list.add({"lab-round-trip-gpu", "To 8-bit Lab and back", SxFilterPlanes::colour, SxFilterPlanes::colour, {},
              gpuInPlace([](auto& image, const auto&) {
                  // The second conversion reads the Lab bytes that the first left in the same
                  // image, so the order matters, and && skips it when the first fails. What
                  // differs from the input afterwards includes the rounding to 8 bits.
                  return convertRgbToLabGpu(&image) && convertLabToRgbGpu(&image);
              })});
    list.add({"motion-blur-gpu",
              "Blur along a direction (mode 0 centred, 1 trailing streak, 2 triangle, 3 brightest)",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"length", 30, 0, 400}, {"angle", 0, -360, 360}, {"mode", 0, 0, 3, true}},
              gpuInPlace([](auto& image, const auto& v) {
                  return motionBlurGpu(&image, v.number("length"), radiansOf(v.number("angle")), v.whole("mode"));
              })});
    list.add({"angled-blur-gpu", "Box blur of seventeen pixels along a direction, taps spread apart",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"angle", 30, -360, 360}, {"spread", 2, 0, 50}, {"passes", 1, 1, 16, true}},
              gpuInPlace([](auto& image, const auto& v) {
                  GPUImageAngledBox8BlurFilter blur;
                  blur.init();
                  blur.setAngle(radiansOf(v.number("angle")));
                  blur.setBlurSpread(v.number("spread"));
                  blur.setPasses(v.whole("passes"));
                  // The reach must be computed from the same spread and passes that were set on
                  // the blur, since it becomes the tile margin. With too small a margin, pixels
                  // near a tile's border would miss neighbours and seams would show.
                  const double reach = GPUImageAngledBox8BlurFilter::reach(v.number("spread"), v.whole("passes"));
                  // The margin is limited by the largest texture the context allows. That query
                  // needs a GL context, which the lock taken in gpuInPlace has provided by now.
                  const bool ok = runTiledFilterChain(
                      &image, &blur, &blur,
                      float(clampTileMargin(reach, GPUImageOpenGLESContext::getMaxTextureSize())), 2000);
                  blur.cleanUp();
                  return ok;
              })});
    list.add({"color-lookup-gpu", "Colours through a warm 512 x 512 lookup table", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"strength", 1, 0, 1}},
              gpuInPlace([](auto& image, const auto& v) {
                  // The table is filled afresh on each run and lives on the stack, so it has to
                  // stay in scope until the lookup pass returns.
                  SxImageRgbaBytes table(512, 512);
                  fillColorLookupTable(table, 0.2f);
                  return applyColorLookupGpu(&image, &table, v.number("strength"));
              })});
}
