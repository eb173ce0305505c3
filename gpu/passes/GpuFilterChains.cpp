/*
 * Builds a short filter chain for each effect and runs it over the image in tiles. All effects but
 * local contrast give runChain a reach and a callback that creates the filters, passes the first
 * and last to run and cleans up. Local contrast has its own tile loop, because each tile also
 * needs its part of a small blurred copy of the whole image. The colour lookup reads a second
 * texture, whose content fillColorLookupTable can supply.
 */
#include "gpu/passes/GpuFilterChains.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/SxAppServices.h"
#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageRawDataInput.h"
#include "gpu/GPUImageTextureSamplingFilter.h"
#include "gpu/GPULog.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageColorConversion.h"
#include "gpu/filters/GPUImageContrast.h"
#include "gpu/filters/GPUImageDirectionalBlurs.h"
#include "gpu/filters/GPUImageSaturateContrastGamma.h"
#include "gpu/filters/GPUImageUnsharpMask.h"
#include "gpu/passes/GpuBlurPasses.h"
#include "gpu/passes/GpuPassSteps.h"
#include "gpu/passes/GpuTileRules.h"
#include "gpu/passes/ResizePass.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The colour lookup: a texture-sampling filter that also binds the table on
// texture unit 3 at each draw.
class ColorLookupFilter : public GPUImageTextureSamplingFilter
{
public:
    // The GL name of the table's texture, which belongs to the GPUImageRawDataInput in
    // applyColorLookupGpu and has to outlive the draws.
    GLuint table = 0;

    juce::String getDefaultProgramName() const override { return "GPUImageColorLookup"; }
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override
    {
        if (readBackPending || !beginQuadDraw(vertices, textureCoordinates, texture, 2))
            return false;
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, table);
        // glUniform1i acts on the program in use, so this has to follow beginQuadDraw; 3 is the
        // unit, as in GL_TEXTURE3.
        glUniform1i(program->uniformIndex("inputImageTexture2"), 3);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glActiveTexture(GL_TEXTURE0);
        return finishQuadDraw();
    }
};
} // namespace

bool motionBlurGpu(SxImageRgbaBytes* image, float length, float angle, int mode)
{
    // A round of both passes reaches the length (twice it for the streak).
    const double reach = 2.0 * std::fabs(static_cast<double>(length)) + 2.0;
    return runChain(image, "motionBlurGpu", GpuTilePass::motionBlur, reach, [&](auto run) {
        GPUImageMotionBlur blur;
        blur.useProgramCache = true;
        blur.verifyCachedProgram = true;
        bool ok = blur.setupMotionBlur(length, mode);
        blur.setAngle(angle);
        blur.setPasses(1);
        // A failed setup skips the draw but still reaches cleanUp.
        ok = ok && run(&blur, &blur);
        blur.cleanUp();
        return ok;
    });
}

bool unsharpMaskGpu(SxImageRgbaBytes* image, float radius, float intensity)
{
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    return runChain(image, "unsharpMaskGpu", GpuTilePass::unsharp, gaussianBlurMargin(radius, maximum), [&](auto run) {
        GPUImageUnsharpMaskFilter sharpen;
        sharpen.setupSharpen(radius, intensity);
        const bool ok = run(&sharpen, &sharpen);
        sharpen.cleanUp();
        return ok;
    });
}

bool unsharpMaskLabGpu(SxImageRgbaBytes* image, float radius, float intensityL, float intensityA,
                       float intensityB)
{
    // The margin is the blur's reach (twice the radius), as unsharpMaskGpu's.
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    return runChain(image, "unsharpMaskLabGpu", GpuTilePass::unsharp, gaussianBlurMargin(radius, maximum),
                    [&](auto run) {
        GPUImageRGBToLabColorConversion toLab;
        GPUImageUnsharpMaskChannelFilter sharpen;
        GPUImageLabToRGBColorConversion toRgb;
        toLab.init();
        sharpen.setupSharpen(radius, intensityL, intensityA, intensityB);
        toRgb.init();
        // Only the middle filter sees Lab values: tiles enter toLab as RGB and leave toRgb as RGB,
        // so the image itself is never stored as Lab.
        toLab.addTarget(&sharpen);
        sharpen.addTarget(&toRgb);
        const bool ok = run(&toLab, &toRgb);
        toRgb.cleanUp();
        sharpen.cleanUp();
        toLab.cleanUp();
        return ok;
    });
}

// Makes the blurred surroundings once for the whole image at an eighth of its size, then draws
// each tile with the matching part of that copy as second source. The tiles need no margin, since
// what lies around them comes from the small copy.
bool localContrastGpu(SxImageRgbaBytes* image, float radius, float intensity)
{
    if (bool result; !passHasWork(image, result))
        return result;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    const int width = image->getWidth(), height = image->getHeight();
    SxHeld<SxImageRgbaBytes> small(image->clone());
    // 800 x 600 becomes 100 x 75; a side shorter than 8 pixels would become 0 and is held at 1.
    const int smallWidth = std::max(1, static_cast<int>(width * 0.125)),
              smallHeight = std::max(1, static_cast<int>(height * 0.125));
    // The radius shrinks with the copy and is then widened 2.5 times: 40 gives 12.5 small pixels,
    // about 100 image pixels. Only the small copy has changed so far, so a failure here has
    // nothing to put back.
    if (!resizeGpu(small.get(), SxStrokePoint(float(smallWidth), float(smallHeight)), 1)
        || !gaussianBlurGpu(small.get(), static_cast<float>(radius * 0.125 * 2.5), false))
    {
        logGpuFailure("localContrastGpu: the blurred small copy could not be made; the image is left unchanged");
        return false;
    }
    const int tile = gpuTileEdge(GpuTilePass::localContrast, getProcessorCount(),
                                 GPUImageOpenGLESContext::getMaxTextureSize(), 0);
    // Small-copy pixels per image pixel, per axis.
    const double sx = static_cast<double>(smallWidth) / width, sy = static_cast<double>(smallHeight) / height;
    // Source of every cut and the picture to restore, since finished tiles are written straight
    // into image.
    SxHeld<SxImageRgbaBytes> before(image->clone());
    const bool ok = forEachTile(SxStrokePoint(float(width), float(height)), tile, 0,
                                [&](const SxFloatRect& rect, int tileWidth, int tileHeight, const SxFloatRect&) {
        // The part of the small copy under this tile, with a border for the bilinear taps.
        const double left = rect.left * sx, top = rect.top * sy;
        // The bounds are inclusive and held inside the small copy. For a tile 1000 wide at 2000 in
        // an image 4000 wide, sx is 0.125 and left 250, so x0 = 249, x1 = 376 and the part is 128
        // pixels wide.
        const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(top)) - 1);
        const int x1 = std::min(smallWidth - 1, static_cast<int>(std::ceil(left + tileWidth * sx)) + 1);
        const int y1 = std::min(smallHeight - 1, static_cast<int>(std::ceil(top + tileHeight * sy)) + 1);
        SxHeld<SxImageRgbaBytes> part(new SxImageRgbaBytes(x1 - x0 + 1, y1 - y0 + 1));
        part->copyRectRowsFrom(small.get(), SxFloatRect(float(x0), float(y0), float(x1), float(y1)),
                               SxStrokePoint(0.0f, 0.0f));
        SxHeld<SxImageRgbaBytes> cut(new SxImageRgbaBytes(tileWidth, tileHeight));
        cut->copyRectRowsFrom(before.get(), rect, SxStrokePoint(0.0f, 0.0f));

        GPUImageContrast contrast;
        contrast.init();
        contrast.setSourceBytes(part->getData(), part->getWidth(), part->getHeight());
        // Start and size of the tile as fractions of the part, in that example 1 / 128 and 125 /
        // 128. left is not rounded here, which would shift the blurred copy against the tile.
        contrast.setSrcRegion(SxStrokePoint(float((left - x0) / part->getWidth()), float((top - y0) / part->getHeight())),
                              SxStrokePoint(float(tileWidth * sx / part->getWidth()),
                                            float(tileHeight * sy / part->getHeight())));
        contrast.setIntensity(intensity);
        const bool drawn = runPixelsThrough(cut->getData(), tileWidth, tileHeight, contrast, contrast,
                                            [&](const std::uint8_t* rows, int stride) {
                                                image->copyRectFromBuffer(rows, stride, rect);
                                            });
        contrast.cleanUp();
        return drawn;
    });
    if (!ok)
    {
        logGpuFailure("localContrastGpu: a tile could not be drawn; the image is left unchanged");
        image->copyPixelsFrom(before.get());
    }
    return ok;
}

bool saturateContrastGammaGpu(SxImageRgbaBytes* image, float saturation, float contrast, float gamma,
                              const float lumaWeights[4])
{
    // A reach of 0 gives the tiles no margin, which holds only while the filter works on each
    // pixel by itself.
    return runChain(image, "saturateContrastGammaGpu", GpuTilePass::colour, 0.0, [&](auto run) {
        GPUImageSaturateContrastGamma filter;
        filter.init();
        filter.setLuminanceWeights(lumaWeights);
        filter.setSaturation(saturation);
        filter.setContrast(contrast);
        filter.setGamma(gamma);
        const bool ok = run(&filter, &filter);
        filter.cleanUp();
        return ok;
    });
}

bool applyColorLookupGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* lut, float strength)
{
    // none is only there to be filled in: a missing table is a failure, whatever passHasWork would
    // have returned for it.
    if (bool none; !passHasWork(lut, none))
    {
        logGpuFailure("applyColorLookupGpu: no lookup table");
        return false;
    }
    return runChain(image, "applyColorLookupGpu", GpuTilePass::colour, 0.0, [&](auto run) {
        GPUImageRawDataInput table;
        ColorLookupFilter filter;
        bool ok = table.uploadBytes(lut->getData(), SxStrokePoint(float(lut->getWidth()), float(lut->getHeight())));
        filter.table = table.getOutputTexture();
        filter.initWithShaders(defaultVertexText, colorLookupFragmentText);
        filter.setFloatUniform(strength, "strength");
        ok = ok && run(&filter, &filter);
        filter.cleanUp();
        table.cleanUp();
        return ok;
    });
}

// Fills a table of 64 x 64 x 64 colours laid out as 8 x 8 squares: blue picks the square, red runs
// across it and green down. Warmth above 0 raises red and lowers blue, below 0 does the reverse,
// and 0 gives the neutral table.
void fillColorLookupTable(SxImageRgbaBytes& table, float warmth)
{
    if (table.getWidth() != 512 || table.getHeight() != 512)
        table.resizeTo(512, 512, 50);
    auto shifted = [warmth](float c, float sign) {
        // The term 4c(1 - c) is 0 at both ends and 1 in the middle, so black and white stay put.
        // With warmth 0.1, c = 1/3 moves by 0.089: red goes from 85 to 108, blue to 62, and green
        // stays at 85.
        const float v = c + sign * warmth * 4.0f * c * (1.0f - c);
        return static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(v, 0.0f, 1.0f)));
    };
    for (int blue = 0; blue < 64; ++blue)
        for (int green = 0; green < 64; ++green)
            for (int red = 0; red < 64; ++red)
            {
                // Blue 10, green 5, red 3 lands at x = 2 x 64 + 3 = 131, y = 64 + 5 = 69. The 64
                // squares fill all 512 x 512 pixels, so nothing of the old content is left.
                const int x = (blue % 8) * 64 + red, y = (blue / 8) * 64 + green;
                table.setPixel(SxRgbaPixel::fromArgb(255, shifted(red / 63.0f, 1.0f), shifted(green / 63.0f, 0.0f),
                                                     shifted(blue / 63.0f, -1.0f)),
                               x, y);
            }
}
