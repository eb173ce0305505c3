// Registry entries of the GPU noise, diffusion, median, guided and noise-map
// passes. Each run holds the GPU render lock. The edge map is the photo's
// grey gradient magnitude, the tensor image the photo's own, the noise maps
// roughen fields (cell size 15, cell scale 3, then 1) of the seed.
#include "filters/SxFilterEntries.h"

#include <functional>
#include <memory>

#include "gpu/GPURenderGlobals.h"
#include "gpu/passes/GuidedPasses.h"
#include "gpu/passes/NoisePasses.h"
#include "gpu/passes/TensorPasses.h"
#include "image/SxCImgFilters.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Returns a new image that the caller owns; both callers put it straight into an SxHeld. The grey
// copy is turned into its gradient magnitude in place, and the photo is only read.
SxImageAlphaByte* gradientEdgeMapOf(const SxImageRgbaBytes& image)
{
    auto* edges = new SxImageAlphaByte(image);
    gradientMagnitude(*edges, 1.0f, 1.0f, true);
    return edges;
}

// The photo's grey through a noise-map pass, shown as grey.
bool throughNoiseMaps(SxImageRgbaBytes& image, int seed,
                      const std::function<bool(SxImageAlphaByte&, const SxImageAlphaByte&, const SxImageAlphaByte&)>& pass)
{
    // Works on a grey copy, with two noise fields of the photo's size so that pixels correspond
    // one to one.
    SxImageAlphaByte grey(image), first(image.getWidth(), image.getHeight()), second(image.getWidth(), image.getHeight());
    first.generateRoughenImage(15.0f, 3.0f, seed);
    // The second field uses the next seed, so that it is not the first field at another scale:
    // seed 7 gives fields from 7 and 8. It is generated even for a pass that ignores it.
    second.generateRoughenImage(15.0f, 1.0f, seed + 1);
    // The photo is overwritten only after the pass succeeds, so a failure leaves it as it was.
    if (!pass(grey, first, second))
        return false;
    image.copyFromAlpha(&grey);
    return true;
}

// Shared by the diffuse, median, contrast, edge jitter and edge diffuse entries, so a new default
// or range changes all five. The line integral has a passes key of its own, which starts at 2.
const SxFilterKey noisePassesKey {"passes", 4, 1, 64, true};
} // namespace

// The entries take three routes. Some pass the photo straight to a GPU pass that overwrites it.
// The edge and tensor entries first derive a guide image from the untouched photo, which then
// stays fixed while the passes run. The noise-map entries go through throughNoiseMaps, which
// replaces the colours with a processed grey. In each case the lock is taken first and a false
// result reports a pass that failed.
void addGpuNoiseFilters(SxFilterList& list)
{
    list.add({"noise-field-gpu", "Seven octaves of gradient noise as grey (scale: the coarsest cells / 5.2 pixels)",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"scale", 10, 0.1, 200}, {"roughness", 0.5, 0, 1}, seedFilterKey()},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  // The photo lends only its size here: the noise is drawn into a separate mask,
                  // which replaces the colours once the pass has succeeded.
                  SxImageAlphaByte mask(image.getWidth(), image.getHeight());
                  // Seeds reach the passes as floats, which hold whole numbers exactly up to
                  // 16,777,216; above that, neighbouring seeds could give the same noise.
                  if (!noiseRoughenGpu(&mask, v.number("scale"), v.number("roughness"),
                                       static_cast<float>(v.whole("seed"))))
                      return false;
                  image.copyFromAlpha(&mask);
                  return true;
              })});
    list.add({"noise-tone-gpu", "Gradient noise added to the colours", SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"scale", 10, 0.1, 200}, {"strength", 0.3, 0, 1}, {"roughness", 0.5, 0, 1}, seedFilterKey()},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  // This overload takes the colour image and has strength between scale and
                  // roughness, while the mask overload above goes from scale straight to
                  // roughness. The type of the first argument decides which one is called.
                  return noiseRoughenGpu(&image, v.number("scale"), v.number("strength"), v.number("roughness"),
                                         static_cast<float>(v.whole("seed")));
              })});
    list.add({"noise-shift-gpu", "Pixels moved by gradient noise: shapes with rough outlines",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"scale", 10, 0.1, 200}, {"strength", 0.3, 0, 1}, {"roughness", 0.5, 0, 1}, seedFilterKey()},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  return noiseRoughenAltGpu(&image, v.number("scale"), v.number("strength"), v.number("roughness"),
                                            static_cast<float>(v.whole("seed")));
              })});
    list.add({"diffuse-gpu", "Frosted glass: every pass moves each pixel up to the radius", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"radius", 3, 0, 200}, noisePassesKey, seedFilterKey()},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  // Passes come before the seed here, but after it in the edge and tensor passes
                  // below. Both are plain numbers, so a swapped pair may well compile unnoticed.
                  return diffuseGpu(&image, v.number("radius"), v.whole("passes"),
                                    static_cast<float>(v.whole("seed")));
              })});
    list.add({"median-3x3-gpu", "The 3 x 3 median of every channel, once a pass", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {noisePassesKey},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  // Each pass takes the result of the one before, so the area that can influence a
                  // pixel grows by one pixel a side: four passes reach four pixels away.
                  return multiPass3x3Gpu(&image, v.whole("passes"));
              })});
    list.add({"contrast-passes-gpu", "A gentle contrast curve, once a pass", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {noisePassesKey},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  return multiPassGpu(&image, v.whole("passes"));
              })});
    list.add({"edge-jitter-gpu", "Ragged edges: pixels on the photo's edges moved up to the radius",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"radius", 3, 0, 200}, {"edge-difference", 80, 0, 255}, noisePassesKey, seedFilterKey()},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  // The edges are taken from the photo before any pixel moves, and the map is
                  // released when the run ends, on success or failure.
                  const SxHeld<SxImageAlphaByte> edges(gradientEdgeMapOf(image));
                  return edgeJitterGpu(&image, edges.get(), v.number("radius"), v.number("edge-difference"),
                                       static_cast<float>(v.whole("seed")), v.whole("passes"));
              })});
    list.add({"edge-diffuse-gpu", "Frosted glass that stops at the photo's edges", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"radius", 3, 0, 200}, noisePassesKey, seedFilterKey()},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  const SxHeld<SxImageAlphaByte> edges(gradientEdgeMapOf(image));
                  return edgeDiffuseGpu(&image, edges.get(), v.number("radius"),
                                        static_cast<float>(v.whole("seed")), v.whole("passes"));
              })});
    list.add({"tensor-line-integral-gpu", "Colours drawn out along the photo's own edges", SxFilterPlanes::colour,
              SxFilterPlanes::colour,
              {{"length", 8, 0, 200}, {"sigma", 4, 0, 200}, {"step", 1, 0, 10}, {"passes", 2, 1, 64, true},
               seedFilterKey()},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  std::unique_ptr<SxImageRgbaBytes> tensor(image.clone());
                  // The clone is overwritten with the tensor image, so the colours to be drawn out
                  // are still intact in the photo. The && keeps the line integral from running on
                  // a tensor image that could not be computed.
                  return computeTensorAnglesGpu(tensor.get(), 1.5f, 4.0f, true) &&
                         tensorLineIntegralGpu(&image, tensor.get(), v.number("length"), v.number("sigma"),
                                               v.number("step"), static_cast<float>(v.whole("seed")),
                                               v.whole("passes"));
              })});
    list.add({"noise-map-gpu", "The photo's grey blurred and roughened by a noise field (variant 1: mottled)",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"blur", 4, 0, 200}, {"variant", 0, 0, 1, true}, seedFilterKey()},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  // Only the first field is used, so the third parameter has no name. Capturing by
                  // reference is fine because the pass is called before throughNoiseMaps returns.
                  return throughNoiseMaps(image, v.whole("seed"), [&](auto& grey, const auto& first, const auto&) {
                      return noiseMapGpu(&grey, &first, static_cast<float>(v.whole("seed")), v.number("blur"),
                                         v.whole("variant") != 0);
                  });
              })});
    list.add({"noise-map-two-stage-gpu", "The photo's grey roughened twice, by two noise fields",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"first-blur", 4, 0, 200}, {"second-blur", 2, 0, 200}, seedFilterKey()},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  return throughNoiseMaps(image, v.whole("seed"), [&](auto& grey, const auto& first, const auto& second) {
                      // Both fields are used here, each stage with a blur of its own.
                      return noiseMapTwoStageGpu(&grey, &first, &second, static_cast<float>(v.whole("seed")),
                                                 v.number("first-blur"), v.number("second-blur"));
                  });
              })});
}
