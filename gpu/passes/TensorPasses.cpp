/*
 * Turns pictures into tensor images of edge directions and runs filters that follow such a field,
 * tile by tile. The orientation chain works on a copy and hands its result over at the end. The
 * smoothing and edge flow passes share one tile loop, which cuts the matching blocks, asks a maker
 * function for a filter and writes the tile's interior back. Margins are computed from the same
 * lengths and pass counts the filters get, so the two must change together. The flow-line mask
 * joins both halves: it computes a field from the mask and smooths along it twice.
 */
#include "gpu/passes/TensorPasses.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "foundation/SxGeometry.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/GPUImageRawDataInput.h"
#include "gpu/filters/GPUImageColorConversion.h"
#include "gpu/filters/GPUImageDirectionalBlurs.h"
#include "gpu/filters/GPUImageGaussianBlur.h"
#include "gpu/filters/GPUImageTensorFlow.h"
#include "gpu/filters/GPUImageTensors.h"
#include "gpu/filters/GPUImageUnsharpMask.h"
#include "gpu/passes/GpuBlurPasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr int tensorTileLimit = 2000;
}

void getTensorAnglesWorkingSize(int width, int height, int& workingWidth, int& workingHeight) noexcept
{
    // The box edges run from 0 to 999, and the + 1 below turns that span into a pixel count: 2000
    // x 1000 is fitted to 999 x 499.5 and comes out as 1000 x 500 after truncation.
    SxFloatRect rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    rect.fitCentredInto(SxFloatRect(0.0f, 0.0f, 999.0f, 999.0f));
    workingWidth = std::max(1, static_cast<int>(rect.right - rect.left + 1.0f));
    workingHeight = std::max(1, static_cast<int>(rect.bottom - rect.top + 1.0f));
}

double tensorAnglesMargin(float blurRadius, float tensorBlur, int width, int height) noexcept
{
    // A negative or non-finite blur counts as 0. computeTensorAnglesGpu applies the same rule
    // before it sets up the filter, so margin and filter derive from equal settings.
    const double blur = std::isfinite(tensorBlur) ? std::max(0.0, static_cast<double>(tensorBlur)) : 0.0;
    const double scale = std::max(width, height) / 1024.0;
    float spread = 0.0f;
    int passes = 1;
    GPUImageBlurTensors::settingsFor(static_cast<float>(blur), spread, passes);
    // The Gaussian pass reaches twice its radius; the differences one pixel;
    // the tensor blur 3 spreads a pass; one more for the bilinear taps.
    const double preBlur = blurRadius > 0.0f && std::isfinite(blurRadius) ? 2.0 * blurRadius : 0.0;
    const double reach = preBlur + 1.0 + GPUImageBlurTensors::reach(spread, passes) + 1.0;
    // The first term grows with the picture: blur 2 on a longer side of 2048 gives (2 + 2 + 5) x 2
    // = 18. On small pictures that term can fall short of the pixels actually read, and the reach
    // takes over.
    return std::max((blur + blur + 5.0) * scale, std::ceil(reach));
}

bool computeTensorAnglesGpu(SxImageRgbaBytes* image, float blurRadius, float tensorBlur, bool keepSize)
{
    if (image == nullptr)
        return false;
    if (image->getData() == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return true;
    const ScopedGpuContext context;
    if (!context.isCurrent())
    {
        logGpuFailure("computeTensorAnglesGpu: no GPU context");
        return false;
    }

    // The chain works on a copy, so that a failure leaves the image as it was.
    std::unique_ptr<SxImageRgbaBytes> work(image->clone());
    if (!keepSize)
    {
        int w = 0, h = 0;
        getTensorAnglesWorkingSize(image->getWidth(), image->getHeight(), w, h);
        work->resizeTo(w, h, 1);
    }

    if (!std::isfinite(tensorBlur) || tensorBlur < 0.0f)
        tensorBlur = 0.0f;
    std::unique_ptr<GPUImageGaussianBlur> blur;
    // Without a usable radius no blur object exists and the chain starts at the tensor filter, so
    // each later use of blur tests for null.
    if (blurRadius > 0.0f && std::isfinite(blurRadius))
    {
        blur = std::make_unique<GPUImageGaussianBlur>();
        blur->setRadius(blurRadius, 2, false);
    }
    GPUImageGetTensors tensors;
    tensors.useProgramCache = true;
    tensors.init();
    GPUImageBlurTensors blurTensors;
    blurTensors.useProgramCache = true;
    blurTensors.init();
    float spread = 0.0f;
    int passes = 1;
    GPUImageBlurTensors::settingsFor(tensorBlur, spread, passes);
    blurTensors.setBlurSpread(spread);
    blurTensors.setPassCount(passes);
    GPUImageGetTensorsAngle angle;
    angle.init();

    // The blur is a group: its exit member feeds the tensors here, while the tile loop below is
    // given its entry member as the start of the chain.
    if (blur != nullptr)
        blur->getExitMember()->addTarget(&tensors);
    tensors.addTarget(&blurTensors);
    blurTensors.addTarget(&angle);

    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    // Measured on the working copy, not on the caller's image: a picture 4000 pixels wide may have
    // been reduced to 1000, and the margin has to suit the pixels the chain really sees.
    const int margin =
        clampTileMargin(tensorAnglesMargin(blurRadius, tensorBlur, work->getWidth(), work->getHeight()), maximum);
    GPUImageOutput* first = blur != nullptr ? static_cast<GPUImageOutput*>(blur->getEntryMember()) : &tensors;
    const bool ok = runTiledFilterChain(work.get(), first, &angle, static_cast<float>(margin), tensorTileLimit);

    angle.cleanUp();
    blurTensors.cleanUp();
    tensors.cleanUp();
    if (blur != nullptr)
        blur->cleanUp();
    if (!ok)
    {
        logGpuFailure("computeTensorAnglesGpu: the tensor chain could not be drawn");
        return false;
    }
    // Only from here on is the caller's image touched. It takes the working size first so that the
    // copy finds equal dimensions.
    if (work->getWidth() != image->getWidth() || work->getHeight() != image->getHeight())
        image->resizeTo(work->getWidth(), work->getHeight(), 50);
    image->copyPixelsFrom(work.get());
    return true;
}

double anisotropicSmoothMargin(float length, float docScale, int passes) noexcept
{
    // The step count is the whole part of the length held between 1 and 4000, so a length of 0
    // still counts one step. The scale's sign is dropped because only the distance matters.
    const double steps = std::isfinite(length) ? std::clamp(std::floor(static_cast<double>(length)), 1.0, 4000.0) : 1.0;
    const double scale = std::isfinite(docScale) ? std::abs(static_cast<double>(docScale)) : 0.0;
    // Each pass reaches its steps and one more pixel for the bilinear taps.
    const double reach = std::max(passes, 1) * (steps * scale + 1.0) + 1.0;
    // For length 7.5, scale 2 and one pass there are 7 steps: the first term is 28 and the reach
    // 14 + 1 + 1 = 16, so 28 wins. With three passes the reach is 3 x 15 + 1 = 46 and wins
    // instead.
    return std::max(std::floor(2.0 * steps * scale), std::ceil(reach));
}

namespace
{
// The block of tensor columns (or rows) that covers image columns first..last
// with one to spare on each side, within the tensor's count; and the mapping
// from the tile's texture coordinate onto it.
void tensorSpan(float first, float last, float ratio, int count, int& from, int& to, float& scale, float& offset)
{
    // Worked case: columns 100 to 199 at ratio 0.5 in a tensor of 500 columns. The start is 50 and
    // the end 100, so the block runs from 49 to 100, which is 52 columns; the scale is 50 / 52 and
    // the offset 1 / 52. Tile coordinate 0 then lands one column into the block, at tensor column
    // 50, and coordinate 1 at 100.
    const double start = first * static_cast<double>(ratio);
    const double end = (last + 1.0) * static_cast<double>(ratio);
    // The clamps keep from inside the tensor and to no smaller than from, so the span is at least
    // 1 and can be divided by even when the tensor is a single column wide.
    from = std::clamp(static_cast<int>(std::floor(start)) - 1, 0, count - 1);
    to = std::clamp(static_cast<int>(std::ceil(end)), from, count - 1);
    const double span = to - from + 1;
    scale = static_cast<float>((last - first + 1.0) * ratio / span);
    offset = static_cast<float>((start - from) / span);
}


// A tensor-following filter set up for one tile: its tensor block and, when
// the filter reads one, the tile's part of the edge map.
using TensorTileFilterMaker = std::function<std::unique_ptr<GPUImageTensorFlowFilter>(
    const SxImageRgbaBytes* tensorTile, const SxImageAlphaByte* edgeTile)>;

// The tiled frame of the tensor-following passes: every tile, with its margin,
// is cut from an untouched copy of the image, its block of the tensor image
// (each axis by its own ratio, at least one pixel) and of the edge map
// uploaded beside it, drawn by the filter the maker sets up, and written back
// without its margin. On failure the image is restored. With a chain the
// filter feeds chainHead and the tile is read back from chainTail (the
// chain's members stay the caller's).
bool runTensorTiles(const char* name, SxImageRgbaBytes* image, const SxImageRgbaBytes* tensor,
                    const SxImageAlphaByte* edgeMap, double reach, const TensorTileFilterMaker& makeFilter,
                    GPUImageInput* chainHead = nullptr, GPUImageOutput* chainTail = nullptr)
{
    if (image == nullptr)
        return false;
    // Tested before the tensor image, so an empty picture succeeds even when no tensor is given.
    if (image->getData() == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return true;
    if (tensor == nullptr || tensor->getData() == nullptr || tensor->getWidth() <= 0 || tensor->getHeight() <= 0)
    {
        logGpuFailure(juce::String(name) + ": no tensor image");
        return false;
    }
    // The map is cut below with the picture's own tile coordinates through raw row pointers; a
    // smaller map would be read beyond its end.
    if (edgeMap != nullptr && (edgeMap->getWidth() != image->getWidth() || edgeMap->getHeight() != image->getHeight()))
    {
        logGpuFailure(juce::String(name) + ": the edge map is not of the image's size");
        return false;
    }
    const ScopedGpuContext context;
    if (!context.isCurrent())
    {
        logGpuFailure(juce::String(name) + ": no GPU context");
        return false;
    }
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    // The margin is settled first because the tile edge is capped with it: a tile and its margins
    // have to fit into one texture.
    const int margin = clampTileMargin(reach, maximum);
    const int tile = capTileEdge(getTileEdge(tensorTileLimit), margin, maximum);
    if (tile < 1)
    {
        logGpuFailure(juce::String(name) + ": no usable tile size");
        return false;
    }
    // Every tile reads the untouched picture; the copy also restores the image
    // after a failure.
    const std::unique_ptr<SxImageRgbaBytes> source(image->clone());
    const float ratioX = static_cast<float>(tensor->getWidth()) / static_cast<float>(image->getWidth());
    const float ratioY = static_cast<float>(tensor->getHeight()) / static_cast<float>(image->getHeight());
    const SxStrokePoint size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));

    const bool ok = forEachTile(size, tile, margin, [&](const SxFloatRect& rect, int tileWidth, int tileHeight,
                                                        const SxFloatRect& margins) {
        int left = 0, right = 0, top = 0, bottom = 0;
        float scaleX = 1.0f, scaleY = 1.0f, offsetX = 0.0f, offsetY = 0.0f;
        // rect is the tile with its margins, edges inclusive, so the tensor block covers the
        // margins as well as the interior.
        tensorSpan(rect.left, rect.right, ratioX, tensor->getWidth(), left, right, scaleX, offsetX);
        tensorSpan(rect.top, rect.bottom, ratioY, tensor->getHeight(), top, bottom, scaleY, offsetY);
        SxImageRgbaBytes tensorTile(right - left + 1, bottom - top + 1);
        tensorTile.copyRectRowsFrom(tensor, SxFloatRect(float(left), float(top), float(right), float(bottom)),
                                    SxStrokePoint(0.0f, 0.0f));
        SxImageRgbaBytes cut(tileWidth, tileHeight);
        cut.copyRectRowsFrom(source.get(), rect, SxStrokePoint(0.0f, 0.0f));
        std::unique_ptr<SxImageAlphaByte> edgeTile;
        if (edgeMap != nullptr)
        {
            edgeTile = std::make_unique<SxImageAlphaByte>(tileWidth, tileHeight);
            for (int y = 0; y < tileHeight; ++y)
                std::copy_n(edgeMap->getRowPointer(static_cast<int>(rect.top) + y) + static_cast<int>(rect.left),
                            tileWidth, edgeTile->getRowPointer(y));
        }

        GPUImageRawDataInput input;
        // Each tile gets a new filter because its tensor block differs. A null result means the
        // setup failed and counts as a tile not drawn, which ends in the image being restored.
        std::unique_ptr<GPUImageTensorFlowFilter> filter = makeFilter(&tensorTile, edgeTile.get());
        bool drawn = filter != nullptr;
        if (drawn)
        {
            filter->setTensorMapping(scaleX, scaleY, offsetX, offsetY);
            drawn = input.uploadBytes(cut.getData(), SxStrokePoint(float(tileWidth), float(tileHeight)));
        }
        if (drawn)
        {
            GPUImageOutput* last = filter.get();
            // The chain objects persist across tiles while this filter is replaced, so the link to
            // the head is made anew each time and the pixels are read at the tail.
            if (chainHead != nullptr && chainTail != nullptr)
            {
                filter->addTarget(chainHead);
                last = chainTail;
            }
            input.addTarget(filter.get());
            input.processData();
            int stride = 0;
            const std::uint8_t* buffer = last->readPixelsToNewBuffer(stride);
            // Four bytes a pixel: a tile 500 pixels wide needs rows of at least 2000 bytes. With a
            // shorter stride the row copy would run into the next row's data, so that counts as a
            // failure.
            drawn = buffer != nullptr && stride >= tileWidth * 4;
            if (drawn)
                image->copyTileInteriorFrom(buffer, stride, rect, margins);
            last->freeReadPixelsBuffer();
        }
        input.cleanUp();
        if (filter != nullptr)
            filter->cleanUp();
        return drawn;
    });
    // Tiles finished before the failing one have already been written into the image, so the whole
    // picture is put back.
    if (!ok)
    {
        image->copyPixelsFrom(source.get());
        logGpuFailure(juce::String(name) + ": the filter could not be drawn");
    }
    return ok;
}
// The smoothing along a tensor tile, passes times (below 2: once).
std::unique_ptr<GPUImageTensorFlowFilter> makeSmoothing(const SxImageRgbaBytes* tensorTile, float length,
                                                        float docScale, int passes)
{
    auto smooth = std::make_unique<GPUImageAnisotropicSmooth>();
    smooth->useProgramCache = true;
    smooth->verifyCachedProgram = true;
    if (!smooth->setup(tensorTile, length, docScale))
        return nullptr;
    smooth->setPassCount(passes);
    return smooth;
}
} // namespace

bool anisotropicSmoothGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* tensor, float length, float docScale,
                          int passes)
{
    return runTensorTiles("anisotropicSmoothGpu", image, tensor, nullptr,
                          anisotropicSmoothMargin(length, docScale, passes),
                          [&](const SxImageRgbaBytes* tensorTile, const SxImageAlphaByte*) {
                              return makeSmoothing(tensorTile, length, docScale, passes);
                          });
}

double anisotropicSmoothSharpenMargin(float length, float motionLength, float sharpenRadius, float lightnessRadius,
                                      float docScale, int maxTextureSize) noexcept
{
    const auto finite = [](float value) { return std::isfinite(value) ? std::fabs(static_cast<double>(value)) : 0.0; };
    const double scaled = std::isfinite(length) && std::isfinite(docScale) ? static_cast<double>(length) * docScale : 0.0;
    const double largest = std::max({finite(motionLength), finite(sharpenRadius), finite(lightnessRadius), scaled});
    // The members' reaches add up along the chain: the smoothing, the motion
    // blur's two passes and the two blurs of the unsharp masks.
    const double reach = anisotropicSmoothMargin(length, docScale, 1) + 2.0 * finite(motionLength) + 2.0
                         + gaussianBlurMargin(sharpenRadius, maxTextureSize)
                         + gaussianBlurMargin(lightnessRadius, maxTextureSize);
    // With length 10, scale 1 and a motion of 20 the first term is 42, while the sum already holds
    // 20 + 40 + 2 = 62 before the two blur margins are added, so the sum decides.
    return std::max(std::trunc(2.1 * largest), reach);
}

bool anisotropicSmoothSharpenGpu(SxImageRgbaBytes* destination, const SxImageRgbaBytes* source,
                                 const SxImageRgbaBytes* tensor, float length, float motionLength, float motionAngle,
                                 float sharpenRadius, float sharpenAmount, float lightnessRadius,
                                 float lightnessAmount, float docScale)
{
    const char* name = "anisotropicSmoothSharpenGpu";
    if (destination == nullptr || source == nullptr)
        return false;
    if (source->getWidth() != destination->getWidth() || source->getHeight() != destination->getHeight())
    {
        logGpuFailure(juce::String(name) + ": the source is not of the destination's size");
        return false;
    }
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    GPUImageMotionBlur motion;
    motion.useProgramCache = true;
    motion.verifyCachedProgram = true;
    GPUImageUnsharpMaskFilter sharpen;
    GPUImageRGBToLabColorConversion toLab;
    GPUImageUnsharpMaskChannelFilter lightness;
    GPUImageLabToRGBColorConversion toRgb;
    // A failed setup is only remembered here: the other members are still set up and linked, so
    // one cleanup serves both outcomes, and ok keeps the tile loop from starting.
    bool ok = motion.setupMotionBlur(motionLength, 0);
    motion.setAngle(motionAngle);
    motion.setPasses(1);
    sharpen.setupSharpen(sharpenRadius, sharpenAmount);
    toLab.init();
    // Only the lightness is sharpened, in Lab.
    lightness.setupSharpen(lightnessRadius, lightnessAmount, 0.0f, 0.0f);
    toRgb.init();
    // The smoothing that comes first is not linked here, because runTensorTiles makes one for each
    // tile and attaches it to motion; toRgb is where the finished tile is read.
    motion.addTarget(&sharpen);
    sharpen.addTarget(&toLab);
    toLab.addTarget(&lightness);
    lightness.addTarget(&toRgb);

    // The destination takes the source's pixels and is worked in place; it is
    // restored when the chain fails.
    std::unique_ptr<SxImageRgbaBytes> before;
    if (destination != source)
    {
        before.reset(destination->clone());
        destination->copyPixelsFrom(source);
    }
    ok = ok && runTensorTiles(name, destination, tensor, nullptr,
                              anisotropicSmoothSharpenMargin(length, motionLength, sharpenRadius, lightnessRadius,
                                                             docScale, maximum),
                              [&](const SxImageRgbaBytes* tensorTile, const SxImageAlphaByte*) {
                                  return makeSmoothing(tensorTile, length, docScale, 1);
                              },
                              &motion, &toRgb);
    // runTensorTiles restores what it was given, which is the source's picture; this second copy
    // brings back the destination's earlier content. With source and destination the same, the
    // first restore is enough.
    if (!ok && before != nullptr)
        destination->copyPixelsFrom(before.get());
    toRgb.cleanUp();
    lightness.cleanUp();
    toLab.cleanUp();
    sharpen.cleanUp();
    motion.cleanUp();
    return ok;
}

bool edgeFlowGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* tensor, float length, float docScale, int passes)
{
    return runTensorTiles("edgeFlowGpu", image, tensor, nullptr, anisotropicSmoothMargin(length, docScale, passes),
                          [&](const SxImageRgbaBytes* tensorTile, const SxImageAlphaByte*) {
                              auto flow = std::make_unique<GPUImageEdgeFlow>();
                              flow->useProgramCache = true;
                              flow->verifyCachedProgram = true;
                              if (!flow->setup(tensorTile, length, passes, docScale))
                                  flow.reset();
                              return std::unique_ptr<GPUImageTensorFlowFilter>(std::move(flow));
                          });
}

bool edgeFlowEdgeAwareGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* tensor, const SxImageAlphaByte* edgeMap,
                          float length, float sigma, float docScale, int passes)
{
    // runTensorTiles takes a null edge map as a pass without one, so a missing map has to be
    // refused before it gets there.
    if (edgeMap == nullptr)
    {
        logGpuFailure("edgeFlowEdgeAwareGpu: no edge map");
        return false;
    }
    return runTensorTiles("edgeFlowEdgeAwareGpu", image, tensor, edgeMap,
                          anisotropicSmoothMargin(length, docScale, passes),
                          [&](const SxImageRgbaBytes* tensorTile, const SxImageAlphaByte* edgeTile) {
                              auto aware = std::make_unique<GPUImageEdgeFlowEdgeAware>();
                              aware->useProgramCache = true;
                              aware->verifyCachedProgram = true;
                              if (!aware->setup(tensorTile, edgeTile, length, sigma, docScale))
                                  aware.reset();
                              else
                                  aware->setPassCount(passes);
                              return std::unique_ptr<GPUImageTensorFlowFilter>(std::move(aware));
                          });
}

bool makeFlowLineMask(SxImageAlphaByte* mask, float iterations, float lineRadius, float tensorBlur)
{
    if (mask == nullptr)
        return false;
    const int width = mask->getWidth(), height = mask->getHeight();
    if (mask->getData() == nullptr || width <= 0 || height <= 0)
        return true;
    // The constant is 1 / 1024, so a mask with a longer side of 2048 has a unit of 2 pixels.
    const float unit = static_cast<float>(std::max(width, height)) * 0.0009765625f;

    // The tensor image of the mask at the working size.
    int u = 0, v = 0;
    // The field is measured on a resized copy while the smoothing runs at the mask's full size;
    // runTensorTiles maps one onto the other by ratio.
    getTensorAnglesWorkingSize(width, height, u, v);
    SxImageAlphaByte reduced(mask);
    reduced.resizeTo(u, v, 1);
    SxImageRgbaBytes tensor(u, v);
    tensor.copyFromAlpha(&reduced);
    // The steps work on local images and the mask is written by the last assignment alone, so an
    // early return leaves it unchanged.
    if (!computeTensorAnglesGpu(&tensor, 0.0f, tensorBlur, false))
        return false;

    // Bounds the pass count below: 0 gives 1 pass, 2.5 gives int(13.5) = 13 and the upper limit of
    // 1000 gives 5001. A non-finite value counts as 0.
    const float steps = std::isfinite(iterations) ? std::clamp(iterations, 0.0f, 1000.0f) : 0.0f;
    SxImageRgbaBytes grey(width, height);
    grey.copyFromAlpha(mask);
    if (!anisotropicSmoothGpu(&grey, &tensor, 7.5f, unit, static_cast<int>(steps * 5.0f + 1.0f)))
        return false;
    SxImageAlphaByte lines(width, height);
    lines.setFromRgbaAverage(grey);

    // Dark lines against the local mean, as 255 on 0.
    SxImageAlphaByte picked(width, height);
    lines.thresholdAgainstLocalMean(&picked, unit * lineRadius, 0.2f);
    picked.invert();

    grey.copyFromAlpha(&picked);
    // The field computed from the mask is used again, so the lines are softened along the same
    // directions. Length 3.5 means 3 steps of half a unit, much shorter than the first smoothing:
    // 3 pixels against 14 at a longer side of 2048.
    if (!anisotropicSmoothGpu(&grey, &tensor, 3.5f, unit * 0.5f, 1))
        return false;
    mask->setFromRgbaAverage(grey);
    return true;
}
