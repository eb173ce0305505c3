/*
 * Moves image content by mapping backwards: for each target pixel a position in an untouched copy
 * is worked out from a height plane and sampled there. resampleRows holds the shared loop, and the
 * callers differ in the function that moves the position. The perspective warp cuts the image into
 * row bands for the worker pool, while the material displacement runs the whole image in one call.
 * Unusable images or planes leave the image as it is.
 */
#include "filters/SxSurfaceWarps.h"

#include <algorithm>
#include <memory>

#include "foundation/SxWorkerPool.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMaterial.h"

namespace
{
bool warpInputsUsable(const SxImageRgbaBytes& image, const SxFloatPlane& plane)
{
    return image.getWidth() > 0 && image.getHeight() > 0 && plane.data != nullptr && plane.width > 0
           && plane.height > 0;
}

// Every pixel of rows [firstRow, endRow) and columns [firstColumn, lastColumn]
// sampled from source at the position move(x, y) gives, clamped to the image.
template <typename Move>
void resampleRows(const SxImageRgbaBytes& source, SxImageRgbaBytes& image, int firstRow, int endRow, int firstColumn,
                  int lastColumn, Move move)
{
    // The limits come from image alone, so source must have the same size for the clamped
    // positions to lie inside it.
    const float maxX = static_cast<float>(image.getWidth() - 1), maxY = static_cast<float>(image.getHeight() - 1);
    for (int y = firstRow; y < endRow; ++y)
        for (int x = firstColumn; x <= lastColumn; ++x)
        {
            float u = static_cast<float>(x), v = static_cast<float>(y);
            move(u, v);
            image.setPixel(source.samplePixel(std::clamp(u, 0.0f, maxX), std::clamp(v, 0.0f, maxY), 1), x, y);
        }
}
} // namespace

void displaceTowardCentre(float& x, float& y, const SxStrokePoint& centre, const SxFloatPlane& plane, float strength)
{
    if (plane.data == nullptr || plane.width <= 0 || plane.height <= 0)
        return;
    const float pw = static_cast<float>(plane.width), ph = static_cast<float>(plane.height);
    // The height is read at the incoming position, taken directly as a plane cell and held to the
    // plane's edges.
    const float m = plane.getValue(std::clamp(static_cast<int>(x), 0, plane.width - 1),
                                   std::clamp(static_cast<int>(y), 0, plane.height - 1));
    // With a plane 200 wide, centre.x 100, x 150, height 10 and strength 1 the shift is 50 / 100 *
    // 10 * 2.75 = 13.75, so nx is 136.25. At the centre the shift is 0.
    float nx = x - (x - centre.x) / (pw * 0.5f) * m * 2.75f * strength;
    float ny = y - (y - centre.y) / (ph * 0.5f) * m * 2.75f * strength;
    // The test is negated because a NaN fails every comparison: written as nx < 0, it would let a
    // NaN through both branches.
    if (!(nx >= 0.0f))
        nx = 0.0f; // below 0, or not a number
    else if (nx >= pw)
        nx = pw - 1.0f;
    if (!(ny >= 0.0f))
        ny = 0.0f;
    else if (ny >= ph)
        ny = ph - 1.0f;
    x = nx;
    y = ny;
}

void renderPerspectiveSlice(const SxImageRgbaBytes& source, SxImageRgbaBytes& image, const SxFloatPlane& plane,
                            const SxMaterial& material, const SxStrokePoint& centre, const SxFloatRect& band)
{
    if (!warpInputsUsable(image, plane) || source.getWidth() != image.getWidth() || source.getHeight() != image.getHeight())
        return;
    SxFloatRect r = band;
    if (r.isEmptyValue())
        return;
    // Clipping works on the copy r, since band is const, and keeps the loops below from writing
    // outside the image.
    r.clipTo(SxFloatRect::ofImage(image.getWidth(), image.getHeight()));
    // Scales the strength with the longer side, so a 2048 pixel image gets twice the factor of a
    // 1024 pixel one.
    const float k = material.displacementStrength * static_cast<float>(std::max(image.getWidth(), image.getHeight()))
                    / 1024.0f;
    // The rectangle's edges are inclusive: bottom needs + 1 to become the end row, while right is
    // already the last column that resampleRows expects.
    resampleRows(source, image, static_cast<int>(r.top), static_cast<int>(r.bottom) + 1, static_cast<int>(r.left),
                 static_cast<int>(r.right), [&](float& u, float& v) { displaceTowardCentre(u, v, centre, plane, k); });
}

void renderPerspective(SxImageRgbaBytes& image, const SxFloatPlane& plane, const SxMaterial& material,
                       const SxStrokePoint& centre)
{
    if (!warpInputsUsable(image, plane))
        return;
    // Sampling from image itself would pick up pixels that the warp has already overwritten.
    const std::unique_ptr<SxImageRgbaBytes> source(image.clone());
    const int w = image.getWidth();
    // Each band writes only its own rows and reads the copy.
    sxParallelPixelRows(0, image.getHeight(), w, [&](int firstRow, int endRow) {
        renderPerspectiveSlice(*source, image, plane, material, centre,
                               SxFloatRect(0.0f, static_cast<float>(firstRow), static_cast<float>(w - 1),
                                           static_cast<float>(endRow - 1)));
    });
}

void applyMaterialDisplacement(SxImageRgbaBytes& image, const SxFloatPlane& plane, const SxMaterial& material)
{
    if (!warpInputsUsable(image, plane))
        return;
    const std::unique_ptr<SxImageRgbaBytes> source(image.clone());
    // The material's image scale stands here in place of the longer-side factor used by
    // renderPerspectiveSlice.
    const float k = material.imageScale * material.displacementStrength;
    resampleRows(*source, image, 0, image.getHeight(), 0, image.getWidth() - 1,
                 [&](float& u, float& v) { applyDisplacementMap(u, v, plane, k); });
}
