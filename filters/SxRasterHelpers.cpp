/*
 * Gives the painters table-driven pixel blending, a saturating image subtraction and a noise fill
 * for single-channel images. Both blend functions reduce coverage to an effective alpha and share
 * blendAtEffectiveAlpha, which reads the tables through tables() so that they are built before
 * their first use. The noise fill sums its octaves row by row, with rows spread over worker
 * threads.
 */
#include "filters/SxRasterHelpers.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageLimits.h"
#include "image/SxNoise.h"

namespace
{
struct BlendTables
{
    // Indexed [i][j]: i * j / 255, rounded, so 128 and 128 give 64.
    std::uint8_t multiply[256][256];
    // The alpha of two layers together, i + j * (255 - i) / 255 with the share truncated: 128 and
    // 128 give 191.
    std::uint8_t screen[256][256];
    // i is the numerator: i / j * 255, rounded and capped at 255, so [128][191] gives 171. A
    // divisor of 0 gives 0.
    std::uint8_t divide[256][256];
};

BlendTables blendTables;
std::once_flag blendTablesBuilt;

void buildBlendTables() noexcept
{
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j)
        {
            const float product = static_cast<float>(j) / 255.0f * static_cast<float>(i);
            blendTables.multiply[i][j] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(product)), 0, 255));
            const float share = static_cast<float>(j * (255 - i)) / 255.0f;
            blendTables.screen[i][j] = static_cast<std::uint8_t>(std::min(255, i + static_cast<int>(share)));
            const double ratio = j == 0 ? 0.0 : static_cast<double>(i) / j * 255.0;
            blendTables.divide[i][j] = static_cast<std::uint8_t>(std::clamp(std::lround(ratio), 0L, 255L));
        }
}

const BlendTables& tables() noexcept
{
    // Concurrent first callers wait here until the tables are complete; reading blendTables
    // directly would skip that wait.
    std::call_once(blendTablesBuilt, buildBlendTables);
    return blendTables;
}

void blendAtEffectiveAlpha(std::uint8_t* dst, const std::uint8_t* src, unsigned e) noexcept
{
    if (e == 0)
        return;
    // Reached just when the source is opaque and coverage is full, so the alpha byte copied along
    // is 255 too.
    if (e >= 255)
    {
        std::copy(src, src + 4, dst);
        return;
    }
    const BlendTables& t = tables();
    const std::uint8_t na = t.screen[dst[0]][e];
    if (na == 0)
        return;
    dst[0] = na;
    // w is the source's share of the combined alpha. With alpha 128 over 128, na is 191 and w is
    // 171, so colour 200 over 100 gives 134 + 33 = 167. Over an empty pixel na equals e and w is
    // 255, which yields the plain source colour. The two weights add up to 255, so the sum fits a
    // byte.
    const std::uint8_t w = t.divide[e][na];
    for (int c = 1; c < 4; ++c)
        dst[c] = static_cast<std::uint8_t>(t.multiply[src[c]][w] + t.multiply[dst[c]][255 - w]);
}

inline float smoothStep(float t) noexcept
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

void tableBlendPixel(std::uint8_t* dst, const std::uint8_t* src, unsigned coverage) noexcept
{
    // Coverage above full strength is full strength: the effective alpha
    // stays a byte.
    blendAtEffectiveAlpha(dst, src, (src[0] * std::min(coverage, 256u)) >> 8);
}

void tableBlendPixelWide(std::uint8_t* dst, const std::uint8_t* src, unsigned coverage) noexcept
{
    // The cap also holds the product to 255 * 65536, which fits 32 bits. Alpha 200 at coverage
    // 32768 gives 100.
    blendAtEffectiveAlpha(dst, src, (src[0] * std::min(coverage, 65536u)) >> 16);
}

bool subtractImage(SxImageAlphaByte& image, const SxImageAlphaByte& other) noexcept
{
    const int width = image.getWidth();
    const int height = image.getHeight();
    // Checked before the first write, so a refused call leaves the image whole.
    if (other.getWidth() < width || other.getHeight() < height)
        return false;
    for (int y = 0; y < height; ++y)
    {
        std::uint8_t* row = image.getRowPointer(y);
        const std::uint8_t* minus = other.getRowPointer(y);
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<std::uint8_t>(row[x] > minus[x] ? row[x] - minus[x] : 0);
    }
    return true;
}

void fillValueNoise(SxImageAlphaByte& image, float cellScale, float scale, int seed)
{
    SxFractalNoise noise;
    noise.init(seed);
    noise.setSizeDivisor(5.0f);
    noise.setSize(20.0f);
    noise.setOctaveCount(4);
    noise.setPersistence(0.75f);

    const int width = image.getWidth();
    const int height = image.getHeight();
    // g divides the pixel position: cellScale 30 with scale 1 gives g = 2, which makes cells twice
    // as wide as g = 1 does.
    const float g = cellScale / 15.0f * scale;
    // Written as a negation so that NaN is caught along with zero and negative values; dividing by
    // g below needs it positive.
    if (!(g > 0.0f) || !std::isfinite(g))
    {
        // No cell size: every lattice position is the same, the noise flat.
        std::fill(image.getData(), image.getData() + static_cast<std::ptrdiff_t>(width) * height, std::uint8_t{0});
        return;
    }
    const float seedF = static_cast<float>(seed);

    sxParallelPixelRows(0, height, width, [&](int firstRow, int endRow) {
        // Each band owns its row of sums, so the threads share no writable memory but the image,
        // where their rows differ.
        std::vector<int> acc(static_cast<std::size_t>(width));
        for (int y = firstRow; y < endRow; ++y)
        {
            std::fill(acc.begin(), acc.end(), 0);
            for (int o = 0; o < noise.octaveCount; ++o)
            {
                const float f = noise.frequencies[o];
                const float wt = noise.weights[o];
                const float fy = static_cast<float>(y) * f / g;
                const int iy = sxTruncCoordinate(fy);
                const float sy = smoothStep(fy - static_cast<float>(iy));
                // The lattice row is hashed first and the result, shifted by the seed, becomes the
                // key for hashing columns. k0 belongs to the row above the pixel and k1 to the one
                // below.
                const int k0 = sxTruncCoordinate(static_cast<float>(noiseHash(iy, seed)) + seedF);
                const int k1 = sxTruncCoordinate(static_cast<float>(noiseHash(iy + 1, seed)) + seedF);
                // a and c are the left corners of the current cell, above and below; i and j in
                // the loop are the right ones.
                float a = static_cast<float>(noiseHash(0, k0));
                float c = static_cast<float>(noiseHash(0, k1));
                for (int x = 0; x < width; ++x)
                {
                    const float fx = static_cast<float>(x) * f / g;
                    const int ix = sxTruncCoordinate(fx);
                    const float sx = smoothStep(fx - static_cast<float>(ix));
                    const float i = static_cast<float>(noiseHash(ix + 1, k0));
                    const float j = static_cast<float>(noiseHash(ix + 1, k1));
                    const int top = static_cast<int>(a + (i - a) * sx);
                    const int bottom = static_cast<int>(c + (j - c) * sx);
                    const float v = static_cast<float>(top) + static_cast<float>(bottom - top) * sy;
                    acc[static_cast<std::size_t>(x)] = static_cast<int>(v * wt + static_cast<float>(acc[static_cast<std::size_t>(x)]));
                    // When the next pixel falls in a later cell, the right corners become the left
                    // ones, which saves two hashes per pixel.
                    if (sxTruncCoordinate(static_cast<float>(x + 1) * f / g) > ix)
                    {
                        a = i;
                        c = j;
                    }
                }
            }
            // Dividing by 257 takes 65535 to 255 and 32768 to 127; sums outside the byte range are
            // clamped.
            std::uint8_t* row = image.getRowPointer(y);
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(acc[static_cast<std::size_t>(x)] / 257.0), 0, 255));
        }
    });
}
