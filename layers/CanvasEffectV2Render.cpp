// The canvas layer's render: the edge mask, the painted edge brushed along
// its outline, the canvas image, and the final pass that composes the
// finished painting over the canvas.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRendererVBOTextured.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "image/SxTensorField.h"
#include "layers/CanvasEffectV2.h"
#include "layers/DocumentOverlay.h"
#include "layers/EffectSprites.h"
#include "layers/LayerAppHost.h"
#include "layers/StrokeTensorField.h"

namespace
{
// The seed of the painted edge's dabs.
constexpr int paintedEdgeSeed = 5000;

// Edge dabs that cannot change the brushed picture. The dabs are grey (the
// mask's value under them) and are laid over the mask itself; a dab of 0 or
// 255 whose whole reach lies where the mask is that same value, and which
// only dabs of that value overlap, blends that value over that value and
// leaves every pixel as it was (x * a + x * (255 - a) is exactly x * 255 for
// those two values in the blending's byte arithmetic). Left out, they leave
// the very same picture. Most dabs of a large painting lie in its solid
// inside or outside: the GPU draws only those along the outline.
void dropDabsThatChangeNothing(std::vector<Sprite*>& dabs, const SxImageAlphaByte& mask)
{
    const int w = mask.getWidth(), h = mask.getHeight();
    constexpr int cell = 16;
    const int cellsX = (w + cell - 1) / cell, cellsY = (h + cell - 1) / cell;
    if (dabs.empty() || cellsX <= 0 || cellsY <= 0)
        return;

    // Each cell's value when the mask is that one value all over it, else -1.
    std::vector<int> cells((size_t) cellsX * (size_t) cellsY, -1);
    sxParallelRows(0, cellsY, [&](int firstRow, int endRow) {
        for (int cy = firstRow; cy < endRow; ++cy)
            for (int cx = 0; cx < cellsX; ++cx)
            {
                const std::uint8_t first = mask.getRowPointer(cy * cell)[cx * cell];
                bool same = true;
                for (int y = cy * cell; same && y < std::min(h, (cy + 1) * cell); ++y)
                {
                    const std::uint8_t* row = mask.getRowPointer(y);
                    for (int x = cx * cell; same && x < std::min(w, (cx + 1) * cell); ++x)
                        same = row[x] == first;
                }
                cells[(size_t) cy * (size_t) cellsX + (size_t) cx] = same ? first : -1;
            }
    }, 4);

    // A dab's centre and the radius of the circle its turned quad lies in,
    // with two pixels for the edge of the rasterising and the filtering.
    struct Reach
    {
        float x, y, r;
        int value;
    };
    std::vector<Reach> reaches;
    reaches.reserve(dabs.size());
    for (const Sprite* dab : dabs)
    {
        // Only dabs turned about their own centre, as the edge makes them.
        if (dab->originX != 0.0f || dab->originY != 0.0f || dab->pivotX != 0.0f || dab->pivotY != 0.0f)
            return;
        const float r = 0.5f * std::sqrt(dab->width * dab->width + dab->height * dab->height) + 2.0f;
        reaches.push_back({dab->positionX + dab->width * 0.5f, dab->positionY + dab->height * 0.5f, r, dab->colour.red});
    }

    // The cells of the square around each dab's reach; false when it leaves
    // the picture.
    const auto cellsAround = [&](const Reach& d, int& x0, int& y0, int& x1, int& y1) {
        const int left = (int) std::floor(d.x - d.r), right = (int) std::ceil(d.x + d.r);
        const int top = (int) std::floor(d.y - d.r), bottom = (int) std::ceil(d.y + d.r);
        x0 = std::clamp(left, 0, w - 1) / cell;
        x1 = std::clamp(right, 0, w - 1) / cell;
        y0 = std::clamp(top, 0, h - 1) / cell;
        y1 = std::clamp(bottom, 0, h - 1) / cell;
        return left >= 0 && top >= 0 && right < w && bottom < h;
    };

    // Per cell: whether a dab of a value other than 255, or other than 0,
    // reaches into it.
    constexpr std::uint8_t notWhite = 1, notBlack = 2;
    std::vector<std::uint8_t> reachedBy(cells.size(), 0);
    for (const Reach& e : reaches)
    {
        const std::uint8_t flags = (std::uint8_t) ((e.value != 255 ? notWhite : 0) | (e.value != 0 ? notBlack : 0));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        cellsAround(e, x0, y0, x1, y1);
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx)
                reachedBy[(size_t) cy * (size_t) cellsX + (size_t) cx] |= flags;
    }

    std::vector<bool> drop(dabs.size(), false);
    for (size_t i = 0; i < reaches.size(); ++i)
    {
        const Reach& d = reaches[i];
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if ((d.value != 0 && d.value != 255) || !cellsAround(d, x0, y0, x1, y1))
            continue;
        const std::uint8_t other = d.value == 255 ? notWhite : notBlack;
        bool alone = true;
        for (int cy = y0; alone && cy <= y1; ++cy)
            for (int cx = x0; alone && cx <= x1; ++cx)
            {
                const size_t c = (size_t) cy * (size_t) cellsX + (size_t) cx;
                alone = cells[c] == d.value && (reachedBy[c] & other) == 0;
            }
        drop[i] = alone;
    }

    size_t kept = 0;
    for (size_t i = 0; i < dabs.size(); ++i)
    {
        if (drop[i])
            delete dabs[i];
        else
            dabs[kept++] = dabs[i];
    }
    dabs.resize(kept);
}
} // namespace

float CanvasEffectV2::getTextureScale(const LayerRenderParams& params) const noexcept
{
    return (canvasScale * 0.25f + 0.125f) * params.scale;
}

//==== Kept images ===================================================================

juce::String CanvasEffectV2::getEdgeKey(const LayerRenderParams& params, int width, int height) const
{
    // Everything the painted edge is made from besides the edge mask itself,
    // which edgeMaskBuilds stands for.
    juce::String key;
    key << width << "x" << height << " " << params.scale << (params.presetPreview ? " p" : " f")
        << (params.memorySaving ? " m " : " n ") << edgeMaskBuilds << " " << paintedEdgeStyleMode << " "
        << strokeSizeStrength << " " << canvasBlendStrength << " " << paintedEdgeStrength << " " << canvasStyle << " "
        << edgePlacement.center.x << " " << edgePlacement.center.y << " " << edgePlacement.scale.x << " "
        << edgePlacement.scale.y << " " << edgePlacement.orientation;
    return key;
}

juce::String CanvasEffectV2::getCanvasKey(float textureScale, int width, int height) const
{
    juce::String key;
    key << width << "x" << height << " " << textureScale << " " << (int) canvasColor.toWord() << " "
        << canvasColorStrength << " " << canvasDepth << " " << canvasStyle;
    return key;
}

template <typename Image>
Image* CanvasEffectV2::findKept(Kept<Image> (&kept)[keptCount], const juce::String& key)
{
    for (auto& entry : kept)
        if (entry.image != nullptr && entry.key == key)
        {
            entry.used = ++keptUse;
            entry.image->retain();
            return entry.image;
        }
    return nullptr;
}

template <typename Image>
void CanvasEffectV2::keep(Kept<Image> (&kept)[keptCount], const juce::String& key, Image* image)
{
    auto* oldest = &kept[0];
    for (auto& entry : kept)
        if (entry.image == nullptr || entry.used < oldest->used)
            oldest = &entry;
    releaseAndClear(oldest->image);
    image->retain();
    oldest->image = image;
    oldest->key = key;
    oldest->used = ++keptUse;
}

void CanvasEffectV2::forgetKeptImages() noexcept
{
    for (auto& entry : keptEdges)
        releaseAndClear(entry.image);
    for (auto& entry : keptCanvases)
        releaseAndClear(entry.image);
}

SxImageRgbaBytes* CanvasEffectV2::getCanvas(int width, int height, float textureScale)
{
    const juce::String key = getCanvasKey(textureScale, width, height);
    if (SxImageRgbaBytes* kept = findKept(keptCanvases, key))
        return kept;
    auto* canvas = new SxImageRgbaBytes(width, height);
    renderCanvasTexture(*canvas, textureScale);
    keep(keptCanvases, key, canvas);
    return canvas;
}

//==== Rendering =====================================================================

void CanvasEffectV2::process(LayerRenderParams* params)
{
    Layer::process(params);
    if (outputImage == nullptr)
        return;
    buildEdgeMask(params);

    const ScopedGpuRender gpu;
    paintEdge(params);
    if (placementTool != nullptr)
        setDocumentOverlayAlpha(nullptr);
    deleteCanvasImage();
    publishCanvasSettings();

    // The effects above paint onto an empty image; the canvas comes under
    // the finished painting in the final pass.
    outputImage->clear();
    if (!params->memorySaving)
        canvasImage = getCanvas(outputImage->getWidth(), outputImage->getHeight(), getTextureScale(*params));
}

void CanvasEffectV2::buildEdgeMask(LayerRenderParams* params)
{
    if (edgeMask != nullptr || edgeImageName.isEmpty() || outputImage == nullptr)
        return;
    const int w = outputImage->getWidth();
    const int h = outputImage->getHeight();

    if (paintedEdgeStyleMode == styleSquare)
    {
        edgeMask = new SxImageAlphaByte(w, h);
        const int d = (int) (8.75f * params->scale);
        if (w - d - 1 >= d && h - d - 1 >= d)
            edgeMask->fillRect({(float) d, (float) d, (float) (w - d - 1), (float) (h - d - 1)}, 255);
        return;
    }
    if (paintedEdgeStyleMode == styleCustom && customEdge != nullptr)
    {
        edgeMask = new SxImageAlphaByte(w, h);
        SxFloatRect from = SxFloatRect::ofImage(customEdge->getWidth(), customEdge->getHeight());
        SxFloatRect to = SxFloatRect::ofImage(w, h);
        edgeMask->drawScaled(customEdge, from, to, 1);
        return;
    }

    const bool preview = params->presetPreview;
    edgeMask = loadResourcePackAlpha(preview ? "Thumbnail_Edges" : "Edges", edgeImageName);
    if (edgeMask == nullptr)
        juce::Logger::writeToLog("Edge \"" + edgeImageName + "\" is missing from the resource pack");
    // Previews show no edge for "aNone".
    if (preview && edgeImageName == "aNone")
        releaseAndClear(edgeMask);
}

void CanvasEffectV2::paintEdge(LayerRenderParams* params)
{
    releaseAndClear(paintedEdgeMask);
    if (edgeMask == nullptr || outputImage == nullptr)
        return;

    const bool preview = params->presetPreview;
    const float s = params->scale;
    const int w = outputImage->getWidth();
    const int h = outputImage->getHeight();

    // The same settings at the same size give the same edge: the kept one.
    const juce::String key = getEdgeKey(*params, w, h);
    if ((paintedEdgeMask = findKept(keptEdges, key)) != nullptr)
        return;

    // The positioned mask: the edge picture drawn through its placement.
    auto* positioned = new SxImageAlphaByte(w, h);
    edgePlacement.update();
    edgePlacement.drawAlphaImage(*positioned, *edgeMask, nullptr, false, params->memorySaving, 1.0f);
    paintedEdgeMask = positioned;

    // The brushes of the edge; without them the edge stays the plain mask.
    SpriteSheet sheet;
    if (!loadBrushSheet(sheet, preview ? "Brushes_02_Small" : "Brushes_02", "Brushes_06", "Brushes_06_Atlas",
                        preview ? 0.25f : 1.0f))
        return;

    // The dabs lie along the mask's outline and take its value as their grey.
    const SxTensorField field = computeDiffusionTensorsFromAlpha(positioned, 1.75f, 1.0f, false, false);
    SxFloatRect fitted = SxFloatRect::ofImage(params->inputImage != nullptr ? params->inputImage->getWidth() : w,
                                              params->inputImage != nullptr ? params->inputImage->getHeight() : h);
    fitted.fitCentredInto(getMaxWorkingSize());
    SxImageAlphaByte sampling(std::max(1, (int) (fitted.right - fitted.left) + 1),
                              std::max(1, (int) (fitted.bottom - fitted.top) + 1));
    {
        SxFloatRect from = SxFloatRect::ofImage(w, h);
        SxFloatRect to = SxFloatRect::ofImage(sampling.getWidth(), sampling.getHeight());
        sampling.drawScaled(positioned, from, to, 3);
    }
    const float u = (float) sampling.getWidth() / (float) w;

    const bool square = paintedEdgeStyleMode == styleSquare;
    const float z = square ? 0.5f : strokeSizeStrength;
    const float blend = square ? 0.5f : canvasBlendStrength;
    const float a = blend * 0.75f + 0.25f;
    const float size = (z * 25.0f + 15.0f) * s * 0.85f;
    const float extent = sheet.getSmallestFittedExtent({size, size});
    const float f = a * 0.25f + 1.2f;
    const int cols = gridCellCount(w, extent, f * 1.15f);
    const int rows = gridCellCount(h, extent, f * 1.15f);
    const float cellWidth = (float) w / (float) cols;
    const float cellHeight = (float) h / (float) rows;

    // The layer has no seed setting: its edge comes from a seed of its own,
    // so that whatever drew before gives the same edge.
    seedSharedRandom(paintedEdgeSeed);
    OwnedSprites dabs;
    dabs.list.reserve((size_t) (rows + 2) * (size_t) (cols + 2));
    for (int row = 0; row <= rows + 1; ++row)
    {
        for (int col = 0; col <= cols + 1; ++col)
        {
            const int x = jitterAround((int) ((float) col * cellWidth), size);
            const int y = jitterAround((int) ((float) row * cellHeight), size);
            Sprite* sprite = makeSheetDab(sheet, (nextSharedRandomFloat() * 0.75f + 0.15f) * a, size, 0.1f, 1.0f, x, y);
            const int lx = (int) std::clamp((float) x * u, 0.0f, (float) (sampling.getWidth() - 1));
            const int ly = (int) std::clamp((float) y * u, 0.0f, (float) (sampling.getHeight() - 1));
            const std::uint8_t v = sampling.getValue(lx, ly);
            sprite->setColor(SxRgbaPixel{255, v, v, v});
            sprite->setOpacity(1.0f);
            sprite->setOrientation(getStrokeFieldAngle(field, x, y, w, h) + 1.5707963267948966f);
            keepDabIfVisible(dabs.list, sprite);
        }
    }
    shuffleSprites(dabs.list);
    if (dropsHiddenEdgeDabs)
        dropDabsThatChangeNothing(dabs.list, *positioned);

    // The dabs are laid over the positioned mask itself rather than over
    // black: where they leave a gap (between dabs, or in a thin, dry part of
    // one) the mask keeps its own value, so the brushing changes the outline
    // and never punches holes through the inside of the painting.
    SxImageAlphaByte* canvas = loadCanvasTexture(canvasStyle);
    SxImageRgbaBytes brushed(w, h);
    SxImageRgbaBytes ground(w, h);
    ground.copyFromAlpha(positioned);
    bool drawn = false;
    {
        SpriteRendererVBOTextured renderer(&sheet, canvas, s * 0.25f);
        drawn = renderer.renderSprites(&brushed, &dabs.list, w, h, true, &ground, true, true, 0.0f, 1.0f, false);
    }
    releaseAndClear(canvas);
    if (!drawn)
        return;

    const SxImageAlphaByte brushedMask(brushed);
    positioned->mixWith(brushedMask, square ? 1.0f : paintedEdgeStrength);
    keep(keptEdges, key, positioned);
}

SxImageRgbaBytes* CanvasEffectV2::renderFinalPass(LayerRenderParams* params)
{
    SxImageRgbaBytes* painting = params->inputImage;
    if (painting == nullptr)
        return nullptr;
    const ScopedGpuRender gpu;

    if (params->memorySaving)
    {
        freeFinalImage();
        if (outputImage == nullptr)
            allocateOutputImage(params);
        if (outputImage == nullptr)
            return nullptr;
        SxFloatRect rect = params->dirtyRect;
        rect.clipTo(SxFloatRect::ofImage(outputImage->getWidth(), outputImage->getHeight()));
        const SxHeld<SxImageRgbaBytes> canvas(
            getCanvas(outputImage->getWidth(), outputImage->getHeight(), getTextureScale(*params)));
        outputImage->copyPixelsFrom(canvas.get());
        if (paintedEdgeMask != nullptr)
            outputImage->blendThroughMask(painting, paintedEdgeMask, &rect);
        else
            outputImage->compositeOver(painting, &rect);
        // The output now holds the canvas: the next render rebuilds it.
        setDirty(true);
        return outputImage;
    }

    allocateFinalImage(params);
    if (finalImage == nullptr)
        return nullptr;
    SxFloatRect rect = params->dirtyRect;
    rect.clipTo(SxFloatRect::ofImage(finalImage->getWidth(), finalImage->getHeight()));

    // A canvas image can be missing (a memory-saving render left none): the
    // canvas is drawn afresh, as the memory-saving path does.
    if (canvasImage == nullptr || canvasImage->getWidth() != finalImage->getWidth()
        || canvasImage->getHeight() != finalImage->getHeight())
    {
        deleteCanvasImage();
        canvasImage = getCanvas(finalImage->getWidth(), finalImage->getHeight(), getTextureScale(*params));
    }
    finalImage->copyRectFrom(canvasImage, rect, {rect.left, rect.top});
    if (paintedEdgeMask != nullptr)
        finalImage->blendThroughMask(painting, paintedEdgeMask, &rect);
    else
        finalImage->compositeOver(painting, &rect);
    return finalImage;
}
