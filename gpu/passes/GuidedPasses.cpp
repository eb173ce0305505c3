#include "gpu/passes/GuidedPasses.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <functional>

#include "generated/ShaderTexts.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/GPUShaderTexts.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageNoiseFilters.h"
#include "gpu/passes/GpuPassSteps.h"
#include "gpu/filters/GPUImageTensorFlow.h"
#include "gpu/passes/NoisePasses.h"
#include "gpu/passes/StreamlinePasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr int guideUnit = 3;

// The guide picture of one tile (rect with its margin, at column, row of a
// grid of tile pixels with margin pixels around each); it may set the
// filter's per-tile uniforms.
using GuideMaker = std::function<std::unique_ptr<SxImageRgbaBytes>(
    const SxFloatRect& rect, int column, int row, int tile, int margin, GPUImageGuidedFilter& filter)>;

// The tile frame of the guided passes: every tile with its margin cut from an
// untouched copy of the image, its guide picture on unit 3 under the guide
// uniform's name, drawn by the filter (passes times) and written back without
// its margin. On failure the image is restored.
bool runGuidedTiles(const char* name, SxImageRgbaBytes* image, double reach, const juce::String& fragmentText,
                    int passes, const std::function<void(GPUImageGuidedFilter&)>& configure,
                    const char* guideUniform, const GuideMaker& makeGuide)
{
    if (image == nullptr)
        return false;
    if (image->getData() == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return true;
    const ScopedGpuContext context;
    if (!context.isCurrent())
    {
        logGpuFailure(juce::String(name) + ": no GPU context");
        return false;
    }
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    const int margin = clampTileMargin(reach, maximum);
    const int tile = capTileEdge(getTileEdge(2000), margin, maximum);
    GPUImageGuidedFilter filter;
    filter.useProgramCache = true;
    filter.verifyCachedProgram = true;
    filter.programName = name;
    if (tile < 1 || !filter.initWithShadersAndPasses(defaultVertexText, fragmentText, std::max(1, passes)))
    {
        logGpuFailure(juce::String(name) + ": the filter could not be set up");
        filter.cleanUp();
        return false;
    }
    configure(filter);
    const std::unique_ptr<SxImageRgbaBytes> source(image->clone());
    const SxStrokePoint size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    const bool ok = forEachTile(size, tile, margin, [&](const SxFloatRect& rect, int tileWidth, int tileHeight,
                                                        const SxFloatRect& margins) {
        SxImageRgbaBytes cut(tileWidth, tileHeight);
        cut.copyRectRowsFrom(source.get(), rect, SxStrokePoint(0.0f, 0.0f));
        const int column = static_cast<int>(rect.left + margins.left) / tile;
        const int row = static_cast<int>(rect.top + margins.top) / tile;
        const std::unique_ptr<SxImageRgbaBytes> guide = makeGuide(rect, column, row, tile, margin, filter);
        glActiveTexture(GL_TEXTURE0 + guideUnit);
        GLuint guideTexture = createLinearClampedTexture(guide->getWidth(), guide->getHeight(), guide->getData());
        glActiveTexture(GL_TEXTURE0);
        filter.bindExtraTexture(guideUnit, guideTexture, guideUniform);
        filter.setTileOrigin(rect.left, rect.top);
        const bool drawn = runPixelsThrough(cut.getData(), tileWidth, tileHeight, filter, filter,
                                            [&](const std::uint8_t* rows, int stride) {
                                                image->copyTileInteriorFrom(rows, stride, rect, margins);
                                            });
        glDeleteTextures(1, &guideTexture);
        return drawn;
    });
    filter.cleanUp();
    if (!ok)
    {
        image->copyPixelsFrom(source.get());
        logGpuFailure(juce::String(name) + ": the filter could not be drawn; the image is left unchanged");
    }
    return ok;
}

// The edge passes' frame: the guide is the tile's rectangle of the edge map
// as opaque grey ("edgeMap"; 0 where the map does not reach).
bool runEdgeGuidedTiles(const char* name, SxImageRgbaBytes* image, const SxImageAlphaByte* edgeMap, int reach,
                        const ScrambledShaderText& text, int passes,
                        const std::function<void(GPUImageGuidedFilter&)>& configure)
{
    if (image != nullptr && edgeMap == nullptr)
    {
        logGpuFailure(juce::String(name) + ": no edge map");
        return false;
    }
    return runGuidedTiles(name, image, reach, shaderTextOf(text), passes, configure, "edgeMap",
                          [&](const SxFloatRect& rect, int, int, int, int, GPUImageGuidedFilter&) {
                              const int width = static_cast<int>(rect.right - rect.left) + 1;
                              const int height = static_cast<int>(rect.bottom - rect.top) + 1;
                              SxImageAlphaByte edgeTile(width, height);
                              SxFloatRect edgeRect = rect;
                              edgeTile.copyRectFrom(edgeMap, edgeRect, SxStrokePoint(0.0f, 0.0f));
                              auto guide = std::make_unique<SxImageRgbaBytes>(width, height);
                              guide->copyFromAlpha(&edgeTile);
                              return guide;
                          });
}
} // namespace

int guidedPassMargin(int width, int height, float radius, int passes) noexcept
{
    return diffuseMargin(width, height, radius, passes);
}

bool edgeJitterGpu(SxImageRgbaBytes* image, const SxImageAlphaByte* edgeMap, float jitterRadius,
                   float edgeDifference, float seed, int passes)
{
    if (image == nullptr)
        return false;
    return runEdgeGuidedTiles("edgeJitterGpu", image, edgeMap,
                              guidedPassMargin(image->getWidth(), image->getHeight(), jitterRadius, passes),
                              edgeJitterFragmentText, passes, [&](GPUImageGuidedFilter& filter) {
                                  filter.setFloatUniform(shaderSeed(seed + 1.0f), "seed");
                                  filter.setFloatUniform(jitterRadius, "jitterRadius");
                                  filter.setFloatUniform(edgeDifference, "edgeDifference");
                              });
}

bool edgeJitterGpu(SxImageAlphaByte* image, const SxImageAlphaByte* edgeMap, float jitterRadius,
                   float edgeDifference, float seed, int passes)
{
    return runOnGreyMask(image, [&](SxImageRgbaBytes* grey) {
        return edgeJitterGpu(grey, edgeMap, jitterRadius, edgeDifference, seed, passes);
    });
}

bool edgeDiffuseGpu(SxImageRgbaBytes* image, const SxImageAlphaByte* edgeMap, float diffuseRadius, float seed,
                    int passes)
{
    if (image == nullptr)
        return false;
    return runEdgeGuidedTiles("edgeDiffuseGpu", image, edgeMap,
                              guidedPassMargin(image->getWidth(), image->getHeight(), diffuseRadius, passes),
                              edgeDiffuseFragmentText, passes, [&](GPUImageGuidedFilter& filter) {
                                  filter.setFloatUniform(shaderSeed(seed + 1.0f), "seed");
                                  filter.setFloatUniform(diffuseRadius, "diffuseRadius");
                              });
}

bool edgeDiffuseGpu(SxImageAlphaByte* image, const SxImageAlphaByte* edgeMap, float diffuseRadius, float seed,
                    int passes)
{
    return runOnGreyMask(image, [&](SxImageRgbaBytes* grey) {
        return edgeDiffuseGpu(grey, edgeMap, diffuseRadius, seed, passes);
    });
}

juce::String tensorLineIntegralText(float length)
{
    return shaderTextOf(tensorFlowFragmentText).replace("HARD_CODED_LENGTH", GPUImageTensorFlowFilter::lengthLiteral(length));
}

int tensorLineIntegralMargin(float length, float scale, int passes) noexcept
{
    const double step = std::isfinite(scale) ? std::fabs(static_cast<double>(scale)) : 0.0;
    const double spoken = std::isfinite(length) ? static_cast<double>(length) * step : 0.0;
    const double steps = GPUImageTensorFlowFilter::lengthLiteral(length).getDoubleValue();
    const double reach = std::max(1, passes) * (steps * step + 1.0);
    return static_cast<int>(std::min(std::max(spoken, reach), 1.0e6));
}

bool tensorLineIntegralGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* tensor, float length, float sigma,
                           float scale, float seed, int passes)
{
    if (image == nullptr)
        return false;
    if (image->getWidth() > 0 && image->getHeight() > 0 &&
        (tensor == nullptr || tensor->getData() == nullptr || tensor->getWidth() <= 0 || tensor->getHeight() <= 0))
    {
        logGpuFailure("tensorLineIntegralGpu: no tensor image");
        return false;
    }
    const SxStrokePoint imageSize(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    const SxStrokePoint tensorSize(static_cast<float>(tensor != nullptr ? tensor->getWidth() : 0),
                                   static_cast<float>(tensor != nullptr ? tensor->getHeight() : 0));
    return runGuidedTiles(
        "tensorLineIntegralGpu", image, tensorLineIntegralMargin(length, scale, passes), tensorLineIntegralText(length),
        passes,
        [&](GPUImageGuidedFilter& filter) {
            filter.setFloatUniform(shaderSeed(seed + 1.0f), "seed");
            filter.setFloatUniform(sigma, "SIGMA");
            filter.setFloatUniform(scale, "Scale");
            filter.setPointUniform(SxStrokePoint(tensorSize.x / imageSize.x, tensorSize.y / imageSize.y),
                                   "tensorRatio");
        },
        "tensors",
        [&](const SxFloatRect&, int column, int row, int tile, int margin, GPUImageGuidedFilter& filter) {
            const SxFloatRect tensorRect = getTensorTileRect(imageSize, tensorSize, tile, column, row, margin);
            auto guide = std::make_unique<SxImageRgbaBytes>(static_cast<int>(tensorRect.right - tensorRect.left) + 1,
                                                            static_cast<int>(tensorRect.bottom - tensorRect.top) + 1);
            guide->copyRectRowsFrom(tensor, tensorRect, SxStrokePoint(0.0f, 0.0f));
            filter.setFloatUniform(static_cast<float>(guide->getWidth()), "tensorWidth");
            filter.setFloatUniform(static_cast<float>(guide->getHeight()), "tensorHeight");
            filter.setPointUniform(SxStrokePoint(tensorRect.left, tensorRect.top), "tensorOrigin");
            return guide;
        });
}
