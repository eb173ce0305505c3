// Registry entries of the GPU smoothing chains along the picture's own
// structure. Each run holds the GPU render lock, which makes the shared GL
// context on first use. Lengths and radii are in 1024ths of the picture's
// longer side.
#include "filters/SxFilterEntries.h"

#include <algorithm>
#include <memory>

#include "gpu/GPURenderGlobals.h"
#include "gpu/passes/StreamlinePasses.h"
#include "gpu/passes/TensorPasses.h"

// Registers three GPU smoothing filters, each a list entry whose lambda overwrites the image it is
// given. The lambda takes the render lock first, then turns the chosen values into pass arguments,
// and the bool of the pass becomes the result of the run. The third entry has an extra stage: it
// works out a tensor image from a copy of the picture, and its chain is steered by that image.
void addGpuChainFilters(SxFilterList& list)
{
    list.add({"anisotropic-blur-gpu",
              "Smoothed along the streamlines of the picture's own structure, averaged over passes directions",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"amplitude", 30, 0, 500}, {"passes", 12, 1, 16, true}},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  // The fourth argument is the angle between directions, so the default 12 passes
                  // give 30 degrees and 16 give 22.5. The key starts at 1 because 0 would divide
                  // by zero.
                  return anisotropicBlurGpu(&image, v.number("amplitude"), 1.0f,
                                            360.0f / static_cast<float>(v.whole("passes")), 1.0f, nullptr, nullptr);
              })});
    list.add({"anisotropic-blur-single-pass-gpu",
              "Smoothed along one direction of the picture's structure, turned by the angle (degrees)",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"amplitude", 30, 0, 500}, {"angle", 0, 0, 360}},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  return anisotropicBlurSinglePassGpu(&image, v.number("amplitude"), 1.0f, 1.0f, nullptr, nullptr,
                                                      v.number("angle") * 0.017453292f);
              })});
    list.add({"anisotropic-smooth-sharpen-gpu",
              "Smoothed along the picture's edges, streaked a little along the angle (degrees), then sharpened, "
              "the lightness most",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"length", 5, 0, 50},
               {"motion-length", 3, 0, 50},
               {"motion-angle", 45, 0, 360},
               {"sharpen-radius", 2, 0, 50},
               {"sharpen-amount", 0.6, 0, 4},
               {"lightness-radius", 4, 0, 50},
               {"lightness-amount", 0.8, 0, 4}},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  // The tensor pass overwrites its input, so it gets a clone and the picture keeps
                  // its colours for the chain below.
                  std::unique_ptr<SxImageRgbaBytes> tensor(image.clone());
                  if (!computeTensorAnglesGpu(tensor.get(), 1.5f, 4.0f, true))
                      return false;
                  const float unit = filterSizeUnit(image);
                  // Where unit is 2, the default motion length 3 goes in as 6 and the lightness
                  // radius 4 as 8. The first length goes in unscaled, with unit itself as the last
                  // argument.
                  return anisotropicSmoothSharpenGpu(
                      &image, &image, tensor.get(), v.number("length"), v.number("motion-length") * unit,
                      v.number("motion-angle") * 0.017453292f, v.number("sharpen-radius") * unit,
                      v.number("sharpen-amount"), v.number("lightness-radius") * unit, v.number("lightness-amount"),
                      unit);
              })});
}
