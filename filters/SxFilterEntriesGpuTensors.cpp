// Registry entries of the GPU tensor image and the filters that follow it.
// Each run holds the GPU render lock, which makes the shared GL context on
// first use. Lengths are in 1024ths of the picture's longer side.
#include "filters/SxFilterEntries.h"

#include <algorithm>
#include <memory>

#include "gpu/GPURenderGlobals.h"
#include "gpu/passes/TensorPasses.h"
#include "image/SxImageAlphaByte.h"

namespace
{
// The tensor image every entry follows: the picture's own, at its size.
std::unique_ptr<SxImageRgbaBytes> tensorImageOf(const SxImageRgbaBytes& image)
{
    // The tensor pass overwrites the buffer it is given, so it gets a clone and the caller's
    // picture keeps its colours for the smoothing to come. If the pass fails, the clone is freed
    // on return and the caller gets null.
    std::unique_ptr<SxImageRgbaBytes> tensor(image.clone());
    if (!computeTensorAnglesGpu(tensor.get(), 1.5f, 4.0f, true))
        return nullptr;
    return tensor;
}
} // namespace

// Three of these entries clone the picture, turn the clone into a tensor image and then smooth the
// original in place with it. The other two run a single GPU call, on the picture itself or on a
// mask made from it. The lambdas return false when a GPU step fails.
void addGpuTensorFilters(SxFilterList& list)
{
    list.add({"tensor-image-gpu",
              "The edge direction of every pixel as red and green (cos, sin), its coherence as blue",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {},
              colourInPlaceFilter([](auto& image, const auto&) {
                  // Declared first, so it is destroyed last and the lock covers the work up to the
                  // return.
                  const ScopedGpuRender render;
                  return computeTensorAnglesGpu(&image, 1.5f, 4.0f, true);
              })});
    list.add({"anisotropic-smooth-gpu", "Smoothed along the picture's own edges, the edges kept",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"length", 7.5, 0, 50}, {"passes", 2, 1, 16, true}},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  const auto tensor = tensorImageOf(image);
                  // The null test must stay on the left: && stops there when the tensor failed,
                  // and the picture is left as it was.
                  return tensor != nullptr && anisotropicSmoothGpu(&image, tensor.get(), v.number("length"),
                                                                   filterSizeUnit(image), v.whole("passes"));
              })});
    list.add({"edge-flow-gpu", "Clean lines along the picture's contours: smoothed along, sharpened across",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"length", 5, 0, 50}, {"passes", 4, 1, 16, true}},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  const auto tensor = tensorImageOf(image);
                  return tensor != nullptr &&
                         edgeFlowGpu(&image, tensor.get(), v.number("length"), filterSizeUnit(image), v.whole("passes"));
              })});
    list.add({"edge-flow-aware-gpu",
              "Smoothed along the picture's edges, never across a change of its own grey (sigma in 0..1)",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"length", 7.5, 0, 50}, {"sigma", 0.1, 0.001, 1}, {"passes", 2, 1, 16, true}},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  const auto tensor = tensorImageOf(image);
                  // Built before the smoothing call, so the grey that limits the smoothing comes
                  // from the untouched picture, not from a half-smoothed one.
                  const SxImageAlphaByte grey(image);
                  return tensor != nullptr &&
                         edgeFlowEdgeAwareGpu(&image, tensor.get(), &grey, v.number("length"), v.number("sigma"),
                                              filterSizeUnit(image), v.whole("passes"));
              })});
    list.add({"flow-line-mask-gpu", "The dark lines of the picture's grey traced along its flow, as soft white lines",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"iterations", 1, 0, 16}, {"line-radius", 6, 0, 50}, {"tensor-blur", 4, 0, 50}},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  // The mask is both input and output: it starts as the picture's grey and the
                  // call replaces it with the lines.
                  SxImageAlphaByte mask(image);
                  if (!makeFlowLineMask(&mask, v.number("iterations"), v.number("line-radius"),
                                        v.number("tensor-blur")))
                      return false;
                  // Reached only on success, so a failed trace leaves the picture's pixels alone.
                  image.copyFromAlpha(&mask);
                  return true;
              })});
}
