/*
 * Paints strokes or ready-made sprites into an image, whole or within a region, and also builds
 * tone masks and hands on a tint. The painters clip the region, make the GPU context current,
 * fetch a renderer kept between calls under a string key, and move the sprites so that the
 * region's corner becomes 0, 0. Region work is done on a copy that is put back only on success. An
 * image without pixels or a region that misses it counts as success with nothing to do. Every
 * render makes and releases its own framebuffer.
 */
#include "gpu/sprites/StrokeRenderDrivers.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteSheet.h"
#include "gpu/passes/ColourPasses.h"
#include "gpu/passes/CompositeTexturePasses.h"
#include "gpu/sprites/BrushRenderer.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Side of the one dab image that all strokes share; the sprite size scales it, so a stroke of
// diameter 50 draws it at a fifth.
constexpr int roundDabSize = 250;

// The kept round dab and the renderer of one stroke painter.
template <typename Renderer>
struct KeptDabRenderer : GpuKeptObject
{
    // The sheet must be declared before the renderer, which is constructed from its pointer and,
    // as the later member, destroyed first.
    std::unique_ptr<SpriteSheet> sheet = makeRoundDabSheet(roundDabSize);
    Renderer renderer{sheet.get()};
};

// The cast yields null both for an empty slot and for an object of another type, and either way a
// new one is put in its place. That makes the static_cast at the end valid.
template <typename Renderer>
KeptDabRenderer<Renderer>& keptDabRenderer(const char* key)
{
    auto& slot = getKeptObject(key);
    if (dynamic_cast<KeptDabRenderer<Renderer>*>(slot.get()) == nullptr)
        slot = std::make_unique<KeptDabRenderer<Renderer>>();
    return static_cast<KeptDabRenderer<Renderer>&>(*slot);
}

// Holds no sheet of its own: the renderer's pointer is only good for the call that set it, so each
// later call must pass its sheet to setSpriteSheet before rendering.
struct KeptSpriteRenderer : GpuKeptObject
{
    explicit KeptSpriteRenderer(SpriteSheet* sheet) : renderer(sheet) {}
    BrushRenderer renderer;
};

// The region's part inside the image, extended to whole pixels; false when
// they do not meet. Without a region, the whole image.
bool clipRegion(const SxImageRgbaBytes& image, const SxFloatRect* region, SxFloatRect& clipped)
{
    clipped = SxFloatRect::ofImage(image.getWidth(), image.getHeight());
    if (region == nullptr)
        return true;
    const SxFloatRect& r = *region;
    // NaN and infinity are refused because the edges are later converted to an int size. Together
    // with the clipping below, these tests leave a rectangle of at least one pixel.
    if (!std::isfinite(r.left) || !std::isfinite(r.top) || !std::isfinite(r.right) || !std::isfinite(r.bottom)
        || r.right < r.left || r.bottom < r.top || r.right < 0.0f || r.bottom < 0.0f
        || r.left > clipped.right || r.top > clipped.bottom)
        return false;
    // Edges are inclusive: a region from 10.6 to 20.3 becomes 10..20, which copyOfRect makes 11
    // pixels wide.
    clipped = SxFloatRect(std::max(std::floor(r.left), 0.0f), std::max(std::floor(r.top), 0.0f),
                          std::min(std::floor(r.right), clipped.right), std::min(std::floor(r.bottom), clipped.bottom));
    return true;
}

// A copy of the image's rectangle (whole pixels inside it).
std::unique_ptr<SxImageRgbaBytes> copyOfRect(const SxImageRgbaBytes& image, const SxFloatRect& rect)
{
    auto copy = std::make_unique<SxImageRgbaBytes>(static_cast<int>(rect.right - rect.left + 1.0f),
                                                   static_cast<int>(rect.bottom - rect.top + 1.0f));
    copy->copyRectFrom(&image, rect, SxStrokePoint(0.0f, 0.0f));
    return copy;
}

// Runs draw on a copy of the image's rectangle and puts the copy back where it
// came from when draw succeeds; a failed draw leaves the image as it was.
template <typename Draw>
bool drawIntoRect(SxImageRgbaBytes& image, const SxFloatRect& rect, Draw draw)
{
    auto work = copyOfRect(image, rect);
    if (!draw(*work))
        return false;
    image.copyRectFrom(work.get(), SxFloatRect::ofImage(work->getWidth(), work->getHeight()),
                       SxStrokePoint(rect.left, rect.top));
    return true;
}

// The round dabs of the strokes, placed relative to origin.
struct DabSprites
{
    // The renderer takes bare pointers, so list mirrors owned in the same order. The pointers hold
    // only as long as this object lives.
    std::vector<std::unique_ptr<Sprite>> owned;
    std::vector<Sprite*> list;

    DabSprites(const std::vector<SxStroke>& strokes, SpriteSheet& sheet, float left, float top)
    {
        for (const SxStroke& stroke : strokes)
        {
            const float d = stroke.getDiameter();
            // Written as negated comparisons so that a NaN opacity or diameter is skipped too.
            if (!(stroke.getOpacity() > 0.01f) || !(d > 0.0f) || !std::isfinite(d))
                continue;
            for (const SxStrokePoint& p : stroke.line)
            {
                if (!std::isfinite(p.x) || !std::isfinite(p.y))
                    continue;
                auto sprite = std::make_unique<Sprite>();
                sprite->setSheetFrame(sheet, 0);
                sprite->setSize(d, d);
                // The point is the dab's centre and the sprite is placed by its corner. With p.x =
                // 120, d = 50 and left = 80, the sprite starts at 120 - 25 - 80 = 15.
                sprite->setPosition(p.x - d * 0.5f - left, p.y - d * 0.5f - top);
                sprite->setColor(stroke.getColor());
                sprite->setOpacity(stroke.getOpacity());
                sprite->setOrientation(0.0f);
                // The pointer has to be taken before the move below empties sprite.
                list.push_back(sprite.get());
                owned.push_back(std::move(sprite));
            }
        }
    }
};
} // namespace

bool paintStrokeListGpu(SxImageRgbaBytes* image, std::vector<SxStroke> strokes, bool paintOverImage,
                        const SxFloatRect* region)
{
    if (!imageHasPixels(image))
        return true;
    SxFloatRect rect;
    if (!clipRegion(*image, region, rect))
        return true;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    auto& kept = keptDabRenderer<BrushRenderer>("paintStrokeListGpu");
    const DabSprites dabs(strokes, *kept.sheet, rect.left, rect.top);
    // Only here does paintOverImage count: without it the dabs replace the image on a transparent
    // ground. In a region they go over the pixels already there. The image can be start image and
    // target at once, since the target is written only after drawing.
    if (region == nullptr)
        return kept.renderer.renderSprites(image, &dabs.list, paintOverImage ? image : nullptr, true, true);
    return drawIntoRect(*image, rect, [&](SxImageRgbaBytes& work) {
        return kept.renderer.renderSprites(&work, &dabs.list, &work, true, true);
    });
}

bool paintStrokeListFromSourceGpu(SxImageRgbaBytes* image, SxImageRgbaBytes* source, std::vector<SxStroke> strokes,
                                  bool, const SxFloatRect* region)
{
    if (!imageHasPixels(image))
        return true;
    if (!imageHasPixels(source) || source->getWidth() != image->getWidth() || source->getHeight() != image->getHeight())
    {
        logGpuFailure("paintStrokeListFromSourceGpu: the source is not the image's size");
        return false;
    }
    SxFloatRect rect;
    if (!clipRegion(*image, region, rect))
        return true;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    auto& kept = keptDabRenderer<BrushRendererSrcCopy>("paintStrokeListFromSourceGpu");
    const DabSprites dabs(strokes, *kept.sheet, rect.left, rect.top);
    if (region == nullptr)
        return kept.renderer.renderSprites(image, source, &dabs.list, image, true, true);
    // Cut with the same rectangle as the work copy, so that both keep the same size and each dab
    // pixel takes the colour from its own place.
    const auto workSource = copyOfRect(*source, rect);
    return drawIntoRect(*image, rect, [&](SxImageRgbaBytes& work) {
        return kept.renderer.renderSprites(&work, workSource.get(), &dabs.list, &work, true, true);
    });
}

bool renderSpritesIntoRegionGpu(SxImageRgbaBytes* image, std::vector<Sprite*> sprites, SpriteSheet* sheet,
                                const SxFloatRect* region)
{
    // Takes the sprites over before the first return, so they are deleted on every path. A sprite
    // must therefore appear only once in the list; null entries are allowed.
    std::vector<std::unique_ptr<Sprite>> owned;
    for (Sprite* sprite : sprites)
        owned.emplace_back(sprite);
    if (!imageHasPixels(image))
        return true;
    SxFloatRect rect;
    if (!clipRegion(*image, region, rect))
        return true;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    // The sprites can be moved in place because they do not outlive this call. Without a region
    // the shift is 0.
    for (Sprite* sprite : sprites)
        if (sprite != nullptr)
            sprite->setPosition(sprite->positionX - rect.left, sprite->positionY - rect.top);

    // Keeping the renderer lets the sheet's uploaded texture serve the next call, as long as that
    // call brings a sheet with the same serial.
    auto& slot = getKeptObject("renderSpritesIntoRegionGpu");
    auto* kept = dynamic_cast<KeptSpriteRenderer*>(slot.get());
    if (kept == nullptr)
    {
        slot = std::make_unique<KeptSpriteRenderer>(sheet);
        kept = static_cast<KeptSpriteRenderer*>(slot.get());
    }
    else
        kept->renderer.setSpriteSheet(sheet);

    return drawIntoRect(*image, rect, [&](SxImageRgbaBytes& work) {
        return kept->renderer.renderSprites(&work, &sprites, &work, true, true);
    });
}

bool compositeHandTintGpu(SxImageRgbaBytes* image, SxImageRgbaBytes* source, int selector, float strength)
{
    if (selector != 0)
    {
        logGpuFailure("compositeHandTintGpu: there is no tint for selector " + juce::String(selector));
        return false;
    }
    return applyHandTintGpu(image, source, strength);
}

// Fills a table of weights 0..255: curve 0 favours low values, 1 those around 128 and 2 high ones,
// with amount widening the range covered. Any other curve returns false and leaves the table as it
// was.
bool makeLabToneCurve(float amount, int curveType, std::uint8_t table[256])
{
    if (curveType < 0 || curveType > 2)
        return false;
    // NaN is caught separately because clamp would let it through.
    const float x = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    for (int v = 0; v < 256; ++v)
    {
        const float value = float(v);
        float entry = 0.0f;
        if (curveType == 0)
        {
            // Falls from 255 at value 0 to 0 at a, which is never below 25.5. For x = 0, value 20
            // gives (1 - (20 / 25.5)^2) * 255 = 98.
            const float a = (0.35f * x + 0.1f) * 255.0f;
            if (value < a)
                entry = (1.0f - (value / a) * (value / a)) * 255.0f;
        }
        else if (curveType == 1)
        {
            // Peaks at 128 and reaches 0 at distance a. For x = 0, a is 26, and value 115 gives (1
            // - 13 / 26)^2 * 255 = 63 after truncation.
            const float a = std::ceil((0.5f * x + 0.1f) * 255.0f);
            const float m = std::fabs(value - 128.0f);
            if (m <= a)
                entry = (1.0f - m / a) * (1.0f - m / a) * 255.0f;
        }
        else
        {
            // Rises from 0 at a to 255 at value 255; a stays below 255, so the division holds. For
            // x = 0, a is 229.5 and value 240 gives 166.
            const float a = (1.0f - (0.25f * x + 0.1f)) * 255.0f;
            if (value >= a)
            {
                const float t = 1.0f - (value - a) / (255.0f - a);
                entry = (1.0f - t * t) * 255.0f;
            }
        }
        table[v] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(entry), 0, 255));
    }
    return true;
}

bool makeLabToneMaskGpu(SxImageRgbaBytes* image, SxImageAlphaByte* mask, float amount, int curveType)
{
    std::uint8_t table[256];
    // Checked first, so a wrong curve type fails even when there is no image or mask.
    if (!makeLabToneCurve(amount, curveType, table))
        return false;
    if (!imageHasPixels(image) || mask == nullptr || mask->getData() == nullptr)
        return true;
    // The conversion works on a clone, which leaves the caller's image as it is.
    std::unique_ptr<SxImageRgbaBytes> lab(image->clone());
    if (lab == nullptr || !convertRgbToLabGpu(lab.get()))
        return false;
    // Only the area common to both is written; mask pixels beyond the image keep their values.
    const int width = std::min(mask->getWidth(), image->getWidth());
    const int height = std::min(mask->getHeight(), image->getHeight());
    for (int y = 0; y < height; ++y)
    {
        std::uint8_t* row = mask->getRowPointer(y);
        for (int x = 0; x < width; ++x)
            row[x] = table[lab->getPixel(x, y).red];
    }
    return true;
}
