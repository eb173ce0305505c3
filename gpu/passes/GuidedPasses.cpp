#include "gpu/passes/GuidedPasses.h"

#include <algorithm>
#include <functional>

#include "generated/ShaderTexts.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/GPUShaderTexts.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageNoiseFilters.h"
#include "gpu/passes/GpuPassSteps.h"
#include "gpu/passes/NoisePasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr int guideUnit = 3;

// The tile frame of the edge-guided passes: every tile with its margin cut
// from an untouched copy of the image, the same rectangle of the edge map
// (opaque grey) on unit 3 as "edgeMap", drawn by the filter and written back
// without its margin. On failure the image is restored.
bool runEdgeGuidedTiles(const char* name, SxImageRgbaBytes* image, const SxImageAlphaByte* edgeMap, int reach,
                        const ScrambledShaderText& text, int passes,
                        const std::function<void(GPUImageGuidedFilter&)>& configure)
{
    if (image == nullptr)
        return false;
    if (image->getData() == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return true;
    if (edgeMap == nullptr)
    {
        logGpuFailure(juce::String(name) + ": no edge map");
        return false;
    }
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
    if (tile < 1 || !filter.initWithShadersAndPasses(defaultVertexText, shaderTextOf(text), std::max(1, passes)))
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
        SxImageAlphaByte edgeTile(tileWidth, tileHeight);
        SxFloatRect edgeRect = rect;
        edgeTile.copyRectFrom(edgeMap, edgeRect, SxStrokePoint(0.0f, 0.0f));
        SxImageRgbaBytes guide(tileWidth, tileHeight);
        guide.copyFromAlpha(&edgeTile);
        glActiveTexture(GL_TEXTURE0 + guideUnit);
        GLuint guideTexture = createLinearClampedTexture(tileWidth, tileHeight, guide.getData());
        glActiveTexture(GL_TEXTURE0);
        filter.bindExtraTexture(guideUnit, guideTexture, "edgeMap");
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
                                  filter.setFloatUniform(seed + 1.0f, "seed");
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
                                  filter.setFloatUniform(seed + 1.0f, "seed");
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
