/*
 * Draws pencil pictures in two steps: strokes are first generated from a source image into a list,
 * then painted onto the target in one go. The sketch and edge drivers share drawSketchStrokes and
 * work at the source's own size. The tone driver finds its strokes on a resized copy and maps them
 * back to source coordinates. In each path the brush builds its dab before the painter gets it.
 */
#include "filters/SxPencilDrivers.h"

#include <cmath>

#include "filters/SxPatternStrokes.h"
#include "filters/SxPencilBrush.h"
#include "filters/SxSegmentStrokes.h"
#include "filters/SxStrokePainters.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr float edgeRadius = 10.0f;

// The pencil of the drivers: the size in whole pixels, softness and opacity 1.
SxPencilBrush makePencil(float pencilSize)
{
    return SxPencilBrush(static_cast<float>(sxTruncCoordinate(pencilSize)), 1.0f, 1.0f);
}

bool hasPixels(const SxImageRgbaBytes* image)
{
    return image != nullptr && image->getWidth() > 0 && image->getHeight() > 0;
}

// Hatching (when hatch is set) and edge lines from source, drawn on target.
void drawSketchStrokes(SxImageRgbaBytes* source, SxImageRgbaBytes* target, int density, int seed, bool hatch,
                       float hatchLength, float hatchRandomness, float pencilSize, float hatchAngle, float grain,
                       SxImageAlphaByte* texture, float textureScale)
{
    if (!hasPixels(source) || !hasPixels(target))
        return;
    // Drawing onto the source itself: the strokes follow a copy of the picture
    // as it was.
    SxHeld<SxImageRgbaBytes> copy(source == target ? target->clone() : nullptr);
    // All generators below read work, so painting on the target cannot disturb them; SxHeld keeps
    // the copy alive until the function ends.
    const SxImageRgbaBytes& work = copy != nullptr ? *copy : *source;

    SxPencilBrush brush = makePencil(pencilSize);
    brush.buildDab();
    SxStrokeList strokes;
    // Hatching has to come first because generatePatternStrokes clears the list. It is given seed
    // 0, so the caller's seed reaches just the edge strokes, and the white fixed colour goes
    // unused since image colours are on.
    if (hatch)
        generatePatternStrokes(work, nullptr, 0, density, 0, hatchLength, hatchRandomness, pencilSize, hatchAngle,
                               brush, strokes, 360.0f, false, true, SxRgbaPixel{255, 255, 255, 255});
    // The hatching step may have reconfigured the brush, so its size is read here and not earlier.
    chainEdgeSegmentStrokes(work, strokes, density, seed, edgeRadius, brush.getSize());
    paintPencilStrokes(*target, strokes, brush, grain, texture, textureScale, true);
}
} // namespace

void drawPencilSketch(SxImageRgbaBytes* source, SxImageRgbaBytes* target, int density, int seed, float hatchLength,
                      float hatchRandomness, float pencilSize, float hatchAngle, float grain,
                      SxImageAlphaByte* texture, float textureScale)
{
    drawSketchStrokes(source, target, density, seed, true, hatchLength, hatchRandomness, pencilSize, hatchAngle,
                      grain, texture, textureScale);
}

void drawPencilEdgeStrokes(SxImageRgbaBytes* source, SxImageRgbaBytes* target, int density, int seed,
                           float pencilSize, float grain, SxImageAlphaByte* texture, float textureScale)
{
    // With hatch false, the zero hatch length, randomness and angle are not looked at.
    drawSketchStrokes(source, target, density, seed, false, 0.0f, 0.0f, pencilSize, 0.0f, grain, texture,
                      textureScale);
}

SxStrokePoint pencilToneWorkSize(int width, int height) noexcept
{
    SxFloatRect fitted(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    fitted.fitCentredInto(SxFloatRect(0.0f, 0.0f, 1500.0f, 1500.0f));
    return SxStrokePoint(fitted.right - fitted.left + 1.0f, fitted.bottom - fitted.top + 1.0f);
}

void generatePencilToneStrokes(SxImageRgbaBytes& source, SxStrokeList& out, int density, int seed, float pencilSize,
                               std::uint32_t colour, float detail)
{
    if (!hasPixels(&source))
        return;
    const SxStrokePoint workSize = pencilToneWorkSize(source.getWidth(), source.getHeight());
    const int w = static_cast<int>(workSize.x);
    const int h = static_cast<int>(workSize.y);
    SxHeld<SxImageRgbaBytes> work(new SxImageRgbaBytes(w, h));
    work->drawScaled(&source,
                     SxFloatRect(0.0f, 0.0f, static_cast<float>(source.getWidth() - 1),
                                 static_cast<float>(source.getHeight() - 1)),
                     SxFloatRect(0.0f, 0.0f, static_cast<float>(w - 1), static_cast<float>(h - 1)), 1);

    // Marks where the new strokes begin, so that the loop below leaves the caller's earlier
    // strokes unscaled and in their own colour.
    const std::size_t firstAdded = out.size();
    const SxPencilBrush brush = makePencil(pencilSize);
    chainToneSegmentStrokes(*work, out, density, seed, brush.getSize(), detail);
    // The picture can be up to 1501 x 1501 pixels of four bytes, about 9 MB; mapping the strokes
    // back needs its size alone, so it is released first.
    work.reset();

    const SxStrokePoint sourceSize(static_cast<float>(source.getWidth()), static_cast<float>(source.getHeight()));
    for (std::size_t i = firstAdded; i < out.size(); ++i)
    {
        // The size to map to comes first and the size to map from second; swapping them would
        // shrink strokes that should grow.
        out[i].rescale(sourceSize, workSize);
        out[i].setColor(SxRgbaPixel::fromWord(colour));
    }
}

void drawPencilToneStrokes(SxImageRgbaBytes* source, SxImageRgbaBytes* target, int density, int seed,
                           float pencilSize, float grain, SxImageAlphaByte* texture, float textureScale,
                           std::uint32_t colour, float detail)
{
    if (!hasPixels(source) || !hasPixels(target))
        return;
    SxStrokeList strokes;
    // The strokes are complete before anything is painted, so source and target may be the same
    // image without a copy. They are in source coordinates; the target's size plays no part.
    generatePencilToneStrokes(*source, strokes, density, seed, pencilSize, colour, detail);
    SxPencilBrush brush = makePencil(pencilSize);
    brush.buildDab();
    paintPencilStrokes(*target, strokes, brush, grain, texture, textureScale, true);
}
