// Registry entries of the GPU bilateral filters and the streamline smoothing.
// Each run holds the GPU render lock.
#include "filters/SxFilterEntries.h"

#include "gpu/GPURenderGlobals.h"
#include "gpu/passes/BilateralPasses.h"
#include "gpu/passes/StreamlinePasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxImageRgbaFloat.h"
#include "image/SxTensorField.h"

namespace
{
// Smooths pictures in place on the GPU, with bilateral filters or along the flow of their forms.
// The plain, cartoon and vectoon entries share one run builder and differ in the window kind it
// captures, while the edge entry wraps the same GPU call in a swap of the alpha channel.
// Streamline smoothing first works out a tensor image and then hands it to its pass. The runs
// return the success flag of their GPU call, and the lock is a local object, so it is held until
// they return.
SxFilterRun windowFilter(BilateralWindow window)
{
    // The window kind is captured by value because the run is called after windowFilter has
    // returned.
    return colourInPlaceFilter([window](auto& image, const auto& v) {
        const ScopedGpuRender render;
        // The cast drops any fraction, so a passes value of 2.9 runs as 2.
        return bilateralWindowGpu(&image, window, v.number("range"), v.number("spread"),
                                  static_cast<int>(v.number("passes")));
    });
}

// The edge filter smooths within regions of like alpha: the picture's own
// grey is carried there as the edge map, and the alpha put back afterwards.
bool edgeFilter(SxImageRgbaBytes& image, const SxFilterValues& v)
{
    // Must be worked out before the loop, which overwrites the alpha of the same picture.
    const SxImageAlphaByte grey(image);
    const size_t count = static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight());
    std::vector<std::uint8_t> alpha(count);
    SxRgbaPixel* pixels = image.getData();
    for (size_t i = 0; i < count; ++i)
    {
        alpha[i] = pixels[i].alpha;
        pixels[i].alpha = grey.getData()[i];
    }
    const ScopedGpuRender render;
    const bool ok = bilateralWindowGpu(&image, BilateralWindow::edge, v.number("range"), v.number("spread"),
                                       static_cast<int>(v.number("passes")));
    // Runs whether or not the pass succeeded, so a failure does not leave the grey behind as
    // alpha. It writes through the pointer taken before the pass, which relies on the picture
    // keeping its buffer and size.
    for (size_t i = 0; i < count; ++i)
        pixels[i].alpha = alpha[i];
    return ok;
}

// Streamline smoothing along the picture's own diffusion tensors (structure
// blurred by the radius), at full size.
bool streamlineFilter(SxImageRgbaBytes& image, const SxFilterValues& v)
{
    const SxTensorField field = computeDiffusionTensors(&image, v.number("radius"), 0.0f, false, true);
    // Sized from the field and not from the picture, so the two match whatever size the tensors
    // were worked out at.
    SxImageRgbaFloat tensor(field.getWidth(), field.getHeight());
    tensorFieldToImage(field, tensor);
    const ScopedGpuRender render;
    // The full turn is divided by the passes: 12 gives 30 and 16 gives 22.5. The key's lower limit
    // of 1 keeps the divisor away from zero.
    return streamlineSmoothGpu(&image, &tensor, v.number("amplitude"), 360.0f / v.number("passes"), 1.0f);
}
} // namespace

void addGpuBilateralFilters(SxFilterList& list)
{
    list.add({"bilateral-gpu", "Separable bilateral smoothing: flat areas smoothed, edges kept",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"radius", 5, 0, 50}, {"range", 1, 0, 100}, {"spread", 1, 0, 8}},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  return bilateralFilterGpu(&image, v.number("radius"), v.number("range"), v.number("spread"));
              })});
    // Shared by the four window entries, edge included; a changed default or range here affects
    // them together.
    const std::vector<SxFilterKey> windowParameters{{"range", 1, 0, 100}, {"spread", 1, 0, 8}, {"passes", 1, 1, 16}};
    list.add({"bilateral-window-gpu", "Bilateral smoothing over a 26 x 26 window, repeated passes times",
              SxFilterPlanes::colour, SxFilterPlanes::colour, windowParameters, windowFilter(BilateralWindow::plain)});
    list.add({"bilateral-cartoon-gpu", "Window bilateral smoothing, every other pass spread a quarter wider",
              SxFilterPlanes::colour, SxFilterPlanes::colour, windowParameters, windowFilter(BilateralWindow::cartoon)});
    list.add({"bilateral-vectoon-gpu", "The cartoon schedule, its second half at half the spread and range",
              SxFilterPlanes::colour, SxFilterPlanes::colour, windowParameters, windowFilter(BilateralWindow::vectoon)});
    list.add({"bilateral-edge-gpu", "Window smoothing within regions of like grey, only ever darkening",
              SxFilterPlanes::colour, SxFilterPlanes::colour, windowParameters, colourInPlaceFilter(edgeFilter)});
    list.add({"anisotropic-line-gpu", "Smoothing along the flow of the picture's forms, edges kept",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"radius", 2, 0, 50}, {"passes", 12, 1, 16}, {"amplitude", 30, 0, 500}},
              colourInPlaceFilter(streamlineFilter)});
}
