// The signature layer's render: the text or the strokes become a grey mask at
// the box size, the mask is placed into the image, and dabs from the
// signature sheet cover it, turned along the letters, grained and lit by the
// canvas, composed over the layers below.
#include <algorithm>
#include <cmath>

#include "foundation/SxSmartPtr.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/ReliefLightPass.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRendererVBOTextured.h"
#include "gpu/SpriteSheet.h"
#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "layers/CanvasLayerBase.h"
#include "layers/EffectSprites.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerManager.h"
#include "layers/StrokeTensorField.h"
#include "layers/VelumbraSignatureLayer.h"

namespace
{
constexpr float signatureQuarterTurn = 1.5707963267948966f;

// Mode 0 is left, mode 2 is right, and any other value, 1 or an unknown one alike, falls through
// to centred.
juce::Justification signatureJustification(int alignmentMode)
{
    switch (alignmentMode)
    {
        case 0: return juce::Justification::topLeft;
        case 2: return juce::Justification::topRight;
        default: return juce::Justification::centredTop;
    }
}

float signatureLineFactor(int textSpacingMode)
{
    return textSpacingMode != 0 ? 1.2f : 0.65f;
}

// The text laid out line by line from (0, 0): each line starts lineFactor
// font heights below the previous one, justified within lineWidth.
juce::GlyphArrangement layoutSignatureText(const juce::String& text, const juce::Font& font, float lineWidth,
                                           juce::Justification justification, float lineFactor)
{
    juce::GlyphArrangement glyphs;
    // The leading is the gap added to the font height, so it turns negative when the factor is
    // below one. For a font height of 100, factor 1.2 adds 20 between lines, while 0.65 pulls each
    // line up by 35.
    const float leading = (lineFactor - 1.0f) * font.getHeight();
    glyphs.addJustifiedText(font, text, 0.0f, font.getAscent(), lineWidth, justification, leading);
    return glyphs;
}

int roundSignatureSeed(float seed)
{
    return (int) std::lround(seed);
}
} // namespace

//==== Mask ========================================================================================

int VelumbraSignatureLayer::findTextHeight(int width, int height) const
{
    const juce::Justification justification = signatureJustification(alignmentMode);
    const float lineFactor = signatureLineFactor(textSpacingMode);
    // Each step shrinks the height by 5 percent and truncates, as in 95, 90, 85, so h drops by at
    // least one each time and the loop must end. The first height that fits is therefore the
    // largest one tried.
    for (int h = largestTextHeight; h > 7; h = (int) ((float) h * 0.95f))
    {
        const juce::Font font = fontForId(currentSelectedFont, (float) h);
        // The huge line width keeps long lines from wrapping, so the box measures the text as
        // typed. Only its size is used here, since centred or right-justified glyphs lie far from
        // zero.
        const auto bounds = layoutSignatureText(text, font, 500000.0f, justification, lineFactor)
                                .getBoundingBox(0, -1, false);
        if (bounds.getWidth() < 0.95f * (float) width && bounds.getHeight() < 0.95f * (float) height)
            return h;
    }
    // This height is returned without a fit test, so the text may still be larger than the box.
    return smallestTextHeight;
}

// The caller owns the returned mask. A box side below one gives null, while blank text gives a
// cleared mask, so callers can tell "no box" from "nothing written".
SxImageAlphaByte* VelumbraSignatureLayer::buildSignatureMask(int width, int height, juce::int64 maxPixels)
{
    if (width < 1 || height < 1)
        return nullptr;
    // A box larger than the image is built at the image's pixel count.
    if (maxPixels > 0 && (juce::int64) width * (juce::int64) height > maxPixels)
    {
        // The square root spreads the reduction over both sides and so keeps the proportions. A
        // 4000 x 1000 box with a limit of 1000000 gives k = 0.5 and a 2000 x 500 mask. The lower
        // bound of one keeps a very thin box from losing a side.
        const double k = std::sqrt((double) maxPixels / ((double) width * (double) height));
        width = std::max(1, (int) ((double) width * k));
        height = std::max(1, (int) ((double) height * k));
    }

    auto* mask = new SxImageAlphaByte(width, height);
    mask->clear();
    if (sigStyle != 0)
    {
        // The brush grows with the longer side, 20 units per 1024 pixels, so the line keeps its
        // relative weight at any mask size: a 2048 pixel side gives 40.
        SxBrush brush((int) ((float) std::max(width, height) / 1024.0f * 20.0f), 1.0f, 1.0f);
        brush.buildDab();
        const SxStrokePoint reference(boxWidth, boxHeight);
        const SxStrokePoint size((float) width, (float) height);
        for (const auto& stroke : signatureStrokes)
        {
            // The points are rescaled and smoothed in a copy, because signatureStrokes must stay
            // unchanged for the next build at another size.
            SxStrokePointList copy = stroke;
            rescalePointList(copy, size, reference, 1);
            smoothPointList(copy, 1.0f);
            for (const auto& point : copy)
            {
                // Full pressure on every point leaves the recorded pressure without effect on the
                // mask.
                SxStrokePoint full = point;
                full.pressure = 1.0f;
                mask->paintBrushDab(nullptr, full, 255, brush);
            }
        }
        return mask;
    }

    if (text.trim().isEmpty())
        return mask;
    const int textHeight = findTextHeight(width, height);
    const juce::Font font = fontForId(currentSelectedFont, (float) textHeight);
    juce::GlyphArrangement glyphs = layoutSignatureText(text, font, (float) width,
                                                        signatureJustification(alignmentMode),
                                                        signatureLineFactor(textSpacingMode));
    const auto bounds = glyphs.getBoundingBox(0, -1, false);
    // Moves the glyphs up until the top of their box lies at y = 0. The horizontal position stays
    // as the justification set it.
    glyphs.moveRangeOfGlyphs(0, -1, 0.0f, -bounds.getY());

    juce::Image drawn(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        // The inner scope ends the Graphics object before the pixels are read, so its drawing is
        // complete by then.
        juce::Graphics g(drawn);
        g.setColour(juce::Colour::fromRGB(0, 255, 255));
        glyphs.draw(g);
    }
    const juce::Image::BitmapData pixels(drawn, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* row = pixels.getLinePointer(y);
        std::uint8_t* out = mask->getData() + (std::ptrdiff_t) y * width;
        for (int x = 0; x < width; ++x)
        {
            const auto* p = reinterpret_cast<const juce::PixelARGB*>(row + x * pixels.pixelStride);
            // The glyphs are drawn in (0, 255, 255), so a fully covered pixel becomes (0 + 255 +
            // 255) / 3 = 170, the peak of a text mask. PixelARGB holds premultiplied colour, so
            // the soft edges fall off from there towards 0 without reading alpha.
            out[x] = (std::uint8_t) (((int) p->getRed() + (int) p->getGreen() + (int) p->getBlue()) / 3);
        }
    }
    return mask;
}

//==== Render ======================================================================================

SxImageRgbaBytes* VelumbraSignatureLayer::renderWithCache(LayerRenderParams* params)
{
    SxImageRgbaBytes* input = params->inputImage;
    if (input == nullptr)
        return outputImage;
    const bool sized = outputImage != nullptr && outputImage->getWidth() == input->getWidth()
                       && outputImage->getHeight() == input->getHeight();
    // The expensive painting is repeated only for a dirty layer or a changed image size. Otherwise
    // the kept signatureImage is blended again over the new input below.
    if (isDirty() || !sized)
    {
        process(params);
        setDirty(false);
    }
    if (outputImage == nullptr)
        return nullptr;

    SxFloatRect rect = params->dirtyRect;
    rect.clipTo(SxFloatRect::ofImage(outputImage->getWidth(), outputImage->getHeight()));
    if (!rect.isEmptyValue())
    {
        // The input is copied back first, since blending onto the previous result would add the
        // signature a second time.
        outputImage->copyRectFrom(input, rect, {rect.left, rect.top});
        if (signatureImage != nullptr && signatureImage->getWidth() == outputImage->getWidth()
            && signatureImage->getHeight() == outputImage->getHeight())
            outputImage->blendWithOpacity(signatureImage, opacity, &rect);
    }
    if (params->memorySaving)
        releaseAndClear(signatureImage);
    return outputImage;
}

void VelumbraSignatureLayer::process(LayerRenderParams* params)
{
    Layer::process(params);
    SxImageRgbaBytes* input = params->inputImage;
    if (outputImage == nullptr || input == nullptr)
        return;

    // Held until the function returns, so it spans both the sprite render and the relief light.
    const ScopedGpuRender gpu;
    applyPending = false;
    lastDabCount = 0;
    const int W = input->getWidth();
    const int H = input->getHeight();
    const float s = params->scale;
    const bool preview = params->presetPreview;

    // Done before anything can fail, so the early returns below leave the lower layers showing
    // unchanged.
    outputImage->copyPixelsFrom(input);
    releaseAndClear(signatureImage);
    signatureImage = new SxImageRgbaBytes(W, H);

    // The signature at the box size, placed into the image.
    signaturePlacement.update();
    const float boxW = signaturePlacement.scale.x;
    const float boxH = signaturePlacement.scale.y;
    const auto side = [](float v) {
        // A mirrored box has a negative scale, so -300 gives a side of 300. A value that is not
        // finite becomes 0, for which buildSignatureMask returns null. The upper limit keeps the
        // conversion to int in range.
        return std::isfinite(v) ? (int) std::clamp(std::abs(v), 0.0f, 1.0e9f) : 0;
    };
    SxHeld<SxImageAlphaByte> mask(buildSignatureMask(side(boxW), side(boxH), (juce::int64) W * (juce::int64) H));
    releaseAndClear(unplacedMask);
    if (mask == nullptr)
        return;
    // A copy of the mask before placement, kept in the member because the local one is released as
    // soon as it has been placed.
    unplacedMask = new SxImageAlphaByte(mask->getWidth(), mask->getHeight());
    std::copy(mask->getData(), mask->getData() + (std::ptrdiff_t) mask->getWidth() * mask->getHeight(),
              unplacedMask->getData());

    SxHeld<SxImageAlphaByte> placed(new SxImageAlphaByte(W, H));
    placed->clear();
    signaturePlacement.drawAlphaImage(*placed, *mask, nullptr, false, params->memorySaving, 1.0f);
    mask.reset();

    // Nothing to paint: the output stays the input.
    if (sigColorStrength <= 0.01f)
    {
        // The full path below ends with this same seed, so later draws from the shared generator
        // start alike whether or not dabs were painted. A randomSeed of 41.6 rounds to 42 and
        // gives 1042.
        seedSharedRandom(roundSignatureSeed(randomSeed) + 1000);
        return;
    }

    tensorField = computeDiffusionTensorsFromAlpha(placed.get(), 1.75f, 1.0f, false, false);

    // The colour, without paint where the photo is transparent, at three
    // quarters of the working size.
    SxHeld<SxImageRgbaBytes> colours(new SxImageRgbaBytes(W, H));
    colours->fill(sigColor);
    if (params->baseImage != nullptr && params->baseImage->getWidth() == W && params->baseImage->getHeight() == H)
        colours->multiplyAlphaByImageAlpha(params->baseImage);
    float e = 1.0f;
    if (!preview)
    {
        SxFloatRect box = getMaxWorkingSize();
        box.right *= 0.75f;
        box.bottom *= 0.75f;
        SxFloatRect fitted = SxFloatRect::ofImage(W, H);
        fitted.fitCentredInto(box);
        const int cw = std::max(1, (int) (fitted.right - fitted.left + 1.0f));
        const int ch = std::max(1, (int) (fitted.bottom - fitted.top + 1.0f));
        SxHeld<SxImageRgbaBytes> scaled(new SxImageRgbaBytes(cw, ch));
        scaled->drawScaled(colours.get(), SxFloatRect::ofImage(W, H), SxFloatRect::ofImage(cw, ch), 3);
        // The full-size colours are replaced here, so e has to be computed afterwards from the new
        // width. With W = 4000 and 3000 colour pixels e is 0.75, and a dab at x = 2000 takes its
        // colour from column 1500.
        colours = std::move(scaled);
        e = (float) colours->getWidth() / (float) W;
    }

    SpriteSheet sheet;
    if (!loadBrushSheet(sheet, preview ? "Brushes_02_Small" : "Brushes_02", "Brushes_05", "Brushes_05_Atlas",
                        preview ? 0.25f : 1.0f)
        || sheet.getFrameCount() == 0)
        return;

    const float d = brushThickness * 0.6f + 0.6f;
    // A box narrower than the image shrinks the dabs with it, but not below 0.15. With brushSize
    // 0.5, s = 1 and a box half as wide as the image, the size is (0.875 x 25 + 15) x 0.5, about
    // 18.4.
    const float q = std::min(std::max(boxW / (float) W, 0.15f), 1.0f);
    // A dab never larger than the image.
    const float I = std::min(((brushSize * 1.5f + 0.125f) * 25.0f + 15.0f) * q * s, (float) std::max(W, H));
    const float a = sheet.getSmallestFittedExtent({I, I});
    const int seedValue = roundSignatureSeed(randomSeed);
    // The seed makes the dab pattern repeatable. It also ties the picture to the order of the
    // draws below, so an added, removed or moved draw changes existing signatures.
    seedSharedRandom(seedValue);
    const int cols = gridCellCount(W, a, 1.35625f * d);
    const int rows = gridCellCount(H, a, 1.35625f * d);
    const float cellWidth = (float) W / (float) cols;
    const float cellHeight = (float) H / (float) rows;
    const int colourWidth = colours->getWidth();
    const int colourHeight = colours->getHeight();

    OwnedSprites dabs;
    // The extra steps place dabs at and beyond the far edges, so jitter does not leave the border
    // thin.
    for (int row = 0; row <= rows + 1; ++row)
    {
        for (int col = 0; col <= cols + 1; ++col)
        {
            const int x = jitterAround((int) ((float) col * cellWidth), I);
            const int y = jitterAround((int) ((float) row * cellHeight), I);
            // The dab keeps its unclamped position and may hang over the edge, while the mask and
            // the field are read at the nearest pixel inside.
            const int xc = std::clamp(x, 0, W - 1);
            const int yc = std::clamp(y, 0, H - 1);
            const float coverage = (float) placed->getValue(xc, yc) / 255.0f;
            const float textureStrength = (nextSharedRandomFloat() * 0.75f + 0.15f) * 0.625f;
            Sprite* dab = makeSheetDab(sheet, textureStrength, I, 0.2f, sizeJitter, x, y);
            const int cx = (int) std::clamp((float) x * e, 0.0f, (float) (colourWidth - 1));
            const int cy = (int) std::clamp((float) y * e, 0.0f, (float) (colourHeight - 1));
            dab->setColor(colours->getPixel(cx, cy));
            // Coverage fades the dab, so one centred off the letters gets opacity 0. It is tested
            // only after all its random draws, which keeps the other dabs independent of the mask.
            dab->setOpacity(sigColorStrength * coverage);
            dab->setOrientation(getStrokeFieldAngle(tensorField, xc, yc, W, H) + signatureQuarterTurn);
            keepDabIfVisible(dabs.list, dab);
        }
    }
    // Breaks up the row by row order, which would otherwise show in how the dabs overlap.
    shuffleSprites(dabs.list);
    colours.reset();
    lastDabCount = (int) dabs.list.size();

    int canvasStyle = 0;
    float canvasScale = 0.125f;
    if (manager != nullptr)
    {
        canvasStyle = manager->getSharedSettings().getIntValue("velumbraCanvasStyle", 0);
        canvasScale = (float) manager->getSharedSettings().getDoubleValue("velumbraCanvasScale", 0.0);
    }
    SxHeld<SxImageAlphaByte> canvas(CanvasLayerBase::loadCanvasTexture(canvasStyle));
    // Without a manager canvasScale stays 0.125, so K is 0.15625 x s. A manager without the stored
    // setting gives 0 and K = 0.125 x s.
    const float K = (canvasScale * 0.25f + 0.125f) * s;
    if (!dabs.list.empty())
    {
        SpriteRendererVBOTextured renderer(&sheet, canvas.get(), K);
        renderer.renderSprites(signatureImage, &dabs.list, W, H, true, nullptr, true, true, 0.0f, 1.0f, false);
    }
    seedSharedRandom(seedValue + 1000);
    // The light uses the same canvas and the same K as the renderer, so the relief lines up with
    // the grain in the dabs.
    if (canvas != nullptr && !dabs.list.empty())
        applyReliefLight(signatureImage, canvas.get(), K, 0.375f, 1.0f, 1.0f);
    outputImage->compositeOver(signatureImage);
    tensorField = SxTensorField();
}
