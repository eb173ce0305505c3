/*
 * Feeds pixels from main memory to two composite filters by wrapping them in a view that the
 * filter owns while the caller keeps the pixels. For a resize the order is setSource, then
 * setSourcePixelRegion if only a part is wanted, then setupForSize, which works out the scale from
 * the region's width.
 */
#include "gpu/filters/GPUImageContrast.h"

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// A view of the caller's pixels (not copied, not owned), or null without pixels.
std::unique_ptr<SxImageRgbaBytes> viewOf(const SxRgbaPixel* pixels, int width, int height)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return nullptr;
    // The constructor takes a non-const pointer, so const is cast away; writing through the view
    // would change the caller's pixels.
    return std::make_unique<SxImageRgbaBytes>(width, height, const_cast<SxRgbaPixel*>(pixels));
}
} // namespace

void GPUImageContrast::init()
{
    initWithShaders(compositeVertexText, contrastFragmentText);
    // Sends the stored intensity to the new program, so a value set before init still counts.
    setIntensity(intensity);
}

void GPUImageContrast::setSourceBytes(const SxRgbaPixel* pixels, int width, int height)
{
    sourceView = viewOf(pixels, width, height);
    setSrcImage(sourceView.get());
}

void GPUImageContrast::setIntensity(float value)
{
    intensity = value;
    setFloatUniform(value, "intensity");
}

void GPUImageResize::init()
{
    initWithShaders(compositeVertexText, resizeFragmentText);
}

void GPUImageResize::setSource(const SxRgbaPixel* pixels, int width, int height, int type)
{
    sourceView = viewOf(pixels, width, height);
    setSrcImage(sourceView.get());
    resizeType = type;
    regionWidth = width;
    // A new source drops the earlier region, so setSourcePixelRegion has to follow setSource.
    setSrcRegion(SxStrokePoint(0.0f, 0.0f), SxStrokePoint(1.0f, 1.0f));
}

void GPUImageResize::setSourcePixelRegion(double left, double top, double width, double height)
{
    if (sourceView == nullptr)
        return;
    const double w = sourceView->getWidth(), h = sourceView->getHeight();
    regionWidth = width;
    // The region is passed as fractions, the second point being its size and not its far corner:
    // left 50 and width 100 of a 200 pixel wide source give 0.25 and 0.5.
    setSrcRegion(SxStrokePoint(static_cast<float>(left / w), static_cast<float>(top / h)),
                 SxStrokePoint(static_cast<float>(width / w), static_cast<float>(height / h)));
}

void GPUImageResize::setupForSize(SxStrokePoint size)
{
    GPUImageComposite::setupForSize(size);
    // A region 100 pixels wide drawn 300 wide gives scale 3; an empty region falls back to 1
    // instead of dividing by zero.
    scale = regionWidth > 0.0 ? static_cast<float>(size.x / regionWidth) : 1.0f;
    if (program == nullptr || !GPUImageOpenGLESContext::acquire())
        return;
    program->use();
    glUniform1f(program->uniformIndex("scale"), scale);
    glUniform1i(program->uniformIndex("resizeType"), resizeType);
}
