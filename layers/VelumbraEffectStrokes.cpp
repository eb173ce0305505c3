// Alla Prima: the dab grids (the whole painting, the detail ellipses) and
// the bristle-depth pass. Every random number comes from the shared stroke
// generator, which the render seeds from the "seed" setting, so the same
// settings always give the same strokes.
#include <algorithm>
#include <cmath>

#include "gpu/ReliefLightPass.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRendererVBOTextured.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "layers/EffectSprites.h"
#include "layers/StrokeTensorField.h"
#include "layers/VelumbraBrushStyle.h"
#include "layers/VelumbraEffect.h"

namespace
{
constexpr float quarterTurn = 1.5707963267948966f;
} // namespace

void VelumbraEffect::colourStroke(Sprite& sprite, const StrokeGrid& grid, int x, int y)
{
    const SxImageRgbaBytes& colours = *grid.colours;
    // Jitter can put a dab outside the painting; the clamp then gives it the colour of the nearest
    // edge pixel.
    const int cx = (int) std::clamp((float) x * grid.colourScale, 0.0f, (float) (colours.getWidth() - 1));
    const int cy = (int) std::clamp((float) y * grid.colourScale, 0.0f, (float) (colours.getHeight() - 1));
    SxRgbaPixel colour = colours.getData()[cx + cy * colours.getWidth()];
    const float r = colour.red;
    const float g = colour.green;
    const float b = colour.blue;
    // The weights add up to 1, so white gives 1 and pure red about 0.49. It is worked out before
    // the hue shift, which therefore does not affect it.
    const float brightness = std::clamp(std::sqrt(0.241f * r * r + 0.691f * g * g + 0.068f * b * b) / 255.0f, 0.0f,
                                        1.0f);
    sprite.setOptions(brightness, 0.0f, 0.0f);
    // A shift of 0.2 moves the hue by at most 0.1 either way. The random number is drawn only when
    // the shift is on, so switching it on also changes the draws for the dabs that follow.
    if (strokeColorShift != 0.0f)
        colour.shiftHue((nextSharedRandomFloat() - 0.5f) * strokeColorShift);
    sprite.setColor(colour);
}

void VelumbraEffect::addMainStrokes(std::vector<Sprite*>& strokes, const StrokeGrid& grid, float strokeSize)
{
    SpriteSheet& sheet = *grid.sheet;
    const int w = grid.width;
    const int h = grid.height;
    const float e = strokeSize;
    const float extent = sheet.getSmallestFittedExtent({e, e});
    // Raises the cell density with the texture strength, from 1.2 at 0 to 1.45 at 1.
    const float v = grid.textureStrength * 0.25f + 1.2f;
    const int cols = gridCellCount(w, extent, v * grid.density);
    const int rows = gridCellCount(h, extent, v * grid.density);
    const float cellWidth = (float) w / (float) cols;
    const float cellHeight = (float) h / (float) rows;
    const SxTensorField& field = getStrokeTensorField();

    // Both loops run to their count plus one inclusive, which makes rows + 2 by cols + 2 cells and
    // carries the grid past the right and bottom edges.
    strokes.reserve(strokes.size() + (size_t) (rows + 2) * (size_t) (cols + 2));
    for (int row = 0; row <= rows + 1; ++row)
    {
        for (int col = 0; col <= cols + 1; ++col)
        {
            // x and y are drawn in separate statements to fix their order; as arguments of one
            // call they could be evaluated either way round, and the same seed could give other
            // strokes.
            const int x = jitterAround((int) ((float) col * cellWidth), e);
            const int y = jitterAround((int) ((float) row * cellHeight), e);
            Sprite* sprite = makeSheetDab(sheet, (nextSharedRandomFloat() * 0.75f + 0.15f) * grid.textureStrength, e,
                                          0.2f, variation, x, y);
            colourStroke(*sprite, grid, x, y);
            sprite->setOpacity(1.0f);
            // The direction is read at the jittered position, where the dab really sits, not at
            // its grid cell.
            const float angle = getStrokeFieldAngle(field, x, y, w, h);
            sprite->setOrientation(adjustStrokeAngle(angle) + quarterTurn);
            // The sprite is handed over here and must not be used afterwards.
            keepDabIfVisible(strokes, sprite);
        }
    }
}

void VelumbraEffect::addDetailStrokes(std::vector<Sprite*>& strokes, const StrokeGrid& grid, LayerRenderParams* params)
{
    SpriteSheet& sheet = *grid.sheet;
    const int w = grid.width;
    const int h = grid.height;

    // Where the ellipses ask for detail: 255 in their cores, falling to 0 at
    // their rims.
    SxImageAlphaByte detailMask(w, h);
    // A single ellipse can be drawn straight into the mask, which saves the scratch image and the
    // blending.
    if (detailEllipses.size() == 1)
    {
        detailEllipses[0].renderMask(detailMask, true, false);
    }
    else
    {
        SxImageAlphaByte scratch(w, h);
        for (auto& ellipse : detailEllipses)
        {
            // The scratch image is shared by all the ellipses, so the previous one has to be wiped
            // first.
            scratch.clear();
            ellipse.renderMask(scratch, true, false);
            // Screening lets overlapping ellipses strengthen each other without passing 255: 51
            // over 51 gives about 92.
            detailMask.screenWith(scratch);
        }
    }

    // Runs from 8 to 23 at scale 1 as detailBrushSize goes from 0 to 1, before any style factor.
    float size = (detailBrushSize * 15.0f + 8.0f) * params->scale;
    if (brushStyle >= 3)
        size *= grid.sizeFactor;
    const float extent = sheet.getSmallestFittedExtent({size, size});
    const int cols = gridCellCount(w, extent, grid.density);
    const int rows = gridCellCount(h, extent, grid.density);
    const float cellWidth = (float) w / (float) cols;
    const float cellHeight = (float) h / (float) rows;
    const SxTensorField& field = getStrokeTensorField();

    for (int row = 0; row <= rows + 1; ++row)
    {
        for (int col = 0; col <= cols + 1; ++col)
        {
            const int px = (int) ((float) col * cellWidth);
            const int py = (int) ((float) row * cellHeight);
            // The cells past the right and bottom edges fall outside the mask, so they are dropped
            // before it is read and without using up a random number.
            if (px < 0 || px >= w || py < 0 || py >= h)
                continue;
            // The mask value acts as the chance of a dab: 51 gives 0.2, so the cell is kept only
            // when the draw is below 0.2. This thins the dabs out towards the rims.
            if (!((float) detailMask.getValue(px, py) / 255.0f > nextSharedRandomFloat()))
                continue;
            const int x = jitterAround(px, size);
            const int y = jitterAround(py, size);
            Sprite* sprite = makeSheetDab(sheet, (nextSharedRandomFloat() * 0.65f + 0.35f) * grid.textureStrength, size,
                                          0.2f, variation, x, y);
            sprite->setOpacity(1.0f);
            colourStroke(*sprite, grid, x, y);
            sprite->setOrientation(getStrokeFieldAngle(field, x, y, w, h) + quarterTurn);
            // A dab less than one pixel wide or high is deleted at once; the others pass to the
            // caller through the list.
            if (sprite->width >= 1.0f && sprite->height >= 1.0f)
                strokes.push_back(sprite);
            else
                delete sprite;
        }
    }
}

void VelumbraEffect::paintStrokes(SxImageRgbaBytes* painting, std::vector<Sprite*>, SpriteSheet*,
                                  LayerRenderParams* params, int)
{
    // Only bristle style 2 has this separate pass; for the other styles the painting is left
    // alone.
    if (bristleStyle != 2 || painting == nullptr)
        return;

    const bool preview = params->presetPreview;
    const VelumbraBrushStyle& style = velumbraBrushStyles[getValidBrushStyle()];
    const juce::String depthName = style.depthSheet;
    SpriteSheet sheet;
    // If the depth sheet cannot be loaded, the painting keeps its dabs and simply gets no bristle
    // relief.
    if (!loadBrushSheet(sheet, preview ? "Brushes_02_Small" : "Brushes_02", depthName, depthName + "_Atlas",
                        preview ? 0.25f : 1.0f))
        return;

    const int w = painting->getWidth();
    const int h = painting->getHeight();
    const float size = (brushSize * 20.0f + 35.0f) * params->scale * style.depthSize;
    const float extent = sheet.getSmallestFittedExtent({size, size});
    const float spread = style.depthHeight * (preview ? 0.65f : 1.0f);
    const int cols = gridCellCount(w, extent, 1.65f * spread);
    const int rows = gridCellCount(h, extent, 1.65f * spread);
    const float cellWidth = (float) w / (float) cols;
    const float cellHeight = (float) h / (float) rows;
    const SxTensorField& field = getStrokeTensorField();

    OwnedSprites dabs;
    for (int row = 0; row <= rows + 1; ++row)
    {
        for (int col = 0; col <= cols + 1; ++col)
        {
            const int x = jitterAround((int) ((float) col * cellWidth), size);
            const int y = jitterAround((int) ((float) row * cellHeight), size);
            // Here the jittered position is tested, so a cell near the edge can lose its dab, and
            // no sprite is made for it.
            if (x < 0 || x >= w || y < 0 || y >= h)
                continue;
            Sprite* sprite = makeSheetDab(sheet, 0.0f, size, 0.2f, variation, x, y);
            sprite->setOpacity(0.4f);
            // The grey level stands for height and runs from 63 to 191 for draws from 0 to 1,
            // which stays clear of both black and white.
            const auto level = (std::uint8_t) (int) ((nextSharedRandomFloat() * 0.5f + 0.25f) * 255.0f);
            sprite->setColor(SxRgbaPixel{255, level, level, level});
            sprite->setOrientation(getStrokeFieldAngle(field, x, y, w, h) + quarterTurn);
            if (sprite->width >= 1.0f && sprite->height >= 1.0f)
                dabs.list.push_back(sprite);
            else
                delete sprite;
        }
    }
    shuffleSprites(dabs.list);

    SxImageRgbaBytes relief(w, h);
    {
        SpriteRendererVBOTextured renderer(&sheet, nullptr, 0.0f);
        // On failure the painting has not been touched yet, and leaving the method also ends the
        // life of dabs.
        if (!renderer.renderSprites(&relief, &dabs.list, w, h, true, nullptr, true, true, 0.0f, 1.0f, false))
            return;
    }
    // The grey dab picture becomes the height map that the relief light reads.
    const SxImageAlphaByte heights(relief);
    // The added 1 keeps some relief at a bristleDepth of 0. At 0.5 the sum is 6, or 5.5 when
    // saving memory, before the style's factor.
    const float depth = (bristleDepth * (params->memorySaving ? 9.0f : 10.0f) + 1.0f) * style.depthWidth;
    applyReliefLight(painting, &heights, 1.0f, depth, 1.0f, 1.0f);
}
