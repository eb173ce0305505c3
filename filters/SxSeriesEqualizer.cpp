#include "filters/SxSeriesEqualizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
    double sum = 0.0;
    double power = a * std::pow(h, p + 2.0); // a^(2j+1) h^(p+2j+2) / (2j+1)!
    for (int j = 0; j < 40; ++j)
    {
        const double term = power / (p + 2.0 * j + 2.0);
        sum += (j % 2 == 0) ? term : -term;
        if (std::fabs(term) < 1e-18 * std::fabs(sum))
            break;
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
    int accumulationShift = 0; // right shift of each pixel's product
    int fieldTable[256] = {};  // grey level -> field value
    int outputTable[256] = {}; // grey level -> multiplier of the windowed field
};

// The planes of one run: one field plane for each of a term's two fields.
struct SxSeriesEqualizerPlanes
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> grey;           // L
    std::vector<std::int32_t> fields[2];      // F of the cosine and the sine field
    std::vector<std::int16_t> accumulator;    // A
};

// Sets up one field; false when its scale puts it out of the accumulator's reach.
bool prepareField(const SxSeriesEqualizerSettings& settings, int k, FieldKind kind, SxSeriesEqualizerTerm& term)
{
    term.k = k;
    term.kind = kind;
    term.halfWidth = settings.halfWidth;
    term.halfHeight = settings.halfHeight;
    const int area = (2 * term.halfHeight + 1) * (2 * term.halfWidth + 1);
    int e0 = 0;
    const float m0 = std::frexp(1.0f / static_cast<float>(area), &e0);
    const float inputScale = m0 * 255.0f * 8388608.0f;

    int e1 = 0, e2 = 0;
    const double m1 =
        std::frexp(settings.coefficients[static_cast<size_t>(k)] / (twoTo23 * accumulatorScale) + smallestNormal, &e1);
    const double m2 =
        std::frexp(settings.addBack[static_cast<size_t>(k)] / (twoTo23 * accumulatorScale) + smallestNormal, &e2);
    float coefMant = static_cast<float>(m1 * accumulatorScale);
    float addMant = static_cast<float>(m2 * accumulatorScale);
    int h = e1;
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
    term.accumulationShift = -22 - h;
    // Beyond 31 the term adds nothing; below 1 its product would not fit.
    if (term.accumulationShift >= 32 || term.accumulationShift < 1)
        return false;
    const float omega = static_cast<float>(2 * k - 1) * 3.1415927f / 255.0f * static_cast<float>(settings.prescale)
                        * 0.5f;

    int g = 0;
    std::frexp((2.0 * term.halfWidth + 1.0) * inputScale / (255.0 * twoTo23), &g);
    const double scale = std::ldexp(static_cast<double>(inputScale), -g);
    // A count of -1 (one-pixel windows) acts as 31, as the processor's shift
    // does: the fields then collapse to 0 or -1 and add almost nothing.
    term.rowShift = (-e0 - g) & 31;
    for (int i = 0; i < 256; ++i)
    {
        const double angle = (i - inputOffset) * static_cast<double>(omega);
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
    return true;
}

// The fields of one term run side by side (one or two of them), each in its
// own plane.
struct SxSeriesEqualizerFieldSet
{
    const SxSeriesEqualizerTerm* terms[2] = {nullptr, nullptr};
    std::vector<std::int32_t>* planes[2] = {nullptr, nullptr};
    int count = 0;
};

// F = the field table of the grey level, summed over the window along each
// row (windows at the row ends stay whole) and shifted.
void sumFieldsAlongRows(SxSeriesEqualizerPlanes& planes, const SxSeriesEqualizerFieldSet& set)
{
    const int width = planes.width;
    sxParallelPixelRows(0, planes.height, width, [&](int firstRow, int endRow) {
        std::vector<std::int32_t> values(static_cast<size_t>(width));
        for (int y = firstRow; y < endRow; ++y)
        {
            const std::uint8_t* grey = planes.grey.data() + static_cast<std::ptrdiff_t>(y) * width;
            for (int f = 0; f < set.count; ++f)
            {
                const SxSeriesEqualizerTerm& term = *set.terms[f];
                const int half = term.halfWidth;
                std::int32_t* out = set.planes[f]->data() + static_cast<std::ptrdiff_t>(y) * width;
                for (int x = 0; x < width; ++x)
                    values[static_cast<size_t>(x)] = term.fieldTable[grey[x]];
                std::int64_t sum = 0;
                for (int x = 0; x <= 2 * half; ++x)
                    sum += values[static_cast<size_t>(x)];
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

// The row sums summed over the window down each column (windows at the top
// and bottom stay whole), and each field's share added to the accumulator,
// the cosine field's first.
void sumFieldsDownColumnsAndAccumulate(SxSeriesEqualizerPlanes& planes, const SxSeriesEqualizerFieldSet& set)
{
    const int width = planes.width, height = planes.height;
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
                    std::int16_t* accumulator = planes.accumulator.data() + at;
                    for (int f = 0; f < set.count; ++f)
                    {
                        const SxSeriesEqualizerTerm& term = *set.terms[f];
                        const int half = term.halfHeight;
                        std::int64_t* columnSums = sums[f].data();
                        if (y > half && y < height - half)
                        {
                            const std::int32_t* entering = row(f, y + half);
                            const std::int32_t* leaving = row(f, y - half - 1);
                            for (int i = 0; i < count; ++i)
                                columnSums[i] += entering[i] - static_cast<std::int64_t>(leaving[i]);
                        }
                        const std::int32_t rounding = std::int32_t(1) << (term.accumulationShift - 1);
                        for (int i = 0; i < count; ++i)
                        {
                            const auto windowed = static_cast<std::int32_t>(columnSums[i]);
                            const auto upper = static_cast<std::int16_t>(windowed >> 16);
                            const auto product = static_cast<std::int32_t>(
                                static_cast<std::int64_t>(term.outputTable[grey[i]]) * upper + rounding);
                            accumulator[i] = static_cast<std::int16_t>(
                                static_cast<std::uint16_t>(accumulator[i])
                                + static_cast<std::uint16_t>(product >> term.accumulationShift));
                        }
                    }
                }
            }
        },
        1);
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
    if (y > whiteY)
        region = (x <= whiteX || (x - whiteX) * 0.176247 / 0.10651899999999997 <= y - whiteY) ? green : red;
    else
        region = ((y - whiteY) * 0.008145999999999987 / -0.17480500000000002 > x - whiteX) ? blue : red;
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
    if (!clip)
    {
        Y = static_cast<int>(limit);
        return false;
    }
    if (Y >= 255)
    {
        x = static_cast<float>(whiteX);
        y = static_cast<float>(whiteY);
        Y = 255;
        return true;
    }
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

// The source colour rebuilt around the equalised level held in the accumulator.
void equalisedColour(int R, int G, int B, std::int16_t accumulated, std::uint8_t out[3])
{
    int e = (accumulated + accumulatorScale) / 128;
    const int Y = std::clamp(e, 0, 255);
    if ((R == G && G == B) || (R < 5.20209854658134 && G < 1.898288494882264 && B < 14.356364921226566))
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
    const float fade = (255.0f - static_cast<float>(m)) / 255.0f;
    const float u = fade * fade * fade, v = 1.0f - u;

    int Xn = 0, Zn = 0;
    if (w < e)
    {
        const float sum = static_cast<float>(w + Z + X);
        float x = static_cast<float>(X) / sum, y = static_cast<float>(w) / sum;
        if (limitToGamut(x, y, e, true))
        {
            Xn = static_cast<int>(e * static_cast<double>(x) / y);
            Zn = static_cast<int>((1.0 - x - static_cast<double>(y)) * e / y);
        }
        else
        {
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

    int channels[3] = {toChannel(3.240479 * Xn - 1.53715 * e - 0.498535 * Zn),
                       toChannel(1.876992 * e - 0.969256 * Xn + 0.041556 * Zn),
                       toChannel(0.055648 * Xn - 0.204043 * e + 1.057311 * Zn)};
    if (m < 127) // dark pixels drawn toward the grey result
        for (int& c : channels)
            c = static_cast<int>(static_cast<float>(c) * v + static_cast<float>(Y) * u);
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<std::uint8_t>(std::clamp(channels[i], 0, 255));
}

int greyLevel(const SxRgbaPixel& p)
{
    return static_cast<int>(0.212671 * p.red + 0.71516 * p.green + 0.072169 * p.blue);
}
} // namespace

double seriesEqualizerTermIntegral(int k, double power)
{
    const double a = (k - 0.5) * 3.14159265358979323846;
    // Panels no wider than 1 / a, the first one by its power series (x^p is
    // not smooth at 0), the others by Gauss-Legendre.
    const int panels = std::max(8, static_cast<int>(std::ceil(std::fabs(a))) + 8);
    const double h = 1.0 / panels;
    double sum = integralNearZero(a, power, h);
    for (int i = 1; i < panels; ++i)
        sum += integralOfPanel(a, power, i * h, (i + 1) * h);
    return std::pow(2.0, power + 1.0) * sum;
}

SxSeriesEqualizerSettings makeSeriesEqualizerSettings(int width, int height, float strength, float heAmount,
                                                      float termScale, float smoothing, float mix)
{
    SxSeriesEqualizerSettings s;
    const float window = (strength * 100.0f + 10.0f) * (static_cast<float>(std::max(width, height)) * 0.0009765625f);
    const int W = std::min(static_cast<int>(window), width - 1);
    // A window too large for the picture shrinks until a whole one fits.
    s.halfWidth = std::max(0, std::min(W / 2, (width - 2) / 2));
    s.halfHeight = std::max(0, std::min(W / 2, (height - 1) / 2));
    s.termCount = std::max(0, static_cast<int>(termScale * 15.0f));
    // The series integral exists only for powers above -1.
    s.power = std::max(-0.95, 1.0 - static_cast<double>(heAmount));
    s.passThrough = 1.0f - mix;
    s.smootherWidth = smoothing * 100.0f;

    const int N = s.termCount;
    s.coefficients.assign(static_cast<size_t>(N) + 1, 0.0);
    s.addBack.assign(static_cast<size_t>(N) + 1, 0.0);
    for (int k = 1; k <= N; ++k)
    {
        const double odd = 2.0 * k - 1.0;
        double c = seriesEqualizerTermIntegral(k, s.power);
        // The pass-through image (added separately) taken out of the series.
        const double correction = s.passThrough * 16.0 / singlePi / singlePi / odd / odd;
        c += (k % 2 == 1) ? -correction : correction;
        // Hamming window over the terms, times a Gaussian smoothing of the grey axis.
        const float hamming = 0.54f + 0.46f * std::cos(static_cast<float>(singlePi * odd / (2.0 * N)));
        const double sw = static_cast<double>(s.smootherWidth);
        const double weight = hamming
                              * std::exp(-1.8972712322919827e-05 * s.prescale * s.prescale * sw * sw * odd * odd);
        double d = 0.0 * weight; // add-back off
        c *= weight;
        d = 1.0 - static_cast<double>(static_cast<float>(1.0 - d));
        c = 1.0 - static_cast<double>(static_cast<float>(1.0 - c));
        s.coefficients[static_cast<size_t>(k)] = c;
        s.addBack[static_cast<size_t>(k)] = d;
    }
    return s;
}

int countSeriesEqualizerActiveTerms(const SxSeriesEqualizerSettings& settings)
{
    const int N = settings.termCount;
    const float tolerance = static_cast<float>(settings.tolerance);
    int K = N;
    float sum = 0.0f;
    for (int k = N; k >= 1 && sum < tolerance; --k)
    {
        const double c = settings.coefficients[static_cast<size_t>(k)];
        const double d = settings.addBack[static_cast<size_t>(k)];
        sum += static_cast<float>(std::fabs(std::fabs(c) >= std::fabs(d) ? c : d));
        K = k;
    }
    return K;
}

void applyLocalHistogramEqualization(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float strength,
                                     float heAmount, float termScale, float smoothing, float mix)
{
    const int width = source.getWidth(), height = source.getHeight();
    if (source.getData() == nullptr || destination.getData() == nullptr || width <= 0 || height <= 0
        || destination.getWidth() != width || destination.getHeight() != height)
        return;

    const SxSeriesEqualizerSettings settings =
        makeSeriesEqualizerSettings(width, height, strength, heAmount, termScale, smoothing, mix);

    SxSeriesEqualizerPlanes planes;
    planes.width = width;
    planes.height = height;
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    planes.grey.resize(pixelCount);
    planes.accumulator.resize(pixelCount);
    const SxRgbaPixel* in = source.getData();

    // The grey plane and the accumulator's start: the pass-through image,
    // 128 t (L - 127.5).
    const float t = settings.passThrough;
    const auto offset = static_cast<std::int16_t>(static_cast<int>(-64.0f * 255.0f * t));
    const float halfT = t / 2.0f;
    sxParallelPixelRows(0, height, width, [&](int firstRow, int endRow) {
        for (size_t p = static_cast<size_t>(firstRow) * static_cast<size_t>(width);
             p < static_cast<size_t>(endRow) * static_cast<size_t>(width); ++p)
        {
            const int L = greyLevel(in[p]);
            planes.grey[p] = static_cast<std::uint8_t>(L);
            planes.accumulator[p] = static_cast<std::int16_t>(
                static_cast<int>(static_cast<float>(L << 8) * halfT + static_cast<float>(offset) + 0.0f));
        }
    });

    const int K = countSeriesEqualizerActiveTerms(settings);
    if (K >= 1 && settings.termCount >= 1)
    {
        SxSeriesEqualizerTerm terms[2];
        for (int k = 1; k <= std::min(K, settings.termCount); ++k)
        {
            // Both fields of the term in one walk over the planes.
            SxSeriesEqualizerFieldSet set;
            for (const FieldKind kind : {FieldKind::cosine, FieldKind::sine})
            {
                SxSeriesEqualizerTerm& term = terms[set.count];
                if (!prepareField(settings, k, kind, term))
                    continue;
                std::vector<std::int32_t>& plane = planes.fields[set.count];
                if (plane.size() != pixelCount)
                    plane.resize(pixelCount);
                set.terms[set.count] = &term;
                set.planes[set.count] = &plane;
                ++set.count;
            }
            if (set.count > 0)
            {
                sumFieldsAlongRows(planes, set);
                sumFieldsDownColumnsAndAccumulate(planes, set);
            }
        }
    }

    SxRgbaPixel* out = destination.getData();
    sxParallelPixelRows(0, height, width, [&](int firstRow, int endRow) {
        for (size_t p = static_cast<size_t>(firstRow) * static_cast<size_t>(width);
             p < static_cast<size_t>(endRow) * static_cast<size_t>(width); ++p)
        {
            const SxRgbaPixel s = in[p];
            std::uint8_t rgb[3];
            equalisedColour(s.red, s.green, s.blue, planes.accumulator[p], rgb);
            out[p].red = rgb[0];
            out[p].green = rgb[1];
            out[p].blue = rgb[2];
        }
    });
}
