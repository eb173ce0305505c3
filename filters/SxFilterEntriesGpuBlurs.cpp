// Registry entries of the GPU blurs, the 3x3 convolution and the GPU
// composites. Each run holds the GPU render lock, which makes the shared GL
// context on first use.
#include "filters/SxFilterEntries.h"

#include <cmath>
#include <memory>

#include "gpu/GPUImage3x3TextureSamplingFilter.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageBoxBlurFilters.h"
#include "gpu/passes/CompositeTexturePasses.h"
#include "gpu/passes/GpuBlurPasses.h"
#include "image/SxResourcePack.h"

namespace
{
// The pixels a fixed-tap blur reaches: its farthest tap (a texel beyond a
// tap between two) times its rounds.
float fixedTapReach(float farthestTap, float size, int rounds)
{
    // With a farthest tap of 3.5, size 2 and 2 rounds this gives (7 + 1) x 2 = 16 pixels. The
    // absolute value keeps the reach positive should the size be negative.
    return (farthestTap * std::abs(size) + 1.0f) * float(rounds);
}

// A fixed-tap blur of the given class over the whole picture, tiled.
template <typename Blur>
SxFilterRun fixedTapBlur(float farthestTap, const char* sizeKey)
{
    // The key name is captured as a bare pointer, not as a copy of its text, so it has to outlive
    // the run. The string literals passed below do.
    return colourInPlaceFilter([farthestTap, sizeKey](auto& image, const auto& v) {
        const ScopedGpuRender render;
        // Created after the lock, so it is also destroyed before the lock is let go.
        Blur blur;
        blur.setPremultiplied(false);
        // A blur without a size key runs at size 1, and the same value goes into the reach, so
        // margin and blur agree.
        const float size = sizeKey != nullptr ? v.number(sizeKey) : 1.0f;
        blur.setSize(size);
        blur.setPasses(v.whole("passes"));
        // The margin lets a tile see the neighbouring pixels its blur reads; too small a margin
        // would show as seams between tiles. It is passed through the clamp because a large spread
        // with many passes can reach further than a texture can hold.
        const bool ok = runTiledFilterChain(&image, &blur, &blur,
                                            float(clampTileMargin(fixedTapReach(farthestTap, size, v.whole("passes")),
                                                                  GPUImageOpenGLESContext::getMaxTextureSize())),
                                            2000);
        // Comes after the result is stored and before the return, so the filter is cleaned up on
        // success and failure alike, still under the lock.
        blur.cleanUp();
        return ok;
    });
}

// The photo's second inputs of the composites.
SxHeld<SxImageRgbaBytes> canvasTexture()
{
    // A missing texture gives a null holder, which is handed on as null for the caller to test.
    const SxHeld<SxImageAlphaByte> canvas(loadResourcePackAlpha("Canvas", "Canvas_Medium_t"));
    if (canvas == nullptr)
        return nullptr;
    // The composites take a colour picture as their second input, so the one-channel texture is
    // copied into one of the same size.
    SxHeld<SxImageRgbaBytes> grey(new SxImageRgbaBytes(canvas->getWidth(), canvas->getHeight()));
    grey->copyFromAlpha(canvas.get());
    return grey;
}

SxHeld<SxImageRgbaBytes> mirrored(const SxImageRgbaBytes& image)
{
    // The flip is done on a clone, so the photo itself stays unmirrored and the caller owns the
    // result.
    SxHeld<SxImageRgbaBytes> copy(image.clone());
    copy->flip(true);
    return copy;
}

using TexturePass = bool (*)(SxImageRgbaBytes*, const SxImageRgbaBytes*, float);

SxFilterRun canvasComposite(TexturePass pass)
{
    // Captures which composite to run; the texture is loaded afresh on each run and freed when the
    // run returns.
    return colourInPlaceFilter([pass](auto& image, const auto& v) {
        const ScopedGpuRender render;
        const SxHeld<SxImageRgbaBytes> canvas = canvasTexture();
        // Without a texture the && stops before the composite is called, so the run reports
        // failure and the picture is left as it was.
        return canvas != nullptr && pass(&image, canvas.get(), v.number("strength"));
    });
}

// For the entries that start at full strength. Lighten and vivid light spell out their own key
// because they start at 0.8 and 0.5.
const SxFilterKey strengthKey{"strength", 1, 0, 1};
// For the blurs that start with 2 passes; box-blur-gpu and equal-weight-blur-gpu define their own,
// starting with 1.
const SxFilterKey passesKey{"passes", 2, 1, 16, true};
} // namespace

// Short passes are called straight from their lambdas, the fixed-tap blurs come from fixedTapBlur,
// and the canvas composites from canvasComposite. Key names must match the text those helpers look
// up: "passes", "strength" and the size key given to fixedTapBlur.
void addGpuBlurFilters(SxFilterList& list)
{
    list.add({"gaussian-blur-gpu", "Near-Gaussian blur from repeated box blurs (sigma about radius / 2)",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"radius", 20, 0, 500}, {"alpha-weighted", 0, 0, 1, true}},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  return gaussianBlurGpu(&image, v.number("radius"), v.flag("alpha-weighted"));
              })});
    list.add({"gaussian-blur-mask-gpu", "The near-Gaussian blur of a mask", SxFilterPlanes::mask, SxFilterPlanes::mask,
              {{"radius", 20, 0, 500}},
              maskFilter([](const auto&, auto& d, const auto& v) {
                  // Blurs d in place, so the mask has to be in d before the lambda is called; the
                  // source parameter is left unnamed.
                  const ScopedGpuRender render;
                  gaussianBlurGpu(&d, v.number("radius"), false);
              })});
    // The default radius of 6 averages 13 x 13 pixels, and the largest, 12, averages 25 x 25.
    list.add({"box-blur-gpu", "Box blur: the mean of the square of 2 x radius + 1 pixels, repeated",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"radius", 6, 0, 12}, {"passes", 1, 1, 16, true}},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  return boxBlurGpu(&image, v.number("radius"), v.whole("passes"));
              })});
    // The outer taps lie one size away, hence the 1.0 for the farthest tap. The defaults give a
    // margin of (1.5 + 1) x 2 = 5 pixels.
    list.add({"fractional-blur-gpu", "Three taps (0.4, 0.2, 0.4) size pixels apart, repeated", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"size", 1.5, 0, 10}, passesKey},
              fixedTapBlur<GPUImageFractionalBoxBlurFilter>(1.0f, "size")});
    // The farthest tap sits between the third and fourth pixel from the centre, so four pixels a
    // side and the centre make nine. If the filter's taps change, this number must follow, as the
    // tile margin is worked out from it.
    list.add({"box4-blur-gpu", "Box blur of nine pixels, taps spread apart", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"spread", 2, 0, 50}, passesKey},
              fixedTapBlur<GPUImageBox4BlurFilter>(3.5f, "spread")});
    list.add({"box8-blur-gpu", "Box blur of seventeen pixels, taps spread apart", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"spread", 2, 0, 50}, passesKey},
              fixedTapBlur<GPUImageBox8BlurFilter>(7.5f, "spread")});
    // The null key name means there is no spread to set. At size 1 and the default 2 passes the
    // margin is (11.5 + 1) x 2 = 25 pixels.
    list.add({"box12-blur-gpu", "Box blur of twenty-five pixels", SxFilterPlanes::colour, SxFilterPlanes::colour,
              {passesKey}, fixedTapBlur<GPUImageBox12BlurFilter>(11.5f, nullptr)});
    list.add({"equal-weight-blur-gpu", "Five taps of equal weight, 1.5 and 3.5 x size pixels a side",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"size", 2, 0, 50}, {"passes", 1, 1, 16, true}},
              fixedTapBlur<GPUImageEqualWeightBoxBlurFilter>(3.5f, "size")});
    // The default kernel adds up to 5 - 4 = 1, so flat areas keep their value. A pixel of 100
    // among neighbours of 90 becomes 500 - 360 = 140.
    list.add({"convolution-3x3-gpu", "A 3 x 3 convolution of every channel (default: sharpen)",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"top-left", 0, -10, 10}, {"top", -1, -10, 10}, {"top-right", 0, -10, 10}, {"left", -1, -10, 10},
               {"centre", 5, -10, 10}, {"right", -1, -10, 10}, {"bottom-left", 0, -10, 10}, {"bottom", -1, -10, 10},
               {"bottom-right", 0, -10, 10}},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  GPUImage3x3ConvolutionFilter convolution;
                  convolution.init();
                  // Laid out row by row from the top left; the order of the values decides which
                  // neighbour each weight applies to.
                  const float kernel[9] = {v.number("top-left"),    v.number("top"),    v.number("top-right"),
                                           v.number("left"),        v.number("centre"), v.number("right"),
                                           v.number("bottom-left"), v.number("bottom"), v.number("bottom-right")};
                  convolution.setConvolutionKernel(kernel);
                  // A 3 x 3 kernel reads one pixel beyond its centre, so a tile margin of 1 is
                  // enough.
                  const bool ok = runTiledFilterChain(&image, &convolution, &convolution, 1.0f, 2000);
                  convolution.cleanUp();
                  return ok;
              })});

    list.add({"overlay-multiply-gpu", "The canvas texture laid over by overlay, then multiplied",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {strengthKey},
              canvasComposite(applyOverlayMultiplyTextureGpu)});
    list.add({"lighten-gpu", "The lighter of the photo and the canvas texture x strength", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"strength", 0.8, 0, 1}}, canvasComposite(applyLightenTextureGpu)});
    list.add({"vivid-light-color-burn-gpu", "The canvas texture by vivid light, then colour burn",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {{"strength", 0.5, 0, 1}},
              canvasComposite(applyVividLightColorBurnTextureGpu)});
    list.add({"mask-blend-gpu", "The mirrored photo where the photo is dark, the photo where it is light",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {strengthKey},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  // This and the mirrored copy are taken before the blend, which writes its result
                  // into the same picture.
                  const SxImageAlphaByte luminance(image);
                  const SxHeld<SxImageRgbaBytes> source = mirrored(image);
                  return applyMaskBlendGpu(&image, source.get(), &luminance, v.number("strength"));
              })});
    list.add({"hand-tint-gpu", "The photo's brightness mapped through the mirrored photo's colours",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {strengthKey},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  const SxHeld<SxImageRgbaBytes> source = mirrored(image);
                  return applyHandTintGpu(&image, source.get(), v.number("strength"));
              })});
}
