/*
 * Makes noise images and applies noise or paper textures to pixels, images and masks, with ragged
 * edges and a glow for bright areas besides. Grain, roughen, stretched and colour noise share one
 * row routine, which sums octaves into integer accumulators that the callers reduce to bytes.
 * Grain and roughen images are filled in two parts, one by a thread object and one by a callback,
 * and the parts join because each is told its first row in the whole image. The grain appliers
 * make their own grain when given none, and treat 127 as no change. The functions that displace
 * pixels or erode edges read from an unchanged source while they write the destination.
 */
#include "image/SxGrainTextures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/SxSystemRandom.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxBoxBlur.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageArguments.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxImageSpan.h"
#include "image/SxMedianFilter.h"
#include "image/SxNoise.h"
#include "image/SxPixelMath.h"
#include "image/SxResourcePack.h"
#include "image/SxTwoThreadSplit.h"

namespace
{
// The noise of the grain fill (seven octaves) and of the roughen field (four).
SxFractalNoise grainNoise(int seed, int octaves = 7)
{
    // The noise is built only from the arguments, so the two parts of a split image, which each
    // build their own, get the same field from the same seed.
    SxFractalNoise noise;
    noise.init(seed);
    noise.setSizeDivisor(5.0f);
    noise.setSize(20.0f);
    noise.setOctaveCount(octaves);
    noise.setPersistence(0.75f);
    return noise;
}

// Pixels per lattice cell for an octave of frequency 1: scale 15 and size 2 give 2, so an octave
// of frequency f advances f / 2 cells a pixel. Larger results give coarser grain. Neither argument
// may be zero, since accumulateGrainRow divides by the result.
float grainDivisor(float scale, float size)
{
    return scale / 15.0f * size;
}

// One row of grain into acc (zeroed first): per octave, the lattice values of
// the row's two lattice rows, interpolated along the row with the left values
// carried from column to column (two hash look-ups per lattice cell passed,
// not per value), and between the rows by the row's fraction. rowY is the row
// in the larger image; originX the column of acc[0] in it. Carried left values
// are right only while a pixel step spans at most one cell (divisor at least
// the octave's frequency); leftFromCell takes them from the column's own cell
// instead, which gives the same bytes there and a true field at finer
// divisors.
void accumulateGrainRow(const SxFractalNoise& noise, float divisor, float originX, float rowY, int* acc, int width,
                        bool leftFromCell = false)
{
    // The octaves add onto what is in acc, so a buffer reused for the next row must start from
    // zero.
    std::fill(acc, acc + width, 0);
    const int s = sxTruncCoordinate(noise.seed);
    for (int j = 0; j < noise.octaveCount; ++j)
    {
        const float f = noise.frequencies[j];
        const double w = noise.weights[j];
        // The whole part picks the two lattice rows and the fraction blends them. With rowY 3, f 2
        // and divisor 4 the position is 1.5, so rows 1 and 2 are used with fy 0.5.
        const double rowPosition = rowY * f / divisor;
        const int m = sxTruncCoordinate(rowPosition);
        const double fy = rowPosition - m;
        // The lattice row enters only through these keys: its hash plus the seed becomes the
        // second argument of the look-ups along the row, so the inner loop hashes nothing but the
        // column.
        const int k0 = sxTruncCoordinate(static_cast<float>(noiseHash(m, s)) + noise.seed);
        const int k1 = sxTruncCoordinate(static_cast<float>(noiseHash(m + 1, s)) + noise.seed);
        // Left values for cell 0, matching rightCell's start at 0. While the row stays in that
        // cell no further look-up is made.
        int a = noiseHash(0, k0);
        int c = noiseHash(0, k1);
        // The smoothstep curve 3t^2 - 2t^3 has no slope at 0 or 1, so the noise shows no crease
        // where one cell meets the next. The columns use the same curve.
        const double sy = fy * fy * (3.0 - 2.0 * fy);
        // The right values are looked up once per cell the row passes.
        int rightCell = 0;
        int right0 = noiseHash(1, k0);
        int right1 = noiseHash(1, k1);
        for (int x = 0; x < width; ++x)
        {
            const double columnPosition = (static_cast<float>(x) + originX) * f / divisor;
            const int cell = sxTruncCoordinate(columnPosition);
            const double fx = columnPosition - cell;
            const double sx = fx * fx * (3.0 - 2.0 * fx);
            if (cell != rightCell)
            {
                // Must come before the interpolation below, which needs the right values of this
                // column's own cell, not those of the previous one.
                rightCell = cell;
                right0 = noiseHash(cell + 1, k0);
                right1 = noiseHash(cell + 1, k1);
                if (leftFromCell)
                {
                    a = noiseHash(cell, k0);
                    c = noiseHash(cell, k1);
                }
            }
            // Both edge values are cut to whole numbers before they are blended between the rows.
            // Keeping the fractions would change the output bytes.
            const int top = sxTruncCoordinate(a + (right0 - a) * sx);
            const int bottom = sxTruncCoordinate(c + (right1 - c) * sx);
            // The running sum is cut to a whole number after each octave, so the result can depend
            // on the order of the octaves and not only on their total.
            acc[x] = sxTruncCoordinate(acc[x] + w * (top + (bottom - top) * sy));
            // The next column's cell, counted from the row's own start.
            if (!leftFromCell && sxTruncCoordinate(static_cast<float>(x + 1) * f / divisor) > cell)
            {
                // The old right edge is the left edge of the next cell. On entering cell 1, a
                // becomes the value at 1, and the next column then looks up the value at 2 for the
                // right.
                a = right0;
                c = right1;
            }
        }
    }
}

// Every row of image as accumulateGrainRow gives it, / 257 held to 0..255.
// Rows run on the worker pool; waitForPool for the parts of a split image.
// onCaller keeps every row on the calling thread instead.
void fillGrainRows(SxImageAlphaByte& image, const SxFractalNoise& noise, float divisor, const SxStrokePoint& origin,
                   bool waitForPool, bool leftFromCell = false, bool onCaller = false)
{
    const int width = image.getWidth();
    const int height = image.getHeight();
    if (width <= 0 || height <= 0)
        return;
    const auto body = [&](int from, int to) {
        // Allocated inside the body so that ranges running at the same time never share an
        // accumulator.
        std::vector<int> acc(static_cast<std::size_t>(width));
        for (int y = from; y < to; ++y)
        {
            accumulateGrainRow(noise, divisor, origin.x, static_cast<float>(y) + origin.y, acc.data(), width,
                               leftFromCell);
            // Dividing by 257 takes 65535 to exactly 255; a sum of 33000 gives 128.4 and is stored
            // as 128.
            std::uint8_t* out = image.getRowPointer(y);
            for (int x = 0; x < width; ++x)
                out[x] = sxTruncByte(acc[static_cast<std::size_t>(x)] / 257.0);
        }
    };
    // A range of about 65536 pixels: 65 rows at width 1000, and one row once the width passes
    // 65536. The width is known to be positive from the test above.
    const int rows = std::max(1, 65536 / width);
    // The three ways give the same bytes, because a row depends only on its own y and the origin.
    // onCaller is tested first and so overrides waitForPool.
    if (onCaller)
        body(0, height);
    else if (waitForPool)
        sxParallelRowsWaiting(0, height, body, rows);
    else
        sxParallelRows(0, height, body, rows);
}

// A texture of the pack by group and name, or null (logged).
std::unique_ptr<SxImageAlphaByte> loadPaperTexture(const juce::String& group, const juce::String& name)
{
    std::unique_ptr<SxImageAlphaByte> texture(loadResourcePackAlpha(group, name));
    // An entry that loads without pixels counts as missing too, so callers need only test for null
    // before they scale or read the texture.
    if (texture == nullptr || texture->getWidth() <= 0 || texture->getHeight() <= 0)
    {
        juce::Logger::writeToLog("Paper texture \"" + name + "\" of group \"" + group +
                                 "\" is missing from the resource pack");
        return nullptr;
    }
    return texture;
}

// The depth of the ragged edge at a pixel.
struct RaggedDepth
{
    SxFractalNoise noise;
    // Pixels per noise unit. It is a divisor and must not be zero; erodeRaggedEdges puts 1 in
    // place of 0.
    double scale = 1.0;
    // Turns a noise sample into a depth in pixels, of which the edge passes clear about half.
    double amplitude = 0.0;

    // The division is done in double and then narrowed: x 50 at scale 20 samples u 2.5. A sample
    // of 0.5 with amplitude 12 gives a depth of 6. A result of zero or less clears nothing.
    double at(int x, int y) const
    {
        const auto u = static_cast<float>(x / scale);
        const auto v = static_cast<float>(y / scale);
        return noise.sample(u, v) * amplitude;
    }
};
} // namespace

//==== Grain generation ==========================================================

GenerateGrainThread::GenerateGrainThread(SxImageAlphaByte& targetIn) : juce::Thread("GenerateGrainThread"), target(targetIn)
{
}

// Waits without a time limit for run() to end, since run() uses this object's fields and its
// target. The fill does not look for a stop request, so the wait lasts until the rows are done.
GenerateGrainThread::~GenerateGrainThread()
{
    stopThread(-1);
}

// Reads the fields as they stand when the thread runs, so they must be set before it is started;
// generateGrain fills them in before it hands the worker over.
void GenerateGrainThread::run()
{
    const SxStrokePoint start = origin;
    target.fillGrainNoise(scale, size, seed, start);
}

// The origin is this image's top-left corner within the larger image. A part given its true first
// row therefore gets the same bytes as those rows would have in one whole fill.
void SxImageAlphaByte::fillGrainNoise(float scale, float size, int seed, const SxStrokePoint& origin)
{
    fillGrainRows(*this, grainNoise(seed), grainDivisor(scale, size), origin, true);
}

void SxImageAlphaByte::generateGrain(float scale, float size, int seed)
{
    // Taken before the split, because inside the callbacks the part's own height is a different
    // number.
    const int wholeHeight = height;
    filterInTwoRowParts(
        *this, 0,
        [&](SxImageAlphaByte& upper) {
            auto worker = std::make_unique<GenerateGrainThread>(upper);
            worker->scale = scale;
            worker->size = size;
            worker->seed = seed;
            // The upper part starts at the whole image's corner. The fill reads only x and y of
            // this point; the other values have no effect on the grain.
            worker->origin = SxStrokePoint(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
            return worker;
        },
        [&](SxImageAlphaByte& part) {
            // The second part ends at the bottom of the image, so its first row is the whole
            // height less its own: 1000 rows with a part of 400 start at 600. A part as tall as
            // the whole starts at 0.
            const auto firstRow = static_cast<float>(wholeHeight - part.getHeight());
            part.fillGrainNoise(scale, size, seed, SxStrokePoint(0.0f, firstRow, 1.0f, 0.0f, 0.0f, 0.0f));
        });
}

//==== Roughen noise ============================================================

GenerateRoughenImageThread::GenerateRoughenImageThread(SxImageAlphaByte& targetIn)
    : juce::Thread("GenerateRoughenImageThread"), target(targetIn)
{
}

// As for the grain thread, the object must not go away while run() is still using its fields, so
// the wait has no time limit.
GenerateRoughenImageThread::~GenerateRoughenImageThread()
{
    stopThread(-1);
}

// The four fields must be set before the thread starts; nothing here checks them.
void GenerateRoughenImageThread::run()
{
    target.fillRoughenNoise(cellSize, cellScale, seed, offset);
}

// Differs from the grain fill in three ways: four octaves, left values looked up from the column's
// own cell so that fine cells still give a true field, and rows kept on the calling thread.
void SxImageAlphaByte::fillRoughenNoise(float cellSize, float cellScale, int seed, const SxStrokePoint& offset)
{
    fillGrainRows(*this, grainNoise(seed, 4), grainDivisor(cellSize, cellScale), offset, true, true, true);
}

// Split in the same way as generateGrain. Both parts must get the same seed, cell size and cell
// scale, or a seam would show where they meet.
void SxImageAlphaByte::generateRoughenImage(float cellSize, float cellScale, int seed)
{
    const int wholeHeight = height;
    filterInTwoRowParts(
        *this, 0,
        [&](SxImageAlphaByte& upper) {
            auto worker = std::make_unique<GenerateRoughenImageThread>(upper);
            worker->cellSize = cellSize;
            worker->cellScale = cellScale;
            worker->seed = seed;
            worker->offset = SxStrokePoint(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
            return worker;
        },
        [&](SxImageAlphaByte& part) {
            // Gives the lower part its true place in the field, so its first row continues from
            // the upper part's last.
            const auto firstRow = static_cast<float>(wholeHeight - part.getHeight());
            part.fillRoughenNoise(cellSize, cellScale, seed, SxStrokePoint(0.0f, firstRow, 1.0f, 0.0f, 0.0f, 0.0f));
        });
}

//==== Value maps ================================================================

void SxImageAlphaByte::scaleValues(float amount) noexcept
{
    // An amount of 0 leaves the values and 1 clears them; 0.25 takes 200 to 150. Above 1 the
    // factor turns negative and the values are held at 0.
    const float keep = 1.0f - amount;
    // Widened before multiplying, so the pixel count of a large image does not overflow an int.
    // The loop relies on rows lying end to end without padding.
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(width) * height;
    for (std::ptrdiff_t i = 0; i < count; ++i)
        data[i] = sxTruncByte(data[i] * keep);
}

void SxImageAlphaByte::noisyInverseRamp(int low, int high)
{
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    // Subtracted in 64 bits, because the difference of two far apart ints may not fit in an int.
    const long long span = static_cast<long long>(high) - low;
    std::vector<float> draws(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y)
    {
        // The draws of a row in one go: the same values, in the same order,
        // as one draw a value.
        SxSystemRandom::fillFloats(draws.data(), draws.size());
        std::uint8_t* row = getRowPointer(y);
        for (int x = 0; x < width; ++x)
        {
            float ramp;
            // Equal limits would divide by zero, so the ramp becomes a step at low instead.
            if (span == 0)
                ramp = row[x] < low ? 1.0f : 0.0f;
            else
                ramp = std::clamp(1.0f - static_cast<float>(row[x]) / static_cast<float>(span), 0.0f, 1.0f);
            // Squares the distance from 1, which lifts the middle of the ramp. With span 100 a
            // value of 25 gives ramp 0.75, rise 0.9375 and 239 when the draw is 0.5; a draw in
            // 0..1 moves that by at most 1.5 either way.
            const float rise = 1.0f - (1.0f - ramp) * (1.0f - ramp);
            row[x] = sxTruncByte((draws[static_cast<std::size_t>(x)] - 0.5f) * 3.0f + rise * 255.0f);
        }
    }
}

//==== Noise fills =================================================================

void fillFractalNoise(SxImageAlphaByte* mask, int seed, float sizeDivisor, float size, float octaves, float factor)
{
    if (!sxHasPixels(mask))
        return;
    SxFractalNoise noise;
    noise.init(seed);
    noise.setSizeDivisor(sizeDivisor * factor);
    noise.setSize(size);
    // The octave count arrives as a float; it is cut to a whole number and held to what the noise
    // object allows.
    noise.setOctaveCount(sxTruncClamped(octaves, 0, SxFractalNoise::maxOctaves));
    const int width = mask->getWidth();
    sxParallelPixelRows(0, mask->getHeight(), width, [&](int from, int to) {
        for (int y = from; y < to; ++y)
        {
            std::uint8_t* row = mask->getRowPointer(y);
            // Only the low eight bits are kept, so results outside 0..255 wrap round rather than
            // being clamped: 257 is stored as 1.
            for (int x = 0; x < width; ++x)
                row[x] = static_cast<std::uint8_t>(
                    sxTruncCoordinate(noise.sample(static_cast<float>(x), static_cast<float>(y)) * 255.0f) & 0xff);
        }
    });
}

void fillStretchedNoise(SxImageAlphaByte* mask, float scale, float size, int octaves, float persistence, int seed)
{
    if (!sxHasPixels(mask))
        return;
    SxFractalNoise noise;
    noise.init(seed);
    noise.setSizeDivisor(20.0f);
    noise.setSize(10.0f);
    noise.setOctaveCount(octaves);
    noise.setPersistence(persistence);
    // Goes through the grain rows rather than noise.sample, so the values are clamped and not
    // wrapped as in fillFractalNoise. The octave count is passed on unchanged, without the clamp
    // used there.
    fillGrainRows(*mask, noise, grainDivisor(scale, size), SxStrokePoint(), false);
}

void addColourNoise(SxImageRgbaBytes* image, float scale, float size, int seed, float strength)
{
    if (!sxHasPixels(image))
        return;
    SxFractalNoise noise;
    noise.init(seed);
    noise.setSizeDivisor(5.0f);
    noise.setSize(20.0f);
    noise.setOctaveCount(4);
    noise.setPersistence(0.75f);
    // Red, green and blue take the seed, seed + 1 and seed + 2; the octave
    // tables do not depend on the seed.
    SxFractalNoise channels[3] = {noise, noise, noise};
    // Separate seeds give the channels different fields, so the noise shifts hue. One shared seed
    // would only lighten and darken.
    channels[1].setSeed(seed + 1);
    channels[2].setSeed(seed + 2);
    const float divisor = grainDivisor(scale, size);
    const int width = image->getWidth();
    sxParallelRows(0, image->getHeight(), [&](int from, int to) {
        // Holds three accumulator rows end to end, channel c starting at c * width, so a pixel's
        // three sums are ready before any channel is written.
        std::vector<int> acc(static_cast<std::size_t>(width) * 3);
        for (int y = from; y < to; ++y)
        {
            for (int c = 0; c < 3; ++c)
                accumulateGrainRow(channels[c], divisor, 0.0f, static_cast<float>(y),
                                   acc.data() + static_cast<std::size_t>(c) * width, width);
            SxRgbaPixel* row = image->getData() + static_cast<std::ptrdiff_t>(y) * width;
            // Shifts a channel by its noise around 127: a sum of 51400 gives n = 200, so strength
            // 0.5 adds 36.5 and a value of 100 becomes 136. Alpha is not touched.
            const auto shifted = [&](int c, int x, std::uint8_t value) {
                const int n = acc[static_cast<std::size_t>(c) * width + static_cast<std::size_t>(x)] / 257;
                return sxTruncByte(static_cast<float>(n - 127) * strength + value);
            };
            for (int x = 0; x < width; ++x)
            {
                row[x].red = shifted(0, x, row[x].red);
                row[x].green = shifted(1, x, row[x].green);
                row[x].blue = shifted(2, x, row[x].blue);
            }
        }
    }, std::max(1, 65536 / width));
}

//==== Grain on pixels, images and masks ===========================================

void addGrainToPixel(SxRgbaPixel* pixel, const std::uint8_t* grain, float amount) noexcept
{
    // The pixel as it was is needed twice: as the other side of the mix, and to put alpha back
    // whatever the mix did to it.
    const SxRgbaPixel before = *pixel;
    // Runs from -127 to 128, with a grain byte of 127 leaving the colour alone. The channels are
    // clamped before the mix, so 250 plus 50 enters it as 255, not 300.
    const float g = static_cast<float>(*grain) - 127.0f;
    pixel->red = sxTruncByte(pixel->red + g);
    pixel->green = sxTruncByte(pixel->green + g);
    pixel->blue = sxTruncByte(pixel->blue + g);
    pixel->mixWith(before, 1.0f - amount);
    pixel->alpha = before.alpha;
}

void addGrainToPixelPerChannel(SxRgbaPixel* pixel, const std::uint8_t* grains, float amount) noexcept
{
    // Unlike addGrainToPixel this reads three grain bytes in a row, one a channel, so grains must
    // point at no fewer than three.
    const SxRgbaPixel before = *pixel;
    pixel->red = sxClampByte(pixel->red + grains[0] - 127);
    pixel->green = sxClampByte(pixel->green + grains[1] - 127);
    pixel->blue = sxClampByte(pixel->blue + grains[2] - 127);
    pixel->mixWith(before, 1.0f - amount);
    pixel->alpha = before.alpha;
}

void applyGrainToImage(SxImageRgbaBytes* image, const SxImageAlphaByte* grain, float scale, float size, int seed,
                       float strength, const SxFloatRect* rect)
{
    if (!sxHasPixels(image))
        return;
    // Owns the grain made here until the function returns, while grain only points at it. A grain
    // passed in stays the caller's and is not changed.
    std::unique_ptr<SxImageAlphaByte> made;
    // The scale, size and seed matter only in this case; with a grain supplied they are ignored.
    if (grain == nullptr)
    {
        made = std::make_unique<SxImageAlphaByte>(image->getWidth(), image->getHeight());
        made->generateGrain(scale, size, seed);
        grain = made.get();
    }
    if (!sxHasPixels(grain))
        return;
    const int width = image->getWidth();
    // Limits the work to the area image and grain share, since the grain may be smaller and is not
    // repeated. The span's right and bottom are inclusive, hence the + 1 in the row and width
    // counts below.
    const SxImageSpan span =
        SxImageSpan::ofClipped(rect, width, image->getHeight(), std::min(width, grain->getWidth()),
                               std::min(image->getHeight(), grain->getHeight()));
    if (span.isEmpty())
        return;
    sxParallelPixelRows(span.top, span.bottom + 1, span.right - span.left + 1, [&](int from, int to) {
        for (int y = from; y < to; ++y)
        {
            SxRgbaPixel* row = image->getData() + static_cast<std::ptrdiff_t>(y) * width;
            const std::uint8_t* g = grain->getRowPointer(y);
            for (int x = span.left; x <= span.right; ++x)
            {
                // One shift for all three channels, so the grain changes brightness: a byte of 187
                // at strength 0.5 adds 30. A negative strength turns light grain dark.
                const float h = static_cast<float>(g[x] - 127) * strength;
                row[x].red = sxTruncByte(row[x].red + h);
                row[x].green = sxTruncByte(row[x].green + h);
                row[x].blue = sxTruncByte(row[x].blue + h);
            }
        }
    });
}

void applyGrainToMask(SxImageAlphaByte* mask, const SxImageAlphaByte* grain, float scale, float size, int seed,
                      float amount)
{
    if (!sxHasPixels(mask))
        return;
    std::unique_ptr<SxImageAlphaByte> made;
    if (grain == nullptr)
    {
        made = std::make_unique<SxImageAlphaByte>(mask->getWidth(), mask->getHeight());
        made->generateGrain(scale, size, seed);
        // Only grain made here is softened, in place and in proportion to its size; a supplied
        // grain is used as it is.
        blurAlphaContinuous(made.get(), made.get(), size * 1.5f);
        grain = made.get();
    }
    if (!sxHasPixels(grain))
        return;
    // The share of the value kept, in 256ths.
    const int kept = sxTruncClamped((1.0f - amount) * 256.0f, 0, 256);
    const int width = std::min(mask->getWidth(), grain->getWidth());
    const int height = std::min(mask->getHeight(), grain->getHeight());
    sxParallelPixelRows(0, height, width, [&](int from, int to) {
        for (int y = from; y < to; ++y)
        {
            std::uint8_t* row = mask->getRowPointer(y);
            const std::uint8_t* g = grain->getRowPointer(y);
            for (int x = 0; x < width; ++x)
            {
                const int v = row[x];
                // Clamped before the mix, so the mix has two bytes to work on and its result fits
                // a byte.
                const int m = sxClampByte(g[x] - 127 + v);
                // With amount 0.25, kept is 192: value 100 and grain 187 give m = 160 and (160 *
                // 64 + 100 * 192 + 127) >> 8 = 115. The 127 rounds to nearest, and at kept 256 the
                // value comes back exactly.
                row[x] = static_cast<std::uint8_t>((m * (256 - kept) + v * kept + 127) >> 8);
            }
        }
    });
}

//==== Ragged edges ==================================================================

void erodeRaggedEdges(const SxImageAlphaByte* source, SxImageAlphaByte* destination, int scale, int seed,
                      double amplitude)
{
    if (!sxHasPixels(source) || !sxHasPixels(destination))
        return;
    std::unique_ptr<SxImageAlphaByte> copy;
    // The white test must see the shape as it was. If cleared pixels showed up in it, later passes
    // would find edges that the earlier ones had cut. copy keeps any duplicate alive until the
    // end.
    const SxImageAlphaByte& src = *sxReadableSource(source, static_cast<const SxImageAlphaByte*>(destination), copy);
    // Only zeros are written, so the destination must already hold the picture to be eroded;
    // nothing copies the source into it.
    SxImageAlphaByte& dst = *destination;
    const int w = std::min(src.getWidth(), dst.getWidth());
    const int h = std::min(src.getHeight(), dst.getHeight());

    RaggedDepth depth;
    depth.noise.init(seed);
    depth.scale = scale != 0 ? scale : 1;
    depth.amplitude = amplitude;
    // Only a full 255 counts, and positions outside the common area count as not white, so the
    // look-ahead in the vertical passes may run past the border.
    const auto white = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && src.getValue(x, y) == 255; };

    // The latest depth, carried across all four passes.
    double d = 0.0;

    // Left edges: rows scanned rightward; the strip runs right.
    for (int y = 0; y < h; ++y)
        for (int x = 2; x < w; ++x)
            if (!white(x - 1, y))
                for (; x < w && x <= w - d; ++x)
                    if (white(x, y))
                    {
                        // A depth of 6 clears three pixels, half the depth. The test on x + 2k
                        // also stops the strip half way to the border: at x 96 of width 100 it
                        // clears only 96 and 97. The new d then bounds the search for the next
                        // edge.
                        d = depth.at(x, y);
                        for (int k = 0; k < d / 2 && x + 2 * k < w; ++k)
                            dst.setValue(x + k, y, 0);
                        // Leaves x on the edge pixel. The outer loop steps on, finds white to its
                        // left and skips the rest of the run, so a run is cut once from this side.
                        break;
                    }
    // Right edges: rows scanned leftward; the strip runs left.
    for (int y = 0; y < h; ++y)
        for (int x = w - 2; x >= 1; --x)
            if (!white(x + 1, y))
                for (; x >= 1 && x > d; --x)
                    if (white(x, y))
                    {
                        // The mirror of the left pass: the strip shrinks towards column 0, and the
                        // search stops once x is no greater than the last depth.
                        d = depth.at(x, y);
                        for (int k = 0; k < d / 2 && x - 2 * k > 0; ++k)
                            dst.setValue(x - k, y, 0);
                        break;
                    }
    // Top edges: columns scanned downward; a run shallower than the depth
    // goes on being cleared pixel by pixel.
    for (int x = 0; x < w; ++x)
        for (int y = 1; y < h; ++y)
            if (!white(x, y - 1))
                for (; y < h && y <= h - d; ++y)
                    if (white(x, y))
                    {
                        d = depth.at(x, y);
                        for (int k = 0; k < d / 2 && y + 2 * k < h; ++k)
                            dst.setValue(x, y + k, 0);
                        // Looks in the source one full depth further down. For a run 4 high with
                        // depth 6 that pixel lies past the run, so the search goes on and the next
                        // row is cut with a depth of its own.
                        if (white(x, sxTruncCoordinate(y + d)))
                            break;
                    }
    // Bottom edges: columns scanned upward.
    for (int x = 0; x < w; ++x)
        for (int y = h - 2; y >= 1; --y)
            if (!white(x, y + 1))
                for (; y >= 1 && y >= d; --y)
                    if (white(x, y))
                    {
                        d = depth.at(x, y);
                        for (int k = 0; k < d / 2 && y - 2 * k > 0; ++k)
                            dst.setValue(x, y - k, 0);
                        // The same look-ahead upward. Where y - d is not white the loop carries
                        // on, so thin runs can vanish completely.
                        if (white(x, sxTruncCoordinate(y - d)))
                            break;
                    }
}

//==== Glow ===========================================================================

void addBrightAreaGlow([[maybe_unused]] const SxImageRgbaBytes* target, SxImageRgbaBytes* source, SxRgbaPixel colour,
                       float width, float blur, float opacity)
{
    if (!sxHasPixels(source))
        return;
    std::unique_ptr<SxImageRgbaBytes> glow(source->clone());
    glow->clear();
    const int w = source->getWidth();
    sxParallelPixelRows(0, source->getHeight(), w, [&](int from, int to) {
        for (int y = from; y < to; ++y)
        {
            const SxRgbaPixel* in = source->getData() + static_cast<std::ptrdiff_t>(y) * w;
            SxRgbaPixel* out = glow->getData() + static_cast<std::ptrdiff_t>(y) * w;
            for (int x = 0; x < w; ++x)
            {
                // The plain mean of the three channels, in whole numbers, brought to 0..1.
                const float g = static_cast<float>((in[x].red + in[x].green + in[x].blue) / 3) / 255.0f;
                float e;
                // With width 0.25, greys from 0.75 up glow fully and those up to 0.5 not at all. A
                // width of zero is caught by these two tests, so the division below is not reached
                // with it.
                if (g >= 1.0f - width)
                    e = 1.0f;
                else if (g <= 1.0f - 2.0f * width)
                    e = 0.0f;
                else
                {
                    // Falls smoothly from 1 to 0 across the band: width 0.25 and grey 0.625 give t
                    // = 0.5 and e = 0.5.
                    const float t = (1.0f - width - g) / width;
                    e = 1.0f - (3.0f - 2.0f * t) * t * t;
                }
                const auto a = static_cast<std::uint8_t>(
                    sxTruncCoordinate(static_cast<float>(in[x].alpha) / 255.0f * colour.alpha));
                // The whole colour is copied first, because the next line replaces its alpha with
                // the share worked out from the pixel's own alpha, the colour's alpha and e.
                out[x] = colour;
                out[x].alpha = sxTruncByte(a * e);
            }
        }
    });
    // At least 1 for a blur of zero or more; a blur of 10 gives 6. The three blurs below use the
    // same radius.
    const float r = blur * 0.5f + 1.0f;
    std::unique_ptr<SxImageRgbaBytes> spread(glow->clone());
    spread->boxBlur(glow.get(), r);
    // Copies the blurred pixels back so that the second blur starts from the result of the first,
    // which makes the falloff softer than one box blur would.
    spread->copyPixelsFrom(glow.get());
    spread->boxBlur(glow.get(), r);
    spread->compositeOver(glow.get());
    spread->boxBlur(glow.get(), r);
    spread.reset();
    // Comes last because the glow is worked out from the source's own pixels, which must stay
    // unchanged until then.
    source->blendWithOpacity(glow.get(), opacity);
}

//==== Displacement and paper textures ==================================================

void displaceByTexture(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination,
                       const SxImageAlphaByte* texture, float textureScale, float distance)
{
    if (!sxHasPixels(source) || !sxHasPixels(destination) || !sxHasPixels(texture))
        return;
    std::unique_ptr<SxImageRgbaBytes> copy;
    const SxImageRgbaBytes& src = *sxReadableSource(source, static_cast<const SxImageRgbaBytes*>(destination), copy);
    // Displacement scatters pixels, so some positions receive none. Starting from a full copy
    // leaves the original colour there instead of a gap.
    destination->copyPixelsFrom(&src);

    const int width = src.getWidth();
    const int height = src.getHeight();
    // The texture resized (area average) to textureScale x the size, at
    // least 1 x 1 so that it can repeat. Only the part the image reads is
    // drawn; each value depends only on its own position.
    const int tileWidth = sxTruncClamped(width * textureScale, 1, 1 << 30);
    const int tileHeight = sxTruncClamped(height * textureScale, 1, 1 << 30);
    // The loop below reads column x % tileWidth with x below width, so the smaller of the two
    // sizes is enough.
    SxImageAlphaByte tile(std::min(width, tileWidth), std::min(height, tileHeight));
    SxFloatRect from(0.0f, 0.0f, static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()));
    // Keeps the full tile size although the tile image may be smaller, so the texture is cropped
    // and not squeezed: width 800 at scale 2 draws 1600 wide and keeps the left 800.
    SxFloatRect to(0.0f, 0.0f, static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    tile.drawScaled(texture, from, to, 3);

    // Where each pixel goes (-1: outside), worked out row by row on the pool;
    // the copies themselves go in order, since later ones win.
    const int destWidth = destination->getWidth();
    const int destHeight = destination->getHeight();
    std::vector<std::int32_t> goes(static_cast<std::size_t>(width) * height);
    constexpr double turn = 6.283185307179586;
    sxParallelPixelRows(0, height, width, [&](int from, int to) {
        for (int y = from; y < to; ++y)
        {
            const int ty = y % tileHeight;
            for (int x = 0; x < width; ++x)
            {
                // Bilinear sampling at whole positions reads the value itself.
                const float v = static_cast<float>(tile.getValue(x % tileWidth, ty)) / 255.0f;
                // One texture value sets both direction and length. A byte of 51 is 0.2, so 72
                // degrees; with distance 100 the length is 20, and pixel (10, 10) goes to (29,
                // 16). A byte of 0 stays put.
                const auto angle = static_cast<float>(v * turn);
                const float length = v * distance;
                const int tx = sxTruncCoordinate(std::sin(angle) * length + static_cast<float>(x));
                const int tyOut = sxTruncCoordinate(std::cos(angle) * length + static_cast<float>(y));
                const bool inside = tx >= 0 && tyOut >= 0 && tx < destWidth && tyOut < destHeight;
                goes[static_cast<std::size_t>(y) * width + x] =
                    inside ? static_cast<std::int32_t>(tx + static_cast<std::ptrdiff_t>(tyOut) * destWidth) : -1;
            }
        }
    });
    // src never shares pixels with the destination here, so a pixel written early in the loop
    // cannot be picked up again as input.
    const SxRgbaPixel* in = src.getData();
    SxRgbaPixel* out = destination->getData();
    for (std::size_t i = 0; i < goes.size(); ++i)
        if (goes[i] >= 0)
            out[goes[i]] = in[i];
}

void applyCanvasTexture(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float amount)
{
    if (!sxHasPixels(source) || !sxHasPixels(destination))
        return;
    const auto texture = loadPaperTexture("Oil_Effect_General", "Canvas");
    if (texture == nullptr)
    {
        // Without the texture the destination still receives the picture, just unchanged. When
        // both are the same image there is nothing to copy.
        if (source != destination)
            destination->copyPixelsFrom(source);
        return;
    }
    // An amount of 20 stretches the texture to 5 times the image size and moves pixels by up to
    // 15.
    displaceByTexture(source, destination, texture.get(), amount * 0.15f + 2.0f, amount * 0.75f);
    // Runs after the displacement to smooth the scattered pixels it leaves; an amount of 20 passes
    // 11 as the filter size.
    medianFilterRgba(destination, destination, sxTruncClamped(amount * 0.5f + 1.0f, 0, 1 << 16));
}

void applyFibreCurve(SxImageAlphaByte* mask) noexcept
{
    if (!sxHasPixels(mask))
        return;
    // Rises from 0 at 0 to 183 at 19, peaks at 193 at 20, falls to 130 at 49 and stays at 128 from
    // 50 up. A value of 10 gives 96 and one of 35 gives 160. Running it twice would flatten most
    // of this.
    std::uint8_t table[256];
    for (int v = 0; v < 256; ++v)
    {
        if (v < 20)
            table[v] = static_cast<std::uint8_t>(static_cast<int>(v / 20.0 * 193.0));
        else if (v < 50)
            table[v] = static_cast<std::uint8_t>(static_cast<int>((1.0 - (v - 20) / 30.0) * 65.0 + 128.0));
        else
            table[v] = 128;
    }
    std::uint8_t* data = mask->getData();
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(mask->getWidth()) * mask->getHeight();
    for (std::ptrdiff_t i = 0; i < count; ++i)
        data[i] = table[data[i]];
}

void applyFibreTexture(SxImageAlphaByte* mask, const juce::String& group, float gain)
{
    if (!sxHasPixels(mask))
        return;
    // Has to come first: the texture step below takes 128 as its neutral level, and it is this
    // curve that puts the flat areas there.
    applyFibreCurve(mask);
    const int width = mask->getWidth();
    // A missing texture skips only this step; the curve has been applied and the gain still
    // follows.
    if (const auto texture = loadPaperTexture(group, "Fibers"))
    {
        // Brought to the mask's size so that the two can be read row by row at the same positions.
        // The texture belongs to this call, so it may be resized in place.
        texture->resizeTo(width, mask->getHeight(), 1);
        sxParallelPixelRows(0, mask->getHeight(), width, [&](int from, int to) {
            for (int y = from; y < to; ++y)
            {
                std::uint8_t* row = mask->getRowPointer(y);
                const std::uint8_t* s = texture->getRowPointer(y);
                for (int x = 0; x < width; ++x)
                {
                    // Above 128 the texture scales the excess, where 0.0078125 is 1 / 128: value
                    // 193 with texture 128 stays 193, and with 255 it reaches the limit of 255.
                    // Below 128 it scales the whole value, 96 with 128 giving 48. Exactly 128 is
                    // left alone.
                    const int v = row[x];
                    if (v > 128)
                        row[x] = static_cast<std::uint8_t>(
                            std::min(255, 128 + static_cast<int>(s[x] * ((v - 128) * 0.0078125))));
                    else if (v < 128)
                        row[x] = static_cast<std::uint8_t>((v * s[x]) >> 8);
                }
            }
        });
    }
    // The gain acts on the whole value and not on the distance from 128, so 1.5 lifts the flat
    // level to 192. A gain of 1 would change nothing and is skipped.
    if (gain != 1.0f)
    {
        std::uint8_t* data = mask->getData();
        const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(width) * mask->getHeight();
        for (std::ptrdiff_t i = 0; i < count; ++i)
            data[i] = sxTruncByte(data[i] * gain);
    }
}
