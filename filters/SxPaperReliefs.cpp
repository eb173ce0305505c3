/*
 * Makes paper looks for drawings: line masks from local contrast, reliefs from pack textures, an
 * oil-painted copy with its edge mask, and grain. The reliefs get a seeded mix from
 * makeTexturePair, already at the image's size, and emboss at scale 1 so that nothing is tiled
 * again. The line routines go from colour to grey to mask and share buildContrastLineMask. Two
 * states outlive a call: the shared random generator, reseeded for each texture pair, and the
 * grain cache behind its mutex.
 */
#include "filters/SxPaperReliefs.h"

#include <algorithm>
#include <mutex>

#include "filters/SxPaperEmboss.h"
#include "filters/SxRasterHelpers.h"
#include "image/SxBoxBlur.h"
#include "image/SxEdgeMasks.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"

namespace
{
// drawn takes a corner whose size depends on zoom, while resized stretches the whole texture and
// ignores zoom. Both end at the requested size, so the two textures of a pair match.
enum class PairFit
{
    drawn, // the top-left part (zoom) drawn over the whole mask
    resized
};

std::unique_ptr<SxImageAlphaByte> loadPaperTexture(const juce::String& group, const juce::String& name, int width,
                                                   int height, PairFit fit, float zoom)
{
    std::unique_ptr<SxImageAlphaByte> texture(loadResourcePackAlpha(group, name));
    if (texture == nullptr || texture->getWidth() <= 0 || texture->getHeight() <= 0)
        return nullptr;
    if (fit == PairFit::resized)
        texture->resizeTo(width, height, 1);
    else
    {
        auto mask = std::make_unique<SxImageAlphaByte>(width, height);
        // A zoom above 1 would reach outside the texture, so it is cut to 1. The source edges are
        // inclusive, hence the - 1 below: a side of 1024 at zoom 0.5 gives 0..511.
        const float z = std::min(1.0f, zoom);
        SxFloatRect from(0.0f, 0.0f, static_cast<float>(texture->getWidth()) * z - 1.0f,
                         static_cast<float>(texture->getHeight()) * z - 1.0f);
        SxFloatRect to = SxFloatRect::ofImage(width, height);
        mask->drawScaled(texture.get(), from, to, 4);
        texture = std::move(mask);
    }
    texture->invert();
    return texture;
}

// Two of the four textures named prefix + 1..4, picked by seed, inverted and
// mixed; null when the pack holds neither of the two picked.
std::unique_ptr<SxImageAlphaByte> makeTexturePair(int seed, const juce::String& group, const juce::String& prefix,
                                                  int width, int height, PairFit fit, float zoom)
{
    // A seed gives the same paper only while the draws below keep their order: first index, second
    // index, a possible redraw, then the mix. Seeding also restarts the sequence for other users
    // of the shared generator.
    seedSharedRandom(seed);
    const int d1 = static_cast<int>(nextSharedRandomFloat() * 4.0f + 1.0f);
    int d2 = static_cast<int>(nextSharedRandomFloat() * 4.0f + 1.0f);
    // There is one redraw only, so both picks can still be equal; that texture is then mixed with
    // itself. A draw of 0.6 picks int(3.4) = 3.
    if (d1 == d2)
        d2 = static_cast<int>(nextSharedRandomFloat() * 4.0f + 1.0f);
    const float mix = nextSharedRandomFloat();

    auto first = loadPaperTexture(group, prefix + juce::String(d1), width, height, fit, zoom);
    auto second = loadPaperTexture(group, prefix + juce::String(d2), width, height, fit, zoom);
    if (first == nullptr)
        return second;
    if (second != nullptr)
        first->mixWith(*second, mix);
    return first;
}

bool hasPixels(const SxImageRgbaBytes& image) noexcept
{
    return image.getWidth() > 0 && image.getHeight() > 0 && image.getData() != nullptr;
}
} // namespace

void buildContrastLineMask(const SxImageAlphaByte& source, SxImageAlphaByte& target, const SxImageAlphaByte* shape,
                           float radius, float softening, float levels)
{
    if (target.getWidth() <= 0 || target.getHeight() <= 0)
        return;
    // The mask is built aside and copied at the end, so target is not written while source or
    // shape is still being read.
    SxImageAlphaByte m(target.getWidth(), target.getHeight());
    source.normalizeLocalContrast(&m, radius, levels);
    m.invert();
    m.applyContrastCurve(&m, 0.4f, 0.985f);
    if (softening > 0.0f)
        blurAlphaFractional(&m, &m, softening);
    // Applied after the blur, so softening cannot spread lines into the black parts of shape.
    if (shape != nullptr)
        m.multiplyBy(*shape);
    target.copyPixelsFrom(&m);
}

void contrastLineAlpha(const SxImageRgbaBytes& source, SxImageAlphaByte& target, const SxImageAlphaByte* shape,
                       float radius, float softening, float levels)
{
    if (!hasPixels(source))
        return;
    const SxImageAlphaByte grey(source);
    buildContrastLineMask(grey, target, shape, radius, softening, levels);
}

void contrastLineImage(const SxImageRgbaBytes& source, SxImageRgbaBytes& target, const SxImageAlphaByte* shape,
                       float radius, float softening, float levels)
{
    if (!hasPixels(source))
        return;
    SxImageAlphaByte lines(source.getWidth(), source.getHeight());
    contrastLineAlpha(source, lines, shape, radius, softening, levels);
    target.copyFromAlpha(&lines);
}

void embossRandomPaper(SxImageRgbaBytes& image, int seed, float depth, const juce::String& group,
                       const juce::String& prefix, float zoom)
{
    if (!hasPixels(image))
        return;
    const auto pair =
        makeTexturePair(seed, group, prefix, image.getWidth(), image.getHeight(), PairFit::drawn, zoom);
    if (pair != nullptr)
        embossWithLightFromTexture(image, *pair, nullptr, 1.0f, -45.0f, 55.0f, depth * 45.0f + 10.0f, 0.0f, 0.0f,
                                   nullptr);
}

void embossGoucheRelief(SxImageRgbaBytes& image, int seed, float depthA, float depthB, const juce::String& group,
                        bool light, float zoom)
{
    if (!hasPixels(image))
        return;
    const int w = image.getWidth(), h = image.getHeight();
    SxImageAlphaByte relief(image);
    relief.invert();
    // The last argument follows the image size, 0.8 at a longer side of 1024 and 1.6 at 2048, to
    // keep the sharpening in proportion.
    relief.unsharpMaskFractional(&relief, 2.2f, static_cast<float>(std::max(w, h)) / 1024.0f * 0.8f);
    if (const auto pair = makeTexturePair(seed, group, "Gouche", w, h, PairFit::drawn, zoom))
        relief.mixWith(*pair, light ? 0.35f : 0.65f);
    // depthB scales the whole sum, the fixed 15 included: depthA 0.5 and depthB 0.8 give (22.5 +
    // 15) x 0.8 = 30.
    embossWithLightFromTexture(image, relief, nullptr, 1.0f, -45.0f, 55.0f, (depthA * 45.0f + 15.0f) * depthB, 0.0f,
                               0.35f, nullptr);
}

void embossRealismRelief(SxImageRgbaBytes& image, int seed, float depthA, float depthB, const juce::String& group)
{
    if (!hasPixels(image))
        return;
    const auto pair =
        makeTexturePair(seed, group, "Realism-", image.getWidth(), image.getHeight(), PairFit::resized, 1.0f);
    if (pair != nullptr)
        embossWithLightFromTexture(image, *pair, nullptr, 1.0f, -45.0f, 55.0f, depthA * 50.0f * depthB, 0.0f, 0.35f,
                                   nullptr);
}

void oilPaintWithEdgeMask(SxImageRgbaBytes& image, std::unique_ptr<SxImageAlphaByte>& edgeMask,
                          const SxImageAlphaByte* kernelShape, float edgeDetail, float edgeStrength, float abstraction,
                          float scatter, bool limitSize)
{
    // Cleared before the size check, so an empty image leaves the caller a null mask and not one
    // from an earlier call.
    edgeMask.reset();
    if (!hasPixels(image))
        return;
    const int w = image.getWidth(), h = image.getHeight();
    // Side of the square the working copy is fitted into. Without the limit this is the width, so
    // a portrait image of 1000 x 2000 is painted at about 500 x 1000.
    const float s = limitSize ? 1500.0f : static_cast<float>(w);
    SxFloatRect fitted(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
    fitted.fitCentredInto({0.0f, 0.0f, s, s});
    const float f = static_cast<float>(static_cast<int>(fitted.right - fitted.left + 1.0f)) / static_cast<float>(w);
    const int ww = std::max(1, static_cast<int>(static_cast<float>(w) * f));
    const int wh = std::max(1, static_cast<int>(static_cast<float>(h) * f));

    SxImageRgbaBytes work(ww, wh);
    work.drawScaled(&image, SxFloatRect::ofImage(w, h), SxFloatRect::ofImage(ww, wh), 1);
    {
        // Flattened onto opaque mid-grey.
        SxImageRgbaBytes scaled(&work);
        // scaled holds the picture while work is overwritten with grey; the inner braces free it
        // before the painting starts.
        work.fill(SxRgbaPixel::fromArgb(255, 127, 127, 127));
        work.compositeOver(&scaled);
    }

    const float v = static_cast<float>(std::max(ww, wh)) / s;
    // The size passed falls from 19 x v at abstraction 0 to 9 x v at abstraction 1.
    work.oilPaintFilter(kernelShape, ((1.0f - abstraction) * 10.0f + 9.0f) * v);

    // Taken after the painting, so the edges follow the painted result and not the detail of the
    // input image.
    SxImageAlphaByte grey(work);
    edgeMask = std::make_unique<SxImageAlphaByte>(&grey);
    stylizeAlphaMask(&grey, edgeMask.get(), edgeStrength * 0.45f + 0.1f, (1.0f - edgeDetail) * 0.9f + 0.1f, 0.0f,
                     true, v);
    edgeMask->resizeTo(w, h, 1);
    // Scattering comes after the resize, so it works on image pixels; abstraction 1 reduces the
    // amount to 0.
    edgeMask->scatterPixels((1.0f - abstraction) * scatter, 0);

    image.drawScaled(&work, SxFloatRect::ofImage(ww, wh), SxFloatRect::ofImage(w, h), 1);
}

void makeCachedGrain(SxImageAlphaByte& target, int seed, float scale)
{
    static std::mutex cacheLock;
    static std::unique_ptr<SxImageAlphaByte> cache;
    const int w = target.getWidth(), h = target.getHeight();
    if (w <= 0 || h <= 0)
        return;
    // Held through the final copy too, since a call for another size could otherwise replace the
    // cache while it is being read.
    const std::lock_guard<std::mutex> lock(cacheLock);
    if (cache == nullptr || cache->getWidth() != w || cache->getHeight() != h)
    {
        // Frees the old grain before the new images are allocated. If building throws, the cache
        // stays empty and the next call builds it again.
        cache.reset();
        SxImageAlphaByte noise(w, h);
        fillValueNoise(noise, 6.0f, scale, seed);
        noise.applyContrastCurve(&noise, -0.06f, 1.0f);
        auto grain = std::make_unique<SxImageAlphaByte>(w, h);
        grain->generateGrain(60.0f, scale, seed);
        grain->applyContrastCurve(grain.get(), -0.06f, 0.45f);
        subtractImage(*grain, noise);
        grain->applyContrastCurve(grain.get(), 0.04f, 0.0f);
        cache = std::move(grain);
    }
    target.copyPixelsFrom(cache.get());
}

void tileGrainTexture(SxImageAlphaByte& target, int offset, float scale)
{
    const std::unique_ptr<SxImageAlphaByte> texture(loadResourcePackAlpha("General_Aqualume_Content", "GrainF_t"));
    if (texture == nullptr || texture->getWidth() <= 0 || texture->getHeight() <= 0)
        return;
    const float tw = static_cast<float>(texture->getWidth()), th = static_cast<float>(texture->getHeight());
    // The texture's width cancels out of the tile size, which is about 675 x scale target pixels
    // across. The shift counts target pixels: for a width of 1500 at scale 1, offset 1 moves by
    // 1500, which wraps to about 150 into the tile.
    tileAlphaTexture(target, *texture, 4500.0f / tw * 0.15f * scale,
                     {static_cast<float>(offset) * tw, static_cast<float>(offset) * th});
}
