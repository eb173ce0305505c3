/*
 * Computes a soft round stamp and caches it with one rescaled copy. The stamp is built on first
 * use if buildDab has not run, and a rescaled copy is made from it when a new size is asked for.
 * Since the cached copy is recognised by its size alone, a change of settings has to discard it
 * along with the stamp.
 */
#include "image/SxBrush.h"

#include <algorithm>
#include <cmath>

#include "image/SxImageAlphaByte.h"

SxBrush::SxBrush(int sizeInPixels, float softnessAmount, float opacityAmount)
    : size((float) sizeInPixels), softness(softnessAmount), opacity(opacityAmount)
{
}

SxBrush::~SxBrush()
{
    // scaledDab never aliases dab: getScaledDab returns the dab directly without storing it there,
    // so no image is deleted twice.
    delete dab;
    delete scaledDab;
    delete shape;
}

void SxBrush::buildDab()
{
    delete dab;
    // Cleared at once so that a throwing allocation below cannot leave a dangling pointer for the
    // destructor.
    dab = nullptr;

    const int w = std::max((int) (size + 0.99f), 1);
    int h = w;
    if (shape != nullptr && shape->getWidth() > 0)
        h = std::max(w * shape->getHeight() / shape->getWidth(), 1);

    auto* image = new SxImageAlphaByte(w, h);
    const float cx = (float) w * 0.5f;
    const float cy = (float) h * 0.5f;
    const float outer = size * 0.5f;
    // At softness 0 inner equals outer, so the fall-off branch and its division by zero are never
    // reached.
    const float inner = outer - outer * softness;

    // Shape lookup scales; a side of 1 divides by a tiny number instead of 0.
    const float shapeRowScale = shape != nullptr ? (float) (shape->getHeight() - 1) / (h > 1 ? (float) (h - 1) : 0.0001f) : 0.0f;
    const float shapeColScale = shape != nullptr ? (float) (shape->getWidth() - 1) / (w > 1 ? (float) (w - 1) : 0.0001f) : 0.0f;

    for (int i = 0; i < h; ++i)
    {
        std::uint8_t* row = image->getRowPointer(i);
        const float dy = (float) i - cy;
        for (int j = 0; j < w; ++j)
        {
            const float dx = (float) j - cx;
            const float d = std::sqrt(dx * dx + dy * dy);
            float weight = 0.0f;
            if (d < inner)
                weight = opacity;
            else if (d < outer)
            {
                // t runs from 1 at the core to 0 at the rim. Size 20, softness 0.5 and distance
                // 7.5 give t = 0.5 and half the opacity.
                const float t = (outer - d) / (outer - inner);
                weight = (3.0f - 2.0f * t) * t * t * opacity;
            }

            if (shape == nullptr)
                row[j] = (std::uint8_t) (int) (weight * 255.0f);
            else
            {
                const int sy = std::min((int) ((float) i * shapeRowScale), shape->getHeight() - 1);
                const int sx = std::min((int) ((float) j * shapeColScale), shape->getWidth() - 1);
                row[j] = (std::uint8_t) (int) ((float) shape->getValue(sx, sy) * weight);
            }
        }
    }
    dab = image;
}

SxImageAlphaByte* SxBrush::getScaledDab(float sx, float sy)
{
    if (dab == nullptr)
        buildDab();

    const int w = std::max((int) ((float) dab->getWidth() * sx), 1);
    const int h = std::max((int) ((float) dab->getHeight() * sy), 1);
    if (w == dab->getWidth() && h == dab->getHeight())
        return dab;
    if (scaledDab != nullptr && w == scaledDab->getWidth() && h == scaledDab->getHeight())
        return scaledDab;

    delete scaledDab;
    scaledDab = nullptr;
    auto* copy = new SxImageAlphaByte(w, h);
    SxFloatRect from = SxFloatRect::ofImage(dab->getWidth(), dab->getHeight());
    SxFloatRect to = SxFloatRect::ofImage(w, h);
    copy->drawScaled(dab, from, to, 1);
    scaledDab = copy;
    return scaledDab;
}

std::uint8_t SxBrush::sample(float x, float y)
{
    // Before any rescaled request there is no copy: the dab itself is read.
    if (scaledDab != nullptr)
        return scaledDab->getValue((int) x, (int) y);
    if (dab == nullptr)
        buildDab();
    return dab->getValue((int) x, (int) y);
}

void SxBrush::reconfigure(float newSize, float newSoftness, float newOpacity)
{
    size = newSize;
    softness = newSoftness;
    opacity = newOpacity;
    // Must go even when the size stays the same, because getScaledDab would otherwise return the
    // copy with the old softness and opacity.
    delete scaledDab;
    scaledDab = nullptr;
    buildDab();
}
