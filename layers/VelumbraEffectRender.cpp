// Alla Prima: the render. The processor prepares the colour source, the brush
// sheet and the dab lists; the GPU draws the dabs, the finish overlay and the
// relief lights; the processor composes the painting through the brush mask.
#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/SxTiming.h"
#include "foundation/SxWorkerPool.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/OverlayTexturePass.h"
#include "gpu/ReliefLightPass.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRendererVBOTextured_Spill.h"
#include "gpu/SpriteSheet.h"
#include "image/SxAlphaFeathering.h"
#include "image/SxBoxBlur.h"
#include "image/SxHslAdjustment.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "layers/CanvasLayerBase.h"
#include "layers/EffectSprites.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerManager.h"
#include "layers/SharedStrokeMask.h"
#include "layers/VelumbraBrushStyle.h"
#include "layers/VelumbraEffect.h"

namespace
{
using AlphaHandle = SxHeld<SxImageAlphaByte>;
using RgbaHandle = SxHeld<SxImageRgbaBytes>;

int roundSeed(float seed)
{
    // lround goes to the nearest whole number, so 41.6 seeds 42 where a plain cast would give 41.
    return (int) std::lround(seed);
}
} // namespace

void VelumbraEffect::getColourSourceSize(int width, int height, int& sourceWidth, int& sourceHeight) const
{
    // The fitted spans are cut to whole pixels and one is added, so a span of 799.4 gives 800. The
    // lower bound of 1 keeps the result usable as an image size.
    SxFloatRect fitted = SxFloatRect::ofImage(width, height);
    fitted.fitCentredInto(getMaxWorkingSize());
    sourceWidth = std::max(1, (int) (fitted.right - fitted.left) + 1);
    sourceHeight = std::max(1, (int) (fitted.bottom - fitted.top) + 1);
}

//==== Rendering ============================================================================

SxImageRgbaBytes* VelumbraEffect::getSourceImage(LayerRenderParams* params)
{
    // The dabs take their colours from the base photo when there is one, even if the layer's input
    // is a different picture; the size of the painting still comes from the input.
    return params->baseImage != nullptr ? params->baseImage : params->inputImage;
}

// Runs in two stages: the costly painting goes into paintImage when it is stale, then
// applyBrushEdits composes it into outputImage. A null result means that the first stage did not
// succeed.
SxImageRgbaBytes* VelumbraEffect::renderWithCache(LayerRenderParams* params)
{
    if (params->inputImage == nullptr)
        return outputImage;
    // Passed to processWhenStale by reference and then used as the area that applyBrushEdits
    // composes again.
    SxFloatRect rect;
    if (!processWhenStale(params, paintImage, rect))
        return nullptr;
    applyBrushEdits(params, rect);

    // This has to follow applyBrushEdits, which reads paintImage and composes through the brush
    // mask.
    if (params->memorySaving)
    {
        deletePaintImage();
        releaseAndClear(brushMask);
    }
    return outputImage;
}

// Works on the given rectangle alone: it puts the backdrop back into outputImage and then lays the
// painting over it. The dabs are not drawn again, so a brush edit costs only this composition.
void VelumbraEffect::applyBrushEdits(LayerRenderParams* params, const SxFloatRect& rect)
{
    SxImageRgbaBytes* input = params->inputImage;
    if (outputImage == nullptr || input == nullptr || rect.isEmptyValue())
        return;

    // A layer directly above the photo shows nothing where it is brushed
    // off; a higher one shows the layers below.
    if (input == params->baseImage)
        outputImage->clearRect(rect);
    else
        outputImage->copyRectFrom(input, rect, {rect.left, rect.top});

    // The backdrop has to be restored first, or the painting would be laid over the result of the
    // previous composition.
    composeThroughMask(outputImage, paintImage, *params, rect);
}

void VelumbraEffect::clearImageBorder(SxImageRgbaBytes* image, int n)
{
    // A width of zero or less leaves the image as it is.
    if (image == nullptr || n <= 0)
        return;
    const int w = image->getWidth();
    const int h = image->getHeight();
    // Only alpha is set to zero; the colour bytes of the border pixels keep their values.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (y < n || y >= h - n - 1 || x < n || x >= w - n - 1)
                image->getData()[x + y * w].alpha = 0;
}

SxImageRgbaBytes* VelumbraEffect::selectBrushSheet(float& density, float& sizeFactor, float& textureFactor,
                                                   juce::String& atlasText, LayerRenderParams* params)
{
    // The style is validated before it is used as an index into velumbraBrushStyles.
    const int style = getValidBrushStyle();
    const VelumbraBrushStyle& entry = velumbraBrushStyles[style];
    // The three factors are set before anything is loaded, so the caller gets them even when the
    // sheet is missing.
    density = entry.density;
    sizeFactor = entry.sizeFactor;
    textureFactor = entry.textureFactor;

    const bool abstract = style == velumbraAbstractBrushStyle;
    const juce::String sheetGroup = abstract ? "Brushes_Abstract"
                                    : params->presetPreview ? "Brushes_02_Small"
                                                            : "Brushes_02";
    // Previews use the same atlas text as full renders although their sheet comes from the small
    // group; process passes 0.25 to sheet.load to go with it.
    const juce::String atlasGroup = abstract ? "Brushes_Abstract" : "Brushes_02";
    atlasText = readAtlasText(atlasGroup, entry.atlas);
    SxImageRgbaBytes* sheet = loadResourcePackRgba(sheetGroup, entry.sheet);
    // A sheet is of no use without its atlas. If either is missing the image is released and null
    // is returned, so the caller has a single pointer to test.
    if (sheet == nullptr || atlasText.isEmpty())
    {
        juce::Logger::writeToLog("Brush sheet \"" + juce::String(entry.sheet) + "\" is missing from the resource pack");
        releaseAndClear(sheet);
    }
    return sheet;
}

float VelumbraEffect::getStrokeReliefStrength(const LayerRenderParams& params) const
{
    // Bristle style 2 gets its relief from paintStrokes instead, so the dab renderer adds none.
    // Otherwise a bristleDepth of 0.5 gives 6, or 5 when saving memory.
    return bristleStyle == 2 ? 0.0f : bristleDepth * (params.memorySaving ? 10.0f : 12.0f);
}

void VelumbraEffect::applyOverlayTexture(SxImageRgbaBytes* colorSource, LayerRenderParams* params)
{
    const juce::String name = getEffectiveOverlayName();
    const float strength = getEffectiveOverlayStrength();
    // An empty name or a strength of exactly zero means no finish, and the texture is not loaded
    // at all.
    if (colorSource == nullptr || name.isEmpty() || strength == 0.0f)
        return;
    const juce::String group = params->presetPreview ? "Thumbnail_Artistic_Overlay" : "Artistic_Overlay";
    RgbaHandle texture(loadResourcePackRgba(group, name));
    // A missing texture is logged and the colours stay without a finish; the render itself goes
    // on.
    if (texture == nullptr)
    {
        juce::Logger::writeToLog("Artistic finish \"" + name + "\" is missing from the resource pack");
        return;
    }
    // Full strength reaches the GPU pass as 0.75, and 0.8 as 0.6.
    applyOverlayTextureGpu(colorSource, texture.get(), strength * 0.75f);
}

// Builds paintImage in a fixed order: colour source, brush sheet, dab lists, GPU drawing, bristle
// depth, canvas light. It does not write the composed result; applyBrushEdits does that afterwards
// from paintImage.
void VelumbraEffect::process(LayerRenderParams* params)
{
    Layer::process(params);
    SxImageRgbaBytes* input = params->inputImage;
    SxImageRgbaBytes* source = getSourceImage(params);
    // The output image is tested only after the base class has run its own process step.
    if (outputImage == nullptr || input == nullptr || source == nullptr)
        return;

    // Lives until the method returns, so it spans the overlay, dab and relief passes below.
    const ScopedGpuRender gpu;
    const int width = input->getWidth();
    const int height = input->getHeight();
    const float s = params->scale;
    const bool preview = params->presetPreview;
    const bool memorySaving = params->memorySaving;

    // The mask is not read in this method; it has to be there for the composition that follows.
    rebuildBrushMask(width, height, params);

    prepareRender();
    markTimingStart();

    // The colours the dabs pick up: the photo, enhanced, recoloured and with
    // the artistic finish, at the working size. A larger photo is scaled
    // down first, so the work is done at the size the dabs read; a smaller
    // one is worked at its own size and then scaled up.
    int colourWidth = width;
    int colourHeight = height;
    // Previews skip the fitting and keep the input size as their colour size.
    if (!preview)
        getColourSourceSize(width, height, colourWidth, colourHeight);
    // One smaller side is enough. With a 4000 by 3000 photo and a colour size of 1000 by 750 the
    // photo is scaled down here; with a colour size above the photo's, the enlargement waits until
    // the colours are finished.
    const bool scaleFirst = colourWidth < width || colourHeight < height;
    const SxImageRgbaBytes* colourPhoto = source;
    const SxImageRgbaBytes* colourBase = params->baseImage;
    RgbaHandle scaledPhoto;
    RgbaHandle scaledBase;
    if (scaleFirst)
    {
        scaledPhoto.reset(new SxImageRgbaBytes(colourWidth, colourHeight));
        scaledPhoto->drawScaled(source, SxFloatRect::ofImage(width, height),
                                SxFloatRect::ofImage(colourWidth, colourHeight), 3);
        colourPhoto = scaledPhoto.get();
        // When the base image is also the source, the copy just scaled serves for both and a
        // second scaling is saved.
        if (colourBase == source)
            colourBase = colourPhoto;
        else if (colourBase != nullptr)
        {
            scaledBase.reset(new SxImageRgbaBytes(colourWidth, colourHeight));
            scaledBase->drawScaled(colourBase, SxFloatRect::ofImage(colourBase->getWidth(), colourBase->getHeight()),
                                   SxFloatRect::ofImage(colourWidth, colourHeight), 3);
            colourBase = scaledBase.get();
        }
    }
    RgbaHandle colorSource(new SxImageRgbaBytes(colourPhoto->getWidth(), colourPhoto->getHeight()));
    adjustSaturation(colourPhoto, colorSource.get(), getColourSourceSaturation());
    recolorImage(colorSource.get(), params);
    applyOverlayTexture(colorSource.get(), params);
    // Carries the base image's transparency into the colours, after the steps that change them.
    // The base has been brought to the colour size above if the photo was scaled first.
    if (colourBase != nullptr)
        colorSource->multiplyAlphaByImageAlpha(colourBase);
    // colourPhoto and colourBase may point into these two images, so neither may be used from here
    // on.
    scaledPhoto.reset();
    scaledBase.reset();
    // Still true only where the photo was not scaled first and the colour size differs from it,
    // which is the enlarging case.
    if (colorSource->getWidth() != colourWidth || colorSource->getHeight() != colourHeight)
    {
        RgbaHandle fitted(new SxImageRgbaBytes(colourWidth, colourHeight));
        fitted->drawScaled(colorSource.get(), SxFloatRect::ofImage(width, height),
                           SxFloatRect::ofImage(colourWidth, colourHeight), 3);
        colorSource = std::move(fitted);
    }
    // Turns painting coordinates into colour source coordinates: for 1000 colour pixels over a
    // width of 4000 it is 0.25, so a dab at x 2000 reads its colour at 500.
    const float colourScale = (float) colourWidth / (float) width;

    // The strokes land on a transparent painting; where no dab falls it stays so.
    deletePaintImage();
    paintImage = new SxImageRgbaBytes(width, height);

    float density = 1.0f;
    float sizeFactor = 1.0f;
    float textureFactor = 1.0f;
    juce::String atlasText;
    SxImageRgbaBytes* sheetImage = selectBrushSheet(density, sizeFactor, textureFactor, atlasText, params);

    // Canvas texture of the dabs and of the canvas light, as the canvas layer
    // publishes it.
    int canvasStyle = 0;
    float canvasScale = 0.125f;
    // Without a manager the canvas falls back to style 0 and the scale set above.
    if (manager != nullptr)
    {
        canvasStyle = manager->getSharedSettings().getIntValue("velumbraCanvasStyle", 0);
        canvasScale = (float) manager->getSharedSettings().getDoubleValue("velumbraCanvasScale", 0.0);
    }
    const AlphaHandle canvas(CanvasLayerBase::loadCanvasTexture(canvasStyle));
    // The offset keeps the texture scale above zero: a canvasScale of 0 gives 0.125 and one of 1
    // gives 0.375, each times the render scale.
    const float canvasTextureScale = (canvasScale * 0.25f + 0.125f) * s;

    GLuint dabsOnGpu = 0; // the dabs' picture when it stayed on the GPU
    // Without a sheet no dab is drawn and the painting stays transparent, but the rest of the
    // method still runs.
    if (sheetImage != nullptr)
    {
        // Bristle edges: the feathered, blurred outline of every dab goes into
        // the sheet's red channel, which carries the bristle texture.
        if (makesBristleEdges())
        {
            const bool thick = bristleStyle == 1;
            SxImageAlphaByte edges(sheetImage->getWidth(), sheetImage->getHeight());
            sheetImage->extractChannel(&edges, 0);
            // The radius is cut to a whole number: at scale 1 the thick edges use 1 and the others
            // 2. The blur below keeps its fraction.
            featherAlphaEdges(&edges, &edges, (int) ((thick ? 1.5f : 2.25f) * s), true, nullptr, 128);
            const float blur = thick ? (memorySaving ? 2.75f : 3.5f) : (memorySaving ? 0.25f : 1.5f);
            blurAlphaFractional(&edges, &edges, blur * s);
            sheetImage->setChannel(&edges, 1);
        }

        // A thickness of 0 scales the density by 0.4 and one of 1 by 1.3; a preview then takes
        // four fifths of that.
        density *= brushThickness * 0.9f + 0.4f;
        if (preview)
            density *= 0.8f;

        SpriteSheet sheet;
        sheet.load(sheetImage, atlasText, preview ? 0.25f : 1.0f);

        StrokeGrid grid;
        grid.sheet = &sheet;
        grid.colours = colorSource.get();
        grid.colourScale = colourScale;
        grid.density = density;
        grid.sizeFactor = sizeFactor;
        // A quarter of the texture remains at a bristleStrength of 0, and at 1 the style's full
        // factor applies.
        grid.textureStrength = (bristleStrength * 0.75f + 0.25f) * textureFactor;
        grid.width = width;
        grid.height = height;

        const int style = getValidBrushStyle();
        // At scale 1 and a size factor of 1, a brushSize of 0.5 gives 42.5 for styles 9 and 10 and
        // 27.5 for the others.
        const float strokeSize = (style == 9 || style == 10) ? (brushSize * 45.0f + 20.0f) * s * sizeFactor
                                                             : (brushSize * 25.0f + 15.0f) * s * sizeFactor;
        OwnedSprites strokes;
        // The main dabs, the detail dabs and the bristle-depth pass each start from their own
        // seed. Adding an ellipse therefore leaves the main dabs and the depth pass with the same
        // random numbers as before.
        seedSharedRandom(roundSeed(seed));
        addMainStrokes(strokes.list, grid, strokeSize);
        // The grid makes the dabs row by row; shuffling stops them from overlapping in that
        // regular order.
        shuffleSprites(strokes.list);
        if (!detailEllipses.empty() && !preview)
        {
            seedSharedRandom(roundSeed(seed) + 100);
            std::vector<Sprite*> detail;
            addDetailStrokes(detail, grid, params);
            shuffleSprites(detail);
            // The detail dabs are shuffled on their own and appended, so they stay behind the main
            // ones in the list. From here on strokes holds their pointers too.
            strokes.list.insert(strokes.list.end(), detail.begin(), detail.end());
        }

        const float lightStrength = getStrokeReliefStrength(*params);
        {
            SpriteRendererVBOTextured_Spill renderer(&sheet, canvas.get(), canvasTextureScale, colorSource.get(),
                                                     getStrokeSpill(), -45.0f, 55.0f, lightStrength,
                                                     SxRgbaPixel{255, 255, 255, 255});
            // Without the bristle-depth pass in between, the dabs go on to
            // the canvas light on the GPU without a trip through main memory.
            renderer.setKeepResultOnGpu(canvas != nullptr && !paintStrokesReadsPainting());
            renderer.renderSprites(paintImage, &strokes.list, width, height, true, nullptr, true, true, 0.0f, 1.0f,
                                   false);
            // The texture has to be taken before the renderer goes out of scope at the end of this
            // block.
            dabsOnGpu = renderer.takeResultTexture();
        }

        // Both the dab grid and the renderer read these colours, so they can be released only now;
        // grid.colours must not be used after this.
        colorSource.reset();
        seedSharedRandom(roundSeed(seed) + 1000);
        paintStrokes(paintImage, strokes.list, &sheet, params, 0);
    }

    // A texture is asked for only when there is a canvas, so this branch needs no null test of its
    // own. In the other branch the dabs are already in paintImage, which is lit in place.
    if (dabsOnGpu != 0)
        applyReliefLightToTexture(dabsOnGpu, paintImage, canvas.get(), canvasTextureScale,
                                  0.5f * getEffectiveCanvasDepth(), 1.0f, 1.0f);
    else if (canvas != nullptr)
        applyReliefLight(paintImage, canvas.get(), canvasTextureScale, 0.5f * getEffectiveCanvasDepth(), 1.0f, 1.0f);

    logTimingTotal("Finished");
}
