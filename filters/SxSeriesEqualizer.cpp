/*
 * Equalises local contrast with a sum of sine terms. A term turns grey levels into a cosine and a
 * sine field, averages both around a pixel and multiplies them by factors from the pixel's own
 * level, which by the angle-difference rule gives the averaged sine of the level differences. The
 * shares add up in a 16-bit accumulator plane, from which output levels and colours are made.
 * run() keeps a fixed order: grey planes, coefficients and windows, window check, pass-through
 * start, terms, output. Later steps rely on the sizes and settings the earlier ones stored.
 */
#include "filters/SxSeriesEqualizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <vector>

#include "filters/SxSeriesEqualizerEngine.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The single-precision pi the coefficient corrections are made with.
constexpr double singlePi = 3.1415927410125732;
constexpr double inputOffset = 127.5;
// The accumulator's full scale: 128 per grey level over +-127.5 levels.
constexpr int accumulatorScale = 16320;
constexpr double twoTo23 = 8388608.0;
// The smallest normal single-precision number, keeping frexp away from 0.
const double smallestNormal = std::ldexp(1.0, -126);
// Columns summed side by side in the vertical box pass.
constexpr int equalizerColumnStripe = 64;

// 2^(p+1) x the power series of the integral of x^p sin(a x) over 0..h,
// for a h <= 1 (quickly converging, no cancellation).
double integralNearZero(double a, double p, double h)
{
    // Returns the plain integral; seriesEqualizerTermIntegral applies the factor 2^(p+1) to the
    // sum of its panels. The sine is expanded and integrated power by power, so a fractional or
    // negative p at x = 0 costs no accuracy.
    double sum = 0.0;
    double power = a * std::pow(h, p + 2.0); // a^(2j+1) h^(p+2j+2) / (2j+1)!
    for (int j = 0; j < 40; ++j)
    {
        const double term = power / (p + 2.0 * j + 2.0);
        sum += (j % 2 == 0) ? term : -term;
        // A term below 1e-18 of the sum lies under the relative precision of a double (about
        // 1e-16), so further terms could not change the result.
        if (std::fabs(term) < 1e-18 * std::fabs(sum))
            break;
        // Steps from one odd power to the next: for j = 0 the divisor is 2 x 3, which turns 1!
        // into 3!.
        power *= a * a * h * h / ((2.0 * j + 2.0) * (2.0 * j + 3.0));
    }
    return sum;
}

// Ten-point Gauss-Legendre rule over [from, to] of x^p sin(a x).
double integralOfPanel(double a, double p, double from, double to)
{
    static const double nodes[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                    0.8650633666889845, 0.9739065285171717};
    static const double weights[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                      0.1494513491505806, 0.0666713443086881};
    // The rule is stated for -1..1, symmetric about 0, so five nodes are stored and used on both
    // sides. middle and half map them onto the panel, and half scales the sum back to the panel's
    // length.
    const double middle = 0.5 * (from + to), half = 0.5 * (to - from);
    double sum = 0.0;
    for (int i = 0; i < 5; ++i)
        for (const double side : {-1.0, 1.0})
        {
            const double x = middle + side * half * nodes[i];
            sum += weights[i] * std::pow(x, p) * std::sin(a * x);
        }
    return sum * half;
}

} // namespace

// The planes of one run.
struct SxSeriesEqualizerPlanes
{
    // Size of the current picture, set by prepare(); the planes are stored row by row without
    // gaps, so pixel (x, y) is at y * width + x.
    int width = 0, height = 0;
    std::vector<std::uint8_t> grey;        // L, or the high byte of a two-byte grey
    std::vector<std::uint8_t> greyLow;     // the low byte (zeros without two-byte precision)
    // Slots are filled in order by runTerm, so slot 0 is not tied to the cosine: when a term's
    // cosine field drops out, its sine field takes slot 0.
    std::vector<std::int32_t> fields[2];   // F of the cosine and the sine field
    std::vector<std::int32_t> spare;       // the diffusion's second plane
    // Holds 128 x (level - 127.5) as a running sum over the terms. Level 200 is 9280, and (9280 +
    // 16320) / 128 gives 200 again.
    std::vector<std::int16_t> accumulator; // A
};

namespace
{
enum class FieldKind
{
    cosine,
    sine
};

// The working values of one field of one term.
struct SxSeriesEqualizerTerm
{
    int k = 0;
    FieldKind kind = FieldKind::cosine;
    int halfWidth = 0, halfHeight = 0;
    int rowShift = 0;          // right shift of the horizontal sums
    // Lies in 1..31 for a field that prepareField accepts; accumulateShare needs at least 1 to
    // form its rounding bit.
    int accumulationShift = 0; // right shift of each pixel's product
    bool twoByte = false;
    int fieldTable[256] = {};  // grey level -> field value
    int outputTable[256] = {}; // grey level -> multiplier of the windowed field
    // Two-byte precision: the field's scale and mantissa, and the cosine and
    // sine of the high byte's angle (from the offset) and of the low byte's.
    double scale = 0.0, coefMant = 0.0, addMant = 0.0;
    double cosHigh[256] = {}, sinHigh[256] = {}, cosLow[256] = {}, sinLow[256] = {};

    int fieldValue(std::uint8_t high, std::uint8_t low) const noexcept
    {
        if (!twoByte)
            return fieldTable[high];
        // The angle of a 16-bit level is the high byte's angle plus the low byte's, so the
        // addition rules for cosine and sine combine two tables of 256 entries instead of needing
        // one of 65536. High 100 with low 128 stands for level 100.5.
        const double value = kind == FieldKind::cosine
                                 ? cosHigh[high] * cosLow[low] - sinHigh[high] * sinLow[low]
                                 : sinHigh[high] * cosLow[low] + cosHigh[high] * sinLow[low];
        return static_cast<int>(scale * value + 0.5);
    }

    // The factor for the averaged field, taken from the pixel's own level: coefMant * sin for the
    // cosine field, addMant - coefMant * cos for the sine field. Added up, the two shares give the
    // coefficient times the averaged sine of (own level - neighbour level), plus the add-back
    // times the averaged sine of the neighbours.
    int outputValue(std::uint8_t high, std::uint8_t low) const noexcept
    {
        if (!twoByte)
            return outputTable[high];
        const double sine = sinHigh[high] * cosLow[low] + cosHigh[high] * sinLow[low];
        const double cosine = cosHigh[high] * cosLow[low] - sinHigh[high] * sinLow[low];
        return static_cast<int>((kind == FieldKind::cosine ? coefMant * sine : addMant - coefMant * cosine) + 0.5);
    }
};

// Sets up one field; false when its scale puts it out of the accumulator's
// reach. wide: 32-bit fields over box windows; otherwise 16-bit fields.
bool prepareField(const SxSeriesEqualizerSettings& settings, int k, FieldKind kind, bool wide, bool twoByte,
                  SxSeriesEqualizerTerm& term)
{
    // Splits the coefficients into a mantissa for the multiplier tables and an exponent that goes
    // into one right shift, so that small coefficients keep their precision in integer arithmetic.
    // The tables are built after the range test; a field that fails it returns with them unfilled.
    const auto at = static_cast<size_t>(k);
    term.k = k;
    term.kind = kind;
    term.twoByte = twoByte;
    term.halfWidth = kind == FieldKind::cosine ? settings.cosW[at] : settings.sinW[at];
    term.halfHeight = kind == FieldKind::cosine ? settings.cosH[at] : settings.sinH[at];
    // The fields' fixed-point scale: 2^23 in 32 bits, 2^7 in 16.
    const int bits = wide ? 23 : 7;
    const double unit = std::ldexp(1.0, bits);
    int e0 = 0;
    float inputScale = 32640.0f;
    if (wide)
    {
        // The division by the window's area is folded into the field values: the mantissa of 1 /
        // area goes into inputScale and its exponent e0 into rowShift, so the box passes need sums
        // and shifts but no division.
        const int area = (2 * term.halfHeight + 1) * (2 * term.halfWidth + 1);
        const float m0 = std::frexp(1.0f / static_cast<float>(area), &e0);
        inputScale = m0 * 255.0f * 8388608.0f;
    }

    int e1 = 0, e2 = 0;
    // The mantissa lies in 0.5..1, so coefMant lies between 8160 and 16320 and fits 16 bits. A
    // coefficient of 0 is left with smallestNormal alone and gets the exponent -125.
    const double m1 = std::frexp(settings.coefficients[at] / (unit * accumulatorScale) + smallestNormal, &e1);
    const double m2 = std::frexp(settings.addBack[at] / (unit * accumulatorScale) + smallestNormal, &e2);
    float coefMant = static_cast<float>(m1 * accumulatorScale);
    float addMant = static_cast<float>(m2 * accumulatorScale);
    int h = e1;
    // The sine multiplier is a difference of both mantissas and has one shift, so they must share
    // an exponent. The larger exponent is kept, which scales the other mantissa down and not up.
    // An add-back of 0, at exponent -125, shrinks to almost nothing beside an ordinary
    // coefficient.
    if (kind == FieldKind::sine)
    {
        // Both mantissas on one exponent.
        if (e2 < e1)
            addMant = static_cast<float>(std::ldexp(addMant, e2 - e1));
        else
        {
            coefMant = static_cast<float>(std::ldexp(coefMant, e1 - e2));
            h = e2;
        }
    }
    // Chosen so that a coefficient of 1 on a full field adds the full scale. With 16-bit fields: 1
    // / (128 * 16320) has the exponent -20, so coefMant is 8192 and the shift is 1 - 7 + 20 = 14;
    // 8192 * 32640 >> 14 = 16320. A zero coefficient gives a shift above 100 and is dropped.
    term.accumulationShift = 1 - bits - h;
    // Beyond 31 the term adds nothing; below 1 its product would not fit.
    if (term.accumulationShift >= 32 || term.accumulationShift < 1)
        return false;
    // Angle per grey level. For k = 1 and prescale 1 it is pi / 510, so a difference of 255 levels
    // reaches pi / 2; this matches sin((k - 0.5) pi x) in seriesTransferCurve with x as the
    // difference over 255.
    const float omega = static_cast<float>(2 * k - 1) * 3.1415927f / 255.0f * static_cast<float>(settings.prescale)
                        * 0.5f;

    double scale = inputScale;
    term.rowShift = 0;
    if (wide)
    {
        int g = 0;
        // g is picked so that a whole row sum stays below 255 * 2^23 and fits 32 bits. For a 3 x 3
        // window 1/9 = 0.889 * 2^-3 and 3 * 0.889 = 0.667 * 2^2, so g = 2 and rowShift = 3 - 2 =
        // 1. A constant field of 1 then arrives after both passes as 255 * 2^23, whose upper half
        // is 32640, the scale of the 16-bit fields.
        std::frexp((2.0 * term.halfWidth + 1.0) * inputScale / (255.0 * twoTo23), &g);
        scale = std::ldexp(static_cast<double>(inputScale), -g);
        // A count of -1 (one-pixel windows) acts as 31, as the processor's
        // shift does: the fields then collapse to 0 or -1 and add almost nothing.
        term.rowShift = (-e0 - g) & 31;
    }
    const double offset = settings.inputOffset;
    // One entry per grey level replaces the trigonometry in the pixel loops. The field table
    // carries the scale of the sums, the output table the coefficient mantissas, so the two must
    // come from the same scale and shift computed above.
    for (int i = 0; i < 256; ++i)
    {
        const double angle = (i - offset) * static_cast<double>(omega);
        if (kind == FieldKind::cosine)
        {
            term.fieldTable[i] = static_cast<int>(std::cos(angle) * scale + 0.5);
            term.outputTable[i] = static_cast<int>(std::sin(angle) * coefMant + 0.5);
        }
        else
        {
            term.fieldTable[i] = static_cast<int>(std::sin(angle) * scale + 0.5);
            term.outputTable[i] = static_cast<int>(0.5 - (std::cos(angle) * coefMant - addMant));
        }
    }
    if (twoByte)
    {
        term.scale = scale;
        term.coefMant = coefMant;
        term.addMant = addMant;
        // The input offset goes into the high byte's angle alone, and the low byte counts in 1/256
        // of a level; adding the offset to both would shift the level twice.
        for (int i = 0; i < 256; ++i)
        {
            const double high = (i - offset) * static_cast<double>(omega);
            const double low = i * static_cast<double>(omega) / 256.0;
            term.cosHigh[i] = std::cos(high);
            term.sinHigh[i] = std::sin(high);
            term.cosLow[i] = std::cos(low);
            term.sinLow[i] = std::sin(low);
        }
    }
    return true;
}

// What a field's filtered values do once ready.
enum class FieldUse
{
    accumulate,    // added to the accumulator (the normal run)
    showFiltered,  // become the accumulator (a filtered-field diagnostic)
    none           // nothing (a raw-field diagnostic)
};

// The fields of one term run side by side (one or two of them), each in its
// own plane.
struct SxSeriesEqualizerFieldSet
{
    // Borrowed pointers to runTerm's local terms and to the plane vectors, so a set must not
    // outlive that call. Entries from count upwards stay null and are not read.
    const SxSeriesEqualizerTerm* terms[2] = {nullptr, nullptr};
    std::vector<std::int32_t>* planes[2] = {nullptr, nullptr};
    FieldUse uses[2] = {FieldUse::accumulate, FieldUse::accumulate};
    int count = 0;
};

// F = the field of the grey level, summed over the window along each row
// (windows at the row ends stay whole) and shifted.
void sumFieldsAlongRows(SxSeriesEqualizerPlanes& planes, const SxSeriesEqualizerFieldSet& set)
{
    // Needs windows with 2 * halfWidth + 1 <= width, because the first sum reads that many values
    // without a bounds test; checkWindows establishes this before the terms run.
    const int width = planes.width;
    sxParallelPixelRows(0, planes.height, width, [&](int firstRow, int endRow) {
        std::vector<std::int32_t> values(static_cast<size_t>(width));
        for (int y = firstRow; y < endRow; ++y)
        {
            const std::ptrdiff_t rowStart = static_cast<std::ptrdiff_t>(y) * width;
            const std::uint8_t* grey = planes.grey.data() + rowStart;
            const std::uint8_t* low = planes.greyLow.data() + rowStart;
            for (int f = 0; f < set.count; ++f)
            {
                const SxSeriesEqualizerTerm& term = *set.terms[f];
                const int half = term.halfWidth;
                std::int32_t* out = set.planes[f]->data() + rowStart;
                if (term.twoByte)
                    for (int x = 0; x < width; ++x)
                        values[static_cast<size_t>(x)] = term.fieldValue(grey[x], low[x]);
                else
                    for (int x = 0; x < width; ++x)
                        values[static_cast<size_t>(x)] = term.fieldTable[grey[x]];
                // A running sum makes the cost per pixel independent of the window width. It is
                // held in 64 bits, and the scale from prepareField brings it back into 32 before
                // the shift.
                std::int64_t sum = 0;
                for (int x = 0; x <= 2 * half; ++x)
                    sum += values[static_cast<size_t>(x)];
                // With width 10 and half 2 the sum over 0..4 serves x = 0, 1 and 2; x = 3 adds
                // value 5 and drops value 0. The last move is at x = 7, and x = 8 and 9 reuse the
                // sum over 5..9. The number of summed values thus stays equal to the area the
                // scale was made for.
                for (int x = 0; x < width; ++x)
                {
                    if (x > half && x < width - half)
                        sum += values[static_cast<size_t>(x + half)] - values[static_cast<size_t>(x - half - 1)];
                    out[x] = static_cast<std::int32_t>(sum) >> term.rowShift;
                }
            }
        }
    });
}

// Adds one pixel's share of a 16-bit field value (or the upper half of a
// 32-bit one) to the accumulator: a 32-bit product and shift, a 16-bit sum.
inline void accumulateShare(std::int16_t& accumulator, std::int32_t field, int multiplier, int shift) noexcept
{
    // Half of the divisor 2^shift, so the shift rounds to nearest; a shift of 0 would make this a
    // negative shift count.
    const std::int32_t rounding = std::int32_t(1) << (shift - 1);
    // Even a multiplier and a field both of 32640 with the largest rounding term, 2^30, give
    // 2139111424, still below 2^31.
    const auto product = static_cast<std::int32_t>(static_cast<std::int64_t>(multiplier) * field + rounding);
    // The sum is formed unsigned and wraps modulo 65536. A partial sum may therefore leave the
    // 16-bit range and come back: the final value is right whenever the true total fits, whatever
    // the order of the terms.
    accumulator = static_cast<std::int16_t>(static_cast<std::uint16_t>(accumulator)
                                            + static_cast<std::uint16_t>(product >> shift));
}

// The row sums summed over the window down each column (windows at the top
// and bottom stay whole), and each field's share added to the accumulator,
// the cosine field's first (or, for a filtered-field diagnostic, the field
// put there).
void sumFieldsDownColumnsAndAccumulate(SxSeriesEqualizerPlanes& planes, const SxSeriesEqualizerFieldSet& set)
{
    const int width = planes.width, height = planes.height;
    // Columns are handled in stripes of 64, so the running sums move along short pieces of rows
    // instead of jumping down one column at a time. A width of 150 gives stripes of 64, 64 and 22.
    // Stripes cover separate columns, so workers do not write to the same pixels.
    const int stripes = (width + equalizerColumnStripe - 1) / equalizerColumnStripe;
    sxParallelRows(
        0, stripes,
        [&](int firstStripe, int endStripe) {
            std::vector<std::int64_t> sums[2] = {std::vector<std::int64_t>(equalizerColumnStripe),
                                                 std::vector<std::int64_t>(equalizerColumnStripe)};
            for (int s = firstStripe; s < endStripe; ++s)
            {
                const int x0 = s * equalizerColumnStripe, count = std::min(equalizerColumnStripe, width - x0);
                auto row = [&](int f, int y) {
                    return set.planes[f]->data() + static_cast<std::ptrdiff_t>(y) * width + x0;
                };
                for (int f = 0; f < set.count; ++f)
                {
                    // The sums are reused from stripe to stripe and must start at 0. The first
                    // window is then summed whole, which needs 2 * halfHeight + 1 <= height, as
                    // checkWindows arranges.
                    std::fill(sums[f].begin(), sums[f].end(), 0);
                    for (int y = 0; y <= 2 * set.terms[f]->halfHeight; ++y)
                    {
                        const std::int32_t* values = row(f, y);
                        for (int i = 0; i < count; ++i)
                            sums[f][static_cast<size_t>(i)] += values[i];
                    }
                }
                for (int y = 0; y < height; ++y)
                {
                    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * width + x0;
                    const std::uint8_t* grey = planes.grey.data() + at;
                    const std::uint8_t* low = planes.greyLow.data() + at;
                    std::int16_t* accumulator = planes.accumulator.data() + at;
                    for (int f = 0; f < set.count; ++f)
                    {
                        const SxSeriesEqualizerTerm& term = *set.terms[f];
                        const int half = term.halfHeight;
                        std::int64_t* columnSums = sums[f].data();
                        // The same sliding as along the rows: near the top and bottom the window
                        // stands still, in between the row entering below is added and the one
                        // leaving above taken off.
                        if (y > half && y < height - half)
                        {
                            const std::int32_t* entering = row(f, y + half);
                            const std::int32_t* leaving = row(f, y - half - 1);
                            for (int i = 0; i < count; ++i)
                                columnSums[i] += entering[i] - static_cast<std::int64_t>(leaving[i]);
                        }
                        if (set.uses[f] == FieldUse::showFiltered)
                        {
                            // A full field of 255 * 2^23 shifted by 17 is 16320, the accumulator's
                            // full scale, so the filtered field fills the output range.
                            for (int i = 0; i < count; ++i)
                                accumulator[i] = static_cast<std::int16_t>(static_cast<std::int32_t>(columnSums[i]) >> 17);
                            continue;
                        }
                        for (int i = 0; i < count; ++i)
                        {
                            // The upper half of the 32-bit sum is at most about 32640 in size and
                            // so fits 16 bits. From here on a box-filtered field has the same
                            // scale as a diffused one and shares its accumulation shift.
                            const auto upper = static_cast<std::int16_t>(static_cast<std::int32_t>(columnSums[i]) >> 16);
                            const int multiplier =
                                term.twoByte ? term.outputValue(grey[i], low[i]) : term.outputTable[grey[i]];
                            accumulateShare(accumulator[i], upper, multiplier, term.accumulationShift);
                        }
                    }
                }
            }
        },
        1);
}

} // namespace

void diffuseSeriesEqualizerPlane(std::vector<std::int32_t>& plane, std::vector<std::int32_t>& spare, int width,
                                 int height, const std::uint8_t* horizontalBias, const std::uint8_t* verticalBias,
                                 int sweeps)
{
    // Copies the border as well as the inside. The sweeps write inner pixels alone and swap the
    // planes, so both must hold the same border values from the start.
    spare = plane;
    for (int sweep = 0; sweep < sweeps && width > 2 && height > 2; ++sweep)
    {
        sxParallelPixelRows(1, height - 1, width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                const std::int32_t* above = plane.data() + static_cast<std::ptrdiff_t>(y - 1) * width;
                const std::int32_t* here = above + width;
                const std::int32_t* below = here + width;
                std::int32_t* out = spare.data() + static_cast<std::ptrdiff_t>(y) * width;
                const std::uint8_t* hb = horizontalBias + static_cast<std::ptrdiff_t>(y) * width;
                const std::uint8_t* vb = verticalBias + static_cast<std::ptrdiff_t>(y) * width;
                for (int x = 1; x < width - 1; ++x)
                {
                    // The weights add up to 2048, matching the shift by 11: 1024 for the pixel,
                    // 512 for left plus right, 512 for above plus below, so a flat plane stays as
                    // it is. A horizontal bias of 0 gives left 511 and right 1, a bias of 255 the
                    // reverse; the vertical bias shifts weight from above to below in the same
                    // way.
                    const int h = hb[x], a = 2 * vb[x] + 1;
                    out[x] = (below[x] * a + here[x - 1] * (511 - 2 * h) + here[x + 1] * (2 * h + 1)
                              + here[x] * 1024 + above[x] * (512 - a))
                             >> 11;
                }
            }
        });
        // Puts the newest values into plane, so the caller finds the result there after an even or
        // an odd number of sweeps; spare is left with the sweep before.
        plane.swap(spare);
    }
}

namespace
{
// The 16-bit field of one term put through sweeps of the biased diffusion:
// every inner pixel becomes the weighted mean of itself (1024 of 2048) and
// its four neighbours, the horizontal weights leaning by the horizontal bias,
// the vertical by the vertical; the border keeps its values. Then it is added
// to the accumulator (or shown).
void diffuseField(SxSeriesEqualizerPlanes& planes, const SxSeriesEqualizerTerm& term, std::vector<std::int32_t>& field,
                  std::vector<std::int32_t>& spare, const std::uint8_t* horizontalBias,
                  const std::uint8_t* verticalBias, int sweeps, FieldUse use)
{
    // Unlike the box passes this works on fields at the 16-bit scale of 32640, so the weighted
    // sums of the diffusion stay near 32640 * 2048 and fit 32 bits.
    const int width = planes.width, height = planes.height;
    sxParallelPixelRows(0, height, width, [&](int firstRow, int endRow) {
        for (std::ptrdiff_t p = static_cast<std::ptrdiff_t>(firstRow) * width;
             p < static_cast<std::ptrdiff_t>(endRow) * width; ++p)
            field[static_cast<size_t>(p)] = term.fieldValue(planes.grey[static_cast<size_t>(p)],
                                                            planes.greyLow[static_cast<size_t>(p)]);
    });
    diffuseSeriesEqualizerPlane(field, spare, width, height, horizontalBias, verticalBias, sweeps);
    if (use == FieldUse::none)
        return;
    sxParallelPixelRows(0, height, width, [&](int firstRow, int endRow) {
        for (size_t p = static_cast<size_t>(firstRow) * static_cast<size_t>(width);
             p < static_cast<size_t>(endRow) * static_cast<size_t>(width); ++p)
        {
            // Halving takes the field's scale of 32640 to the accumulator's 16320.
            if (use == FieldUse::showFiltered)
                planes.accumulator[p] = static_cast<std::int16_t>(field[p] >> 1);
            else
                accumulateShare(planes.accumulator[p], field[p], term.outputValue(planes.grey[p], planes.greyLow[p]),
                                term.accumulationShift);
        }
    });
}

//==== Colour output ==========================================================

constexpr double whiteX = 0.3128, whiteY = 0.329;

// Keeps a colour of chromaticity (x, y) and luminance Y within the channel
// range: the luminance at which the chromaticity's limiting channel reaches
// 255; beyond it, with clip, (x, y) moves toward white along the line through
// both until that channel reaches 255 at Y. True when it moved.
bool limitToGamut(float& x, float& y, int& Y, bool clip)
{
    enum
    {
        red,
        green,
        blue
    } region;
    // Finds the sector around white in which the colour lies, and with it the one channel that is
    // tested against 255. The cases below must use the same channel for the limit and for the
    // shift toward white.
    if (y > whiteY)
        region = (x <= whiteX || (x - whiteX) * 0.176247 / 0.10651899999999997 <= y - whiteY) ? green : red;
    else
        region = ((y - whiteY) * 0.008145999999999987 / -0.17480500000000002 > x - whiteX) ? blue : red;
    // With X / Y = x / y and Z / Y = z / y, a channel of the RGB conversion becomes luminance
    // times a factor of x and y alone. That factor is the denominator: at 2 the channel reaches
    // 255 at Y = 127.5, so the limit is 127.
    const double xd = x, yd = y, z = 1.0 - xd - yd;
    double denominator = 0.0;
    switch (region)
    {
    case red: denominator = 3.240479 * xd / yd - 1.53715 - 0.498535 * z / yd; break;
    case green: denominator = 1.876992 - 0.969256 * xd / yd + 0.041556 * z / yd; break;
    case blue: denominator = 1.057311 * z / yd + 0.055648 * xd / yd - 0.204043; break;
    }
    // A channel that does not rise with the luminance sets no limit.
    if (!(denominator > 0.0) || !std::isfinite(denominator))
        return false;
    const double limit = std::trunc(255.0 / denominator);
    if (limit >= Y)
        return false;
    // Without clip the chromaticity stays and the caller's level is lowered through the reference.
    // The result is still false, since (x, y) did not move and the caller can scale the source's X
    // and Z as usual.
    if (!clip)
    {
        Y = static_cast<int>(limit);
        return false;
    }
    // At a level of 255 or more no colour but white fits, so the chromaticity becomes white and
    // the level is capped.
    if (Y >= 255)
    {
        x = static_cast<float>(whiteX);
        y = static_cast<float>(whiteY);
        Y = 255;
        return true;
    }
    // q is the slope dx / dy of the line through the colour and white. On that line newY solves
    // channel / Y = 255 / Y for the sector's channel, and newX follows from the slope; the
    // luminance itself is kept.
    const double q = (whiteX - xd) / (whiteY - yd);
    const double o = 255.0 / Y;
    double newY = 0.0;
    switch (region)
    {
    case red: newY = (3.739014 * xd - 3.739014 * q * yd - 0.498535) / (o - 3.739014 * q + 1.53715 - 0.498535); break;
    case green:
        newY = (1.010812 * q * yd - 1.010812 * xd + 0.041556) / (o + 1.010812 * q - 1.876992 + 0.041556);
        break;
    case blue:
        newY = (1.001663 * q * yd - 1.001663 * xd + 1.057311) / (o + 1.001663 * q + 0.204043 + 1.057311);
        break;
    }
    const double newX = (newY - yd) * q + xd;
    // A line with yd equal to whiteY makes q infinite or undefined, and the result is then not
    // finite. White is the fallback, as it also is for a chromaticity that could not be divided
    // by.
    if (!std::isfinite(newX) || !std::isfinite(newY) || newY <= 0.0)
    {
        x = static_cast<float>(whiteX);
        y = static_cast<float>(whiteY);
    }
    else
    {
        x = static_cast<float>(newX);
        y = static_cast<float>(newY);
    }
    return true;
}

int toChannel(double v)
{
    return std::clamp(static_cast<int>(v + 0.5), 0, 255);
}

// The source colour rebuilt around the equalised level held in the
// accumulator, by one of the colour methods: 0 and 1 in XYZ, a colour beyond
// the gamut moved toward white; 2 and 3 the same with the level lowered
// instead; 4 grey; 5 and 6 the chroma scaled; 7 and 8 the same, bright
// colours faded toward grey. 1, 3, 6 and 8 also draw dark pixels toward the
// grey result. Any other method keeps the source colour.
void equalisedColour(int method, int R, int G, int B, std::int16_t accumulated, std::uint8_t out[3])
{
    if (method < 0 || method > 8)
    {
        out[0] = static_cast<std::uint8_t>(R);
        out[1] = static_cast<std::uint8_t>(G);
        out[2] = static_cast<std::uint8_t>(B);
        return;
    }
    // e may leave 0..255: a 16-bit accumulator gives -128..383. Methods 0 to 3 go on with this
    // unclamped level and settle it through limitToGamut or the negative case below, while the
    // grey and chroma methods use the clamped Y.
    int e = (accumulated + accumulatorScale) / 128;
    const int Y = std::clamp(e, 0, 255);
    // Greys have no chroma to rebuild, and very dark colours have too little luma to divide by.
    // Past this test some channel reaches 6 in red, 2 in green or 15 in blue, which gives luma of
    // at least 1.27, 1.43 or 1.08.
    if (method == 4 || (R == G && G == B)
        || (R < 5.20209854658134 && G < 1.898288494882264 && B < 14.356364921226566))
    {
        out[0] = out[1] = out[2] = static_cast<std::uint8_t>(Y);
        return;
    }
    // The source's luma w is at least 1 here.
    const double Q = 0.212671 * R + 0.71516 * G + 0.072169 * B;
    const int w = static_cast<int>(Q);
    const int X = static_cast<int>(0.392453 * R + 0.37758 * G + 0.180423 * B);
    const int Z = static_cast<int>(0.009334 * R + 0.119193 * G + 0.950227 * B);
    const int m = std::max({R, G, B});
    // Weight of the grey result for dark pixels, falling with the cube of the distance from white:
    // a largest channel of 51 gives u = 0.512, one of 126 about 0.13. It is applied below 127
    // alone.
    const float fade = (255.0f - static_cast<float>(m)) / 255.0f;
    const float u = fade * fade * fade, v = 1.0f - u;

    int channels[3] = {};
    if (method >= 5)
    {
        // The source's differences from its luma scaled as far as the new
        // level allows.
        const int A0 = w;
        // The differences are scaled by one factor, which keeps their proportions. R, G, B = 200,
        // 100, 50 has luma 117 and differences 83, -17, -67; for Y = 60 the factor is 4980 / 9247
        // = 0.54 and the result 104, 50, 23. At Y = 0 or 255 the factor is 0 and the colour turns
        // grey. The + 1 keeps the divisor above zero.
        const int d[3] = {R - A0, G - A0, B - A0};
        const float M = static_cast<float>(std::max({d[0], d[1], d[2]}));
        const float least = static_cast<float>(std::abs(std::min({d[0], d[1], d[2]})));
        const float D = std::min(M * Y, (255.0f - Y) * least)
                        / (std::min(M * A0, least * (255.0f - A0)) + 1.0f);
        for (int i = 0; i < 3; ++i)
            channels[i] = static_cast<int>(static_cast<float>(d[i]) * D + static_cast<float>(Y));
        if (method >= 7)
        {
            // s is the mean brightness from 0 to 1. The eighth power confines the fade to bright
            // colours: s = 0.5 gives a grey share of 0.004, s = 0.9 one of 0.43.
            const float s = static_cast<float>(R + G + B) / 765.0f;
            const float s8 = std::pow(s, 8.0f);
            for (int& c : channels)
                c = static_cast<int>(static_cast<float>(c) * (1.0f - s8) + static_cast<float>(Y) * s8);
        }
    }
    else
    {
    int Xn = 0, Zn = 0;
    // Raising the level can push a channel past 255, so this branch checks the gamut; lowering it
    // scales X, Y and Z down together and needs no check.
    if (w < e)
    {
        const float sum = static_cast<float>(w + Z + X);
        float x = static_cast<float>(X) / sum, y = static_cast<float>(w) / sum;
        if (limitToGamut(x, y, e, method <= 1))
        {
            // The chromaticity has moved, so X and Z are rebuilt from it at level e: X = e x / y
            // and Z = e (1 - x - y) / y.
            Xn = static_cast<int>(e * static_cast<double>(x) / y);
            Zn = static_cast<int>((1.0 - x - static_cast<double>(y)) * e / y);
        }
        else
        {
            // Scaling X and Z by e / w keeps the chromaticity. For methods 2 and 3 e may be the
            // lowered level by now, which is why the division comes after limitToGamut.
            Xn = X * e / w;
            Zn = Z * e / w;
        }
    }
    else if (e >= 0)
    {
        Xn = X * e / w;
        Zn = Z * e / w;
    }
    else
        e = 0;

    // Converts back to RGB with e as the luminance. A negative level was set to 0 with Xn and Zn
    // still 0, so it comes out black.
    channels[0] = toChannel(3.240479 * Xn - 1.53715 * e - 0.498535 * Zn);
    channels[1] = toChannel(1.876992 * e - 0.969256 * Xn + 0.041556 * Zn);
    channels[2] = toChannel(0.055648 * Xn - 0.204043 * e + 1.057311 * Zn);
    }
    const bool pullsShadows = method == 1 || method == 3 || method == 6 || method == 8;
    if (m < 127 && pullsShadows) // dark pixels drawn toward the grey result
        for (int& c : channels)
            c = static_cast<int>(static_cast<float>(c) * v + static_cast<float>(Y) * u);
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<std::uint8_t>(std::clamp(channels[i], 0, 255));
}

int greyLevel(const SxRgbaPixel& p)
{
    // Uses the weights and the truncation of the luma w in equalisedColour, so the equalised level
    // can be compared with w there.
    return static_cast<int>(0.212671 * p.red + 0.71516 * p.green + 0.072169 * p.blue);
}
} // namespace

// Coefficient of term k for the curve that is (2x)^power on 0..1: twice the integral of the curve
// times sin((k - 0.5) pi x). For power 0 this is 4 / (pi (2k - 1)), the closed form
// fillSeriesEqualizerTerms uses without a power.
double seriesEqualizerTermIntegral(int k, double power)
{
    const double a = (k - 0.5) * 3.14159265358979323846;
    // Panels no wider than 1 / a, the first one by its power series (x^p is
    // not smooth at 0), the others by Gauss-Legendre.
    const int panels = std::max(8, static_cast<int>(std::ceil(std::fabs(a))) + 8);
    // Term 10 has a = 29.8, so 38 panels; their width 1/38 is below 1 / a, which keeps a h under 1
    // as integralNearZero needs and leaves less than a sixth of a sine period per panel.
    const double h = 1.0 / panels;
    double sum = integralNearZero(a, power, h);
    for (int i = 1; i < panels; ++i)
        sum += integralOfPanel(a, power, i * h, (i + 1) * h);
    return std::pow(2.0, power + 1.0) * sum;
}

namespace
{
// Every setting zeroed, then the engine's defaults.
void resetSeriesEqualizerSettings(SxSeriesEqualizerSettings& s)
{
    s = SxSeriesEqualizerSettings{};
    s.firstTerm = 0;
    s.verbose = true;
    s.windowAddBack = true;
    s.termCount = 240;
    s.inputOffset = 127.5;
    s.accumulatorOwned = true;
}

// The window of the filter (W), from the strength and the picture's longer side.
int seriesEqualizerWindow(int width, int height, float strength)
{
    // Grows with strength and with the longer side measured against 1024 pixels: strength 0.5 on a
    // side of 2048 gives 60 * 2 = 120. The cap at width - 1 covers narrow pictures; heights are
    // handled later by checkWindows.
    const float window = (strength * 100.0f + 10.0f) * (static_cast<float>(std::max(width, height)) * 0.0009765625f);
    return std::min(static_cast<int>(window), width - 1);
}

// A list argument that cannot be used: its number (from 1) and its text.
std::string listArgumentError(size_t number, const std::string& argument)
{
    char text[64];
    std::snprintf(text, sizeof text, "\nargument number: %u\n\t\"", static_cast<unsigned>(number));
    return text + argument + "\"";
}

// The coefficients, weights and windows of the settings' sources; an error
// text for a list that cannot be used.
bool fillSeriesEqualizerTerms(SxSeriesEqualizerSettings& s, const SxSeriesEqualizerIo& io, int width, int height,
                              std::string& error)
{
    const int N = std::max(0, s.termCount);
    s.termCount = N;
    // A source of 0 means the value is derived from the coefficient source; with another source
    // the caller's value stays. The prescale and pass-through must be settled here, since the term
    // loop below uses both.
    if (s.prescaleSource == 0)
        s.prescale = (s.coefficientSource == 1 || s.coefficientSource == 2) ? 1.0 : 1.7;
    if (s.passThroughSource == 0)
    {
        s.passThrough = s.coefficientSource == 2 ? static_cast<float>(s.power) : 0.0f;
        s.addBackMode = 0;
        s.addBackFactor = 0.0;
    }
    // Both lists are checked for all N terms before an array is resized, so the loop below can
    // index them without a test and a bad list leaves the term arrays as they were.
    if (s.coefficientSource == 1)
    {
        for (int k = 1; k <= N; ++k)
            if (static_cast<size_t>(k) > io.listCoefficients.size()
                || !std::isfinite(io.listCoefficients[static_cast<size_t>(k - 1)]))
            {
                error = listArgumentError(static_cast<size_t>(k),
                                          static_cast<size_t>(k) > io.listCoefficients.size()
                                              ? std::string()
                                              : std::to_string(io.listCoefficients[static_cast<size_t>(k - 1)]));
                return false;
            }
    }
    if (s.dimensionSource == 1)
        for (int k = 1; k <= N; ++k)
        {
            const bool present = static_cast<size_t>(k) <= io.listWindows.size();
            const auto& w = present ? io.listWindows[static_cast<size_t>(k - 1)] : std::array<int, 4>{};
            if (!present || *std::min_element(w.begin(), w.end()) < 0)
            {
                error = listArgumentError(static_cast<size_t>(k), present ? std::to_string(w[0]) + " " +
                                                                                std::to_string(w[1]) + " " +
                                                                                std::to_string(w[2]) + " " +
                                                                                std::to_string(w[3])
                                                                          : std::string());
                return false;
            }
        }

    // One entry more than there are terms: arrays are indexed by k from 1, and entry 0 stays zero.
    const size_t count = static_cast<size_t>(N) + 1;
    for (auto* array : {&s.coefficients, &s.addBack, &s.weights})
    {
        reserveSeriesEqualizerBuffer(*array, count, 0.4);
        std::fill(array->begin(), array->end(), 0.0);
    }
    for (auto* array : {&s.cosW, &s.cosH, &s.sinW, &s.sinH})
    {
        reserveSeriesEqualizerBuffer(*array, count, 0.4);
        std::fill(array->begin(), array->end(), 0);
    }
    if (s.tolerance == 0.0)
        s.tolerance = s.twoBytePrecision ? 0.00001 : 0.0025;

    const bool box = s.filter == 0;
    // A window too large for the picture shrinks until a whole one fits.
    s.halfWidth = std::max(0, std::min(s.windowWidth / 2, (width - 2) / 2));
    s.halfHeight = std::max(0, std::min(s.windowHeight / 2, (height - 1) / 2));
    for (int k = 1; k <= N; ++k)
    {
        const auto at = static_cast<size_t>(k);
        const double odd = 2.0 * k - 1.0;
        double c = 0.0, weight = 1.0;
        if (s.coefficientSource == 1)
            c = io.listCoefficients[at - 1]; // used as loaded
        else
        {
            c = s.coefficientSource == 2 ? seriesEqualizerTermIntegral(k, s.power) : 4.0 / (singlePi * odd);
            // The pass-through image (added separately) taken out of the series.
            const double correction = s.passThrough * 16.0 / singlePi / singlePi / odd / odd;
            c += (k % 2 == 1) ? -correction : correction;
            // Hamming window over the terms, times a Gaussian smoothing of the grey axis.
            if (s.hamming)
                weight = 0.54f + 0.46f * std::cos(static_cast<float>(singlePi * odd / (2.0 * N)));
            // The exponent grows with the squares of odd, prescale and smootherWidth, so a wider
            // smoother weakens high terms first and leaves the coarse shape of the curve.
            if (s.gaussian)
            {
                const double sw = static_cast<double>(s.smootherWidth);
                weight *= std::exp(-1.8972712322919827e-05 * s.prescale * s.prescale * sw * sw * odd * odd);
            }
        }
        // The add-back multiplies the averaged sine of the neighbours' levels in outputValue. Mode
        // 1 uses the curve's own coefficients, mode 2 those of a straight line, which makes the
        // added series follow the local mean.
        double d = 0.0;
        if (s.addBackMode == 1)
            d = s.addBackFactor * c;
        else if (s.addBackMode == 2)
            d = s.addBackFactor * (k % 2 == 1 ? 1.0 : -1.0) * 16.0 / singlePi / singlePi / odd / odd;
        if (s.coefficientSource != 1)
        {
            if (s.windowAddBack)
                d *= weight;
            c *= weight;
            // Rounds the distance from 1 to single precision, so d and c keep steps of about 1e-7
            // and tiny values vanish: 1e-9 becomes exactly 0, and the term can then drop out in
            // prepareField.
            d = 1.0 - static_cast<double>(static_cast<float>(1.0 - d));
            c = 1.0 - static_cast<double>(static_cast<float>(1.0 - c));
        }
        s.coefficients[at] = c;
        s.addBack[at] = d;
        s.weights[at] = weight;
        if (s.dimensionSource == 1)
        {
            // The list's order is cosine width, cosine height, sine width, sine height, taken as
            // half sizes by the box passes.
            const auto& w = io.listWindows[at - 1];
            s.cosW[at] = w[0];
            s.cosH[at] = w[1];
            s.sinW[at] = w[2];
            s.sinH[at] = w[3];
        }
        else if (box)
        {
            // The box passes work with half sizes: windows of 40 and 41 both give 20 and so cover
            // 41 pixels.
            s.cosW[at] = s.sinW[at] = s.windowWidth / 2;
            s.cosH[at] = s.sinH[at] = s.windowHeight / 2;
        }
        else
        {
            // For the diffusion the width entries are numbers of sweeps, which runTerm reads from
            // cosW and sinW, so they are not halved.
            s.cosW[at] = s.sinW[at] = s.windowWidth;
            s.cosH[at] = s.sinH[at] = s.windowHeight;
        }
    }
    // Counted last, since it sums the finished coefficients from the far end.
    s.activeTerms = countSeriesEqualizerActiveTerms(s);
    return true;
}

void appendFormatted(std::string& out, const char* format, double value)
{
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}
} // namespace

SxSeriesEqualizerSettings makeSeriesEqualizerSettings(int width, int height, float strength, float heAmount,
                                                      float termScale, float smoothing, float mix)
{
    SxSeriesEqualizerSettings s;
    resetSeriesEqualizerSettings(s);
    s.verbose = false;
    s.hamming = true;
    s.gaussian = true;
    // Sources of 2 keep the values set below: the prescale and the pass-through would be replaced
    // by derived ones if their source were 0.
    s.coefficientSource = 2;
    s.dimensionSource = 2;
    s.prescaleSource = 2;
    s.passThroughSource = 2;
    s.colourMethod = 1;
    s.prescale = 1.0;
    s.windowWidth = s.windowHeight = seriesEqualizerWindow(width, height, strength);
    // A termScale of 1 gives 15 terms. The power below runs the other way from heAmount: 0 gives
    // power 1, a straight line, and 1 gives power 0, a step that equalises fully.
    s.termCount = std::max(0, static_cast<int>(termScale * 15.0f));
    // The series integral exists only for powers above -1.
    s.power = std::max(-0.95, 1.0 - static_cast<double>(heAmount));
    // The share of the original level that run() puts into the accumulator before the terms; a mix
    // of 1 leaves none.
    s.passThrough = 1.0f - mix;
    s.smootherWidth = smoothing * 100.0f;
    std::string unused;
    // Neither list source is selected, so no list check can fail and the error text stays empty.
    // run() fills the same arrays again for the size of the planes.
    fillSeriesEqualizerTerms(s, SxSeriesEqualizerIo{}, width, height, unused);
    return s;
}

// Walks from the last term toward the first and drops the tail whose magnitudes add up to less
// than the tolerance. With 0.001 in terms 8, 9 and 10 and a tolerance of 0.0025 the sum reaches
// 0.003 at term 8, so 8 terms stay active. If the tolerance is not reached, term 1 remains;
// without terms the result is 0.
int countSeriesEqualizerActiveTerms(const SxSeriesEqualizerSettings& settings)
{
    const int N = std::min(settings.termCount, static_cast<int>(settings.coefficients.size()) - 1);
    const float tolerance = static_cast<float>(settings.tolerance);
    int K = std::max(N, 0);
    float sum = 0.0f;
    for (int k = N; k >= 1 && sum < tolerance; --k)
    {
        const double c = settings.coefficients[static_cast<size_t>(k)];
        const double d = settings.addBack[static_cast<size_t>(k)];
        // A term counts with the larger of its two coefficients, so one with a small series part
        // but a sizeable add-back is not dropped.
        sum += static_cast<float>(std::fabs(std::fabs(c) >= std::fabs(d) ? c : d));
        K = k;
    }
    return K;
}

//==== SxSeriesEqualizer =======================================================

struct SxSeriesEqualizer::Planes : SxSeriesEqualizerPlanes
{
};

// The planes exist from here on. The other methods use them without a null test, which is why
// destroy() puts empty ones in their place.
std::unique_ptr<SxSeriesEqualizer> SxSeriesEqualizer::create()
{
    std::unique_ptr<SxSeriesEqualizer> engine(new SxSeriesEqualizer());
    engine->planes = std::make_unique<Planes>();
    return engine;
}

SxSeriesEqualizer::~SxSeriesEqualizer() = default;

void SxSeriesEqualizer::resetSettings()
{
    resetSeriesEqualizerSettings(settings);
}

void SxSeriesEqualizer::destroy()
{
    // New empty planes release the buffers that the engine otherwise keeps from run to run. The
    // image pointers in io are cleared with it, so a later run needs them set again.
    planes = std::make_unique<Planes>();
    settings = SxSeriesEqualizerSettings{};
    io = SxSeriesEqualizerIo{};
}

size_t SxSeriesEqualizer::planeCapacity() const noexcept
{
    return planes->accumulator.capacity();
}

namespace
{
bool seriesEqualizerGreyInput(const SxSeriesEqualizerSettings& s)
{
    return s.inputKind != 0 || s.diagnostic != 0 || s.clippingDiagnostic;
}
} // namespace

bool SxSeriesEqualizer::prepare()
{
    // Box filtering needs the 32-bit scale. The raw-field diagnostics skip the filter and halve
    // the field straight into 16 bits, so they take the 16-bit scale of 32640 instead.
    wide = settings.filter == 0 && settings.diagnostic != 1 && settings.diagnostic != 3;
    SxImageRgbaBytes* destination = io.destination;
    if (destination == nullptr || destination->getData() == nullptr || destination->getWidth() <= 0
        || destination->getHeight() <= 0)
        return false;
    const int width = destination->getWidth(), height = destination->getHeight();
    const bool fromGrey = settings.inputKind != 0 && io.greyHigh != nullptr;
    // Without usable grey bytes the source image is read, even if inputKind asks for grey; it must
    // match the destination in size, because one index addresses both.
    if (!fromGrey && (io.source == nullptr || io.source->getData() == nullptr || io.source->getWidth() != width
                      || io.source->getHeight() != height))
        return false;
    Planes& p = *planes;
    p.width = width;
    p.height = height;
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    reserveSeriesEqualizerBuffer(p.grey, pixelCount, 0.9);
    reserveSeriesEqualizerBuffer(p.greyLow, pixelCount, 0.9);
    reserveSeriesEqualizerBuffer(p.accumulator, pixelCount, 0.9);
    if (fromGrey)
    {
        // greyHigh, and greyLow if used, must hold width * height bytes without row gaps.
        std::copy_n(io.greyHigh, pixelCount, p.grey.begin());
        if (settings.twoBytePrecision && io.greyLow != nullptr)
            std::copy_n(io.greyLow, pixelCount, p.greyLow.begin());
        else
            std::fill(p.greyLow.begin(), p.greyLow.end(), 0);
        return true;
    }
    const SxRgbaPixel* in = io.source->getData();
    sxParallelPixelRows(0, height, width, [&](int firstRow, int endRow) {
        for (size_t i = static_cast<size_t>(firstRow) * static_cast<size_t>(width);
             i < static_cast<size_t>(endRow) * static_cast<size_t>(width); ++i)
        {
            p.grey[i] = static_cast<std::uint8_t>(greyLevel(in[i]));
            p.greyLow[i] = 0;
        }
    });
    return true;
}

bool SxSeriesEqualizer::computeCoefficients()
{
    listError.clear();
    // Prefers the size prepare() stored and falls back to the destination, so the coefficients can
    // also be computed before a run.
    const int width = planes->width > 0 ? planes->width : (io.destination ? io.destination->getWidth() : 0);
    const int height = planes->height > 0 ? planes->height : (io.destination ? io.destination->getHeight() : 0);
    return fillSeriesEqualizerTerms(settings, io, width, height, listError);
}

bool SxSeriesEqualizer::checkWindows()
{
    const SxSeriesEqualizerSettings& s = settings;
    const int width = planes->width, height = planes->height;
    struct Check
    {
        const char* name;
        const std::vector<int>* halves;
        int limit;
    };
    const Check checks[] = {{"Sine window width", &s.sinW, height},
                            {"Cosine window height", &s.cosH, width},
                            {"Sine window height", &s.sinH, height},
                            {"Cosine window width", &s.cosW, width}};
    // The first failure ends the search and is printed in verbose mode. run() goes on regardless
    // of the result, because the windows are shrunk below.
    std::string failure;
    for (int k = std::max(s.firstTerm, 1); k <= s.termCount && failure.empty(); ++k)
    {
        const auto at = static_cast<size_t>(k);
        char text[96];
        for (const Check& c : checks)
            if (failure.empty() && !(2 * (*c.halves)[at] < c.limit))
            {
                std::snprintf(text, sizeof text, "%s (%3d:%5d) too large for image.", c.name, k, (*c.halves)[at]);
                failure = text;
            }
        for (const Check& c : checks)
            if (failure.empty() && 2 * (*c.halves)[at] < 3)
            {
                std::snprintf(text, sizeof text, "%s (%3d:%5d) too small.", c.name, k, (*c.halves)[at]);
                failure = text;
            }
    }
    if (!failure.empty() && s.verbose)
        std::cerr << failure << "\n";
    // Whatever the checks say, every window shrinks until a whole one fits.
    for (int k = 1; k <= s.termCount; ++k)
    {
        const auto at = static_cast<size_t>(k);
        // The box passes read a full first window without a bounds test, so this limit is what
        // keeps them inside the planes. Width 100 allows a half of 49, or 99 pixels; height 101
        // allows 50, which is exactly 101 rows.
        for (auto* half : {&settings.cosW, &settings.sinW})
            (*half)[at] = std::max(0, std::min((*half)[at], (width - 2) / 2));
        for (auto* half : {&settings.cosH, &settings.sinH})
            (*half)[at] = std::max(0, std::min((*half)[at], (height - 1) / 2));
    }
    return failure.empty();
}

// Reports activeTerms, which computeCoefficients sets, so it has to be called after that.
std::string SxSeriesEqualizer::describeSettings() const
{
    const SxSeriesEqualizerSettings& s = settings;
    const bool greyIn = seriesEqualizerGreyInput(s);
    std::string out;
    if (s.coefficientSource == 2)
        appendFormatted(out, "HE factor: %f.\n", s.power);
    out += greyIn ? (s.twoBytePrecision ? "Two-byte gray input; " : "Gray input; ") : "Colour input; ";
    out += s.twoByteGreyOutput ? "two-byte gray output.\n" : greyIn ? "gray output.\n" : "colour output.\n";
    out += s.twoBytePrecision ? "Two-byte precision process.\n" : "Standard precision process.\n";
    if (s.gaussian)
        appendFormatted(out, "Gaussian smoother width: %f.\n", s.smootherWidth);
    if (s.hamming)
        out += "Hamming windowing of HE series.\n";
    if (s.referenceImage)
        out += "Using separate histogram reference image.\n";
    if (s.dimensionSource == 1)
        out += "Filter dimensions from listfile.\n";
    if (s.coefficientSource == 1)
        out += "HE series coefficients from listfile.\n";
    char text[128];
    std::snprintf(text, sizeof text, "Prescale: %f\tInput offset: %f.\n", s.prescale, s.inputOffset);
    out += text;
    if (s.passThrough > 0.0f)
        appendFormatted(out, "Pass-thru, factor %f.\n", s.passThrough);
    if (s.addBackMode == 1 || s.addBackMode == 2)
    {
        appendFormatted(out, s.addBackMode == 1 ? "Addback: zero-input, factor %f, " : "Addback: local-mean, factor %f, ",
                        s.addBackFactor);
        out += s.windowAddBack ? "coefficients windowed/blurred.\n" : "coefficients NOT windowed/blurred.\n";
    }
    std::snprintf(text, sizeof text, "Coefficient tolerance %f; active terms %d.\n", s.tolerance, s.activeTerms);
    out += text;
    static const char* const diagnostics[] = {"", "Raw cosine field", "Filtered cosine field", "Raw sine field",
                                              "Filtered sine field"};
    if (s.diagnostic >= 1 && s.diagnostic <= 4)
        out += std::string("DIAGNOSTIC OUTPUT: ") + diagnostics[s.diagnostic] + ".\n";
    else if (s.clippingDiagnostic)
        out += "DIAGNOSTIC OUTPUT: Clipping field.\n";
    out += s.filter == 1 ? "Biased diffusion filtering.\nTerm:  cos-d sin-d; series; addback.\n"
                         : "Window filtering.\nTerm:  cos-w cos-h sin-w sin-h; series; addback.\n";
    return out;
}

double SxSeriesEqualizer::powerLawReference(double x) const
{
    // The zero is handled apart because pow(0, 0) is 1, while the curve is odd and must pass
    // through 0.
    if (x == 0.0)
        return 0.0;
    return (x < 0.0 ? -1.0 : 1.0) * std::pow(2.0 * std::fabs(x) * settings.prescale, settings.power);
}

// The curve the coefficients produce for a level difference x, to be compared with
// powerLawReference. It sums up to termCount, so it includes the terms run() skips as inactive.
double SxSeriesEqualizer::seriesTransferCurve(double x) const
{
    double sum = 2.0 * settings.passThrough * x;
    // Before the coefficients are computed the array is empty, the bound is -1 and the loop does
    // not run.
    const int N = std::min(settings.termCount, static_cast<int>(settings.coefficients.size()) - 1);
    for (int k = 1; k <= N; ++k)
        sum += settings.coefficients[static_cast<size_t>(k)]
               * std::sin((k - 0.5) * 3.14159265358979323846 * x * settings.prescale);
    return sum;
}

void SxSeriesEqualizer::runTerm(int k)
{
    const SxSeriesEqualizerSettings& s = settings;
    Planes& p = *planes;
    const size_t pixelCount = p.grey.size();
    const bool diagnosing = s.diagnostic >= 1 && s.diagnostic <= 4;
    const FieldKind shown = (s.diagnostic == 1 || s.diagnostic == 2) ? FieldKind::cosine : FieldKind::sine;
    const bool rawShown = s.diagnostic == 1 || s.diagnostic == 3;
    SxSeriesEqualizerTerm terms[2];
    SxSeriesEqualizerFieldSet set;
    for (const FieldKind kind : {FieldKind::cosine, FieldKind::sine})
    {
        // The slot is advanced further down, once a field is accepted, so a rejected cosine field
        // leaves its slot to the sine field and the passes see no gaps.
        SxSeriesEqualizerTerm& term = terms[set.count];
        // A diagnostic shows its field even when its share would not reach the accumulator.
        if (!prepareField(s, k, kind, wide, s.twoBytePrecision, term) && !(diagnosing && kind == shown))
            continue;
        std::vector<std::int32_t>& plane = p.fields[set.count];
        reserveSeriesEqualizerBuffer(plane, pixelCount, 0.9);
        set.terms[set.count] = &term;
        set.planes[set.count] = &plane;
        set.uses[set.count] = !diagnosing ? FieldUse::accumulate
                              : (kind == shown && !rawShown) ? FieldUse::showFiltered
                                                             : FieldUse::none;
        ++set.count;
    }
    if (s.verbose)
    {
        const auto at = static_cast<size_t>(k);
        char text[128];
        if (s.filter == 1)
            std::snprintf(text, sizeof text, "%5u: %5d %5d  %12.6g %12.6g", static_cast<unsigned>(k), s.cosW[at],
                          s.sinW[at], s.coefficients[at], s.addBack[at]);
        else
            std::snprintf(text, sizeof text, "%5u: %5d %5d %5d %5d  %12.6g %12.6g", static_cast<unsigned>(k),
                          s.cosW[at], s.cosH[at], s.sinW[at], s.sinH[at], s.coefficients[at], s.addBack[at]);
        std::cerr << text << "\n";
    }
    // Both fields were out of the accumulator's reach, so the term leaves the accumulator as it
    // is.
    if (set.count == 0)
        return;
    if (rawShown)
    {
        // The raw field itself, halved, becomes the accumulator.
        for (int f = 0; f < set.count; ++f)
            if (set.terms[f]->kind == shown)
            {
                const SxSeriesEqualizerTerm& term = *set.terms[f];
                sxParallelPixelRows(0, p.height, p.width, [&](int firstRow, int endRow) {
                    for (size_t i = static_cast<size_t>(firstRow) * static_cast<size_t>(p.width);
                         i < static_cast<size_t>(endRow) * static_cast<size_t>(p.width); ++i)
                        p.accumulator[i] = static_cast<std::int16_t>(term.fieldValue(p.grey[i], p.greyLow[i]) >> 1);
                });
            }
        return;
    }
    if (s.filter == 1)
    {
        for (int f = 0; f < set.count; ++f)
        {
            const SxSeriesEqualizerTerm& term = *set.terms[f];
            const auto at = static_cast<size_t>(k);
            const int sweeps = term.kind == FieldKind::cosine ? s.cosW[at] : s.sinW[at];
            // The fields run one after the other because they share the spare plane. The diffusion
            // swaps buffers between the field and spare, but the set's pointers name the vectors
            // themselves and so stay valid.
            diffuseField(p, term, *set.planes[f], p.spare, io.horizontalBias, io.verticalBias, sweeps, set.uses[f]);
        }
        return;
    }
    // The vertical pass reads the row sums the first pass left in the planes, so the order is
    // fixed and the first must finish for the whole picture.
    sumFieldsAlongRows(p, set);
    sumFieldsDownColumnsAndAccumulate(p, set);
}

void SxSeriesEqualizer::writeOutput()
{
    const SxSeriesEqualizerSettings& s = settings;
    Planes& p = *planes;
    SxRgbaPixel* out = io.destination->getData();
    const bool greyOut = seriesEqualizerGreyInput(s) || s.twoByteGreyOutput;
    if (greyOut && s.clippingDiagnostic)
        return;
    // May be null with grey input alone; that input makes greyOut true, so the colour branch,
    // which reads it, is not reached.
    const SxRgbaPixel* in = io.source != nullptr ? io.source->getData() : nullptr;
    sxParallelPixelRows(0, p.height, p.width, [&](int firstRow, int endRow) {
        for (size_t i = static_cast<size_t>(firstRow) * static_cast<size_t>(p.width);
             i < static_cast<size_t>(endRow) * static_cast<size_t>(p.width); ++i)
        {
            const int A = p.accumulator[i];
            if (greyOut && s.twoByteGreyOutput)
            {
                // Two units per accumulator step, or 256 per grey level: 9280 gives 51200, which
                // is high byte 200 and low byte 0. From 16448 on the level would be 256 or more,
                // so it is capped at 65535.
                const int v = A >= 16448 ? 65535 : A < -16320 ? 0 : 2 * A + 32640;
                out[i].red = out[i].green = static_cast<std::uint8_t>(v >> 8);
                out[i].blue = static_cast<std::uint8_t>(v & 255);
            }
            else if (greyOut)
            {
                // The same limits for one byte: 16447 + 16320 = 32767 still shifts down to 255,
                // while 16448 would give 256 and wrap to 0.
                const int v = A >= 16448 ? 255 : A < -16320 ? 0 : (A + 16320) >> 7;
                out[i].red = out[i].green = out[i].blue = static_cast<std::uint8_t>(v);
            }
            else
            {
                // The pixel is copied before the writes and the grey plane was taken earlier, so
                // the result is the same when source and destination are one image. Red, green and
                // blue are written; the rest of the destination pixel stays.
                const SxRgbaPixel source = in[i];
                std::uint8_t rgb[3];
                equalisedColour(s.colourMethod, source.red, source.green, source.blue, p.accumulator[i], rgb);
                out[i].red = rgb[0];
                out[i].green = rgb[1];
                out[i].blue = rgb[2];
            }
        }
    });
}

int SxSeriesEqualizer::run()
{
    // Returns 0 when the output was written, 1 for unusable images or missing bias planes and 99
    // for a list that cannot be used. prepare() comes first because the window limits need the
    // picture's size.
    SxSeriesEqualizerSettings& s = settings;
    if (!prepare())
        return 1;
    if (!computeCoefficients())
    {
        if (s.verbose)
            std::cerr << listError;
        return 99;
    }
    if (s.filter == 1 && (io.horizontalBias == nullptr || io.verticalBias == nullptr))
        return 1;
    const bool diagnosing = s.diagnostic >= 1 && s.diagnostic <= 4;
    // A diagnostic shows the field of a single term, the one numbered termCount, so the terms
    // before it are passed over.
    s.firstTerm = diagnosing ? s.termCount : 1;
    if (s.verbose)
        std::cerr << describeSettings();
    // For the diffusion the same arrays hold sweep counts, which must not be shrunk to fit the
    // picture.
    if (s.filter == 0)
        checkWindows();

    // The accumulator's start: the pass-through image, 128 t (L - 127.5).
    Planes& p = *planes;
    // The buffer may still hold the sums of an earlier run, and the pass-through below adds to
    // what it finds.
    std::fill(p.accumulator.begin(), p.accumulator.end(), std::int16_t(0));
    const float t = s.passThrough;
    // The level below carries 256 units per grey level, so half of t times it gives 128 t L, and
    // the offset takes off 16320 t. For t = 1 and L = 200 that is 25600 - 16320 = 9280.
    const auto offset = static_cast<std::int16_t>(static_cast<int>(-64.0f * 255.0f * t));
    const float halfT = t / 2.0f;
    sxParallelPixelRows(0, p.height, p.width, [&](int firstRow, int endRow) {
        for (size_t i = static_cast<size_t>(firstRow) * static_cast<size_t>(p.width);
             i < static_cast<size_t>(endRow) * static_cast<size_t>(p.width); ++i)
        {
            const int level = (p.grey[i] << 8) | p.greyLow[i];
            p.accumulator[i] = static_cast<std::int16_t>(static_cast<int>(
                static_cast<float>(level) * halfT + static_cast<float>(offset) + static_cast<float>(p.accumulator[i])));
        }
    });

    for (int k = std::max(s.firstTerm, 1); k <= s.termCount; ++k)
    {
        io.nextTerm = k;
        // Skipped terms still move nextTerm, so it counts through to termCount. A diagnostic is
        // exempt, as its one term often lies in the inactive tail.
        if (k > s.activeTerms && !diagnosing)
            continue;
        runTerm(k);
    }
    io.nextTerm = s.termCount + 1;
    writeOutput();
    return 0;
}

// One run with a throwaway engine: the images are borrowed for the call, and a null, empty or
// differently sized pair returns early with the destination unchanged.
void applyLocalHistogramEqualization(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float strength,
                                     float heAmount, float termScale, float smoothing, float mix)
{
    const int width = source.getWidth(), height = source.getHeight();
    if (source.getData() == nullptr || destination.getData() == nullptr || width <= 0 || height <= 0
        || destination.getWidth() != width || destination.getHeight() != height)
        return;
    const auto engine = SxSeriesEqualizer::create();
    engine->settings = makeSeriesEqualizerSettings(width, height, strength, heAmount, termScale, smoothing, mix);
    engine->io.source = &source;
    engine->io.destination = &destination;
    engine->run();
    engine->destroy();
}
