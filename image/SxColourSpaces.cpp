/*
 * Converts colours from RGB to luma-chroma, hue-based and CIE spaces and back, for single colours
 * and for whole images. The luma-chroma pairs multiply by a constant 3 x 3 matrix or by the
 * inverse worked out from it. HSV and HSL share the helpers that split the hue circle into sixths,
 * while HSI works with angles and cosines. The CIE spaces meet in XYZ: the direct sRGB forms chain
 * two conversions through it, and the image functions send their pixels through the L*a*b* chain.
 * The integer versions at the end overwrite their own arguments. Only compile-time constants are
 * shared, so no call depends on an earlier one.
 */
#include "image/SxColourSpaces.h"

#include <algorithm>
#include <cmath>

#include "image/SxColourModels.h"
#include "image/SxHslAdjustment.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxImageRgbaFloat.h"
#include "image/SxPixelMath.h"

namespace
{
//==== 3 x 3 matrices ==============================================================

struct Matrix3
{
    // Row first: row n holds the weights of output n.
    double m[3][3];

    // The inputs are copies, so an output may be the same variable as an input without disturbing
    // the later rows.
    constexpr void apply(double& o0, double& o1, double& o2, double i0, double i1, double i2) const noexcept
    {
        o0 = m[0][0] * i0 + m[0][1] * i1 + m[0][2] * i2;
        o1 = m[1][0] * i0 + m[1][1] * i1 + m[1][2] * i2;
        o2 = m[2][0] * i0 + m[2][1] * i1 + m[2][2] * i2;
    }

    // The exact inverse (adjugate over determinant), worked out once.
    constexpr Matrix3 inverse() const noexcept
    {
        const double a = m[0][0], b = m[0][1], c = m[0][2];
        const double d = m[1][0], e = m[1][1], f = m[1][2];
        const double g = m[2][0], h = m[2][1], i = m[2][2];
        // Must not be zero. The inverses below are constexpr, so a singular matrix stops the build
        // instead of dividing by zero at run time.
        const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        // The cofactors are stored transposed: row 0, column 1 comes from the minor of row 1,
        // column 0, with its sign changed.
        return {{{(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
                 {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
                 {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}}};
    }
};

// The three outputs of a matrix, stored as floats.
inline void applyMatrix(const Matrix3& matrix, float* o0, float* o1, float* o2, double i0, double i1,
                        double i2) noexcept
{
    // The sums stay in double and are rounded to float once, when they are stored.
    double a, b, c;
    matrix.apply(a, b, c, i0, i1, i2);
    *o0 = static_cast<float>(a);
    *o1 = static_cast<float>(b);
    *o2 = static_cast<float>(c);
}

// In the matrices with a 0.299, 0.587, 0.114 row, that row sums to 1 and the other two to 0
// (within a millionth), so a grey keeps its value as luma and gets no chroma. An edited
// coefficient has to keep these sums.
constexpr Matrix3 yuvMatrix{{{0.299, 0.587, 0.114}, {-0.147, -0.289, 0.436}, {0.615, -0.515, -0.1}}};
// Scaled for RGB in 0..1 and results on a byte scale: the first row sums to 219, and the chroma
// rows reach 112 either way. The offsets 16 and 128 are added by the conversion itself.
constexpr Matrix3 yCbCrLimitedMatrix{
    {{65.481, 128.553, 24.966}, {-37.797, -74.203, 112.0}, {112.0, -93.786, -18.214}}};
constexpr Matrix3 yCbCrMatrix{{{0.299, 0.587, 0.114}, {-0.1687367, -0.331264, 0.5}, {0.5, -0.418688, -0.081312}}};
constexpr Matrix3 yDbDrMatrix{{{0.299, 0.587, 0.114}, {-0.45, -0.883, 1.333}, {-1.333, 1.116, 0.217}}};
constexpr Matrix3 yiqMatrix{
    {{0.299, 0.587, 0.114}, {0.595716, -0.274453, -0.321263}, {0.211456, -0.522591, 0.311135}}};
// Each row sums to 1, so equal X, Y and Z give three equal responses.
constexpr Matrix3 lmsMatrix{{{0.7328, 0.4296, -0.1624}, {-0.7036, 1.6975, 0.0061}, {0.003, 0.0136, 0.9834}}};

// Derived from the forward matrices, so a changed coefficient carries over to the way back by
// itself.
constexpr Matrix3 yuvInverse = yuvMatrix.inverse();
constexpr Matrix3 yCbCrLimitedInverse = yCbCrLimitedMatrix.inverse();
constexpr Matrix3 yCbCrInverse = yCbCrMatrix.inverse();
constexpr Matrix3 yDbDrInverse = yDbDrMatrix.inverse();
constexpr Matrix3 yiqInverse = yiqMatrix.inverse();
constexpr Matrix3 lmsInverse = lmsMatrix.inverse();

//==== CIE helpers =================================================================

constexpr double whiteX = 0.950456;
// The white point has Y = 1, which is why there is no constant for it and y is used undivided.
constexpr double whiteZ = 1.088754;
// (6/29)^3, where the cube root hands over to a straight line. The two meet there: 7.787037 *
// 0.008856 + 0.137931 is 0.206897, the cube root of the edge.
constexpr double labEpsilon = 0.008856451679035631;
constexpr double labKappaSlope = 7.787037037037037;
constexpr double labOffset = 0.13793103448275862; // 16 / 116
// 6/29, the value of labF at labEpsilon. The slope after it is 1 / labKappaSlope, so the straight
// part of labG undoes that of labF.
constexpr double labInverseEdge = 0.20689655172413793;
constexpr double labInverseSlope = 0.12841854934601665;
// The white point's own u' and v': with d = X + 15Y + 3Z = 19.216718, 4X / d is 0.197839 and 9Y /
// d is 0.468342.
constexpr double whiteU = 0.19783940212891712;
constexpr double whiteV = 0.46834220078579497;

inline double labF(double t) noexcept
{
    // The exponent is a third rounded to float and then widened, so it differs slightly from the
    // double 1.0 / 3.0. Writing it as a double would shift results in the last digits.
    return t >= labEpsilon ? std::pow(t, static_cast<double>(1.0f / 3.0f)) : labKappaSlope * t + labOffset;
}

inline double labG(double t) noexcept
{
    // The edge is compared on the cube-root side, so it is labInverseEdge here and not labEpsilon.
    return t >= labInverseEdge ? t * t * t : (t - labOffset) * labInverseSlope;
}

inline double srgbLinear(double c) noexcept
{
    // The edge is 12.92 times the one in srgbEncoded, so both directions change branch at the same
    // colour. Negative values take the linear branch and keep pow away from a negative base.
    return c <= 0.0404482362771076 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double srgbEncoded(double c) noexcept
{
    // The exponent is 1 / 2.4 as a float, so encoding undoes srgbLinear closely but not to the
    // last bit.
    return c <= 0.0031306684425005883 ? 12.92 * c
                                      : 1.055 * std::pow(c, static_cast<double>(0.41666666f)) - 0.055;
}

inline void labToLch(float* c, float* h, double a, double b) noexcept
{
    *c = static_cast<float>(std::sqrt(a * a + b * b));
    // atan2 gives -180..180, and the negative half is moved up a turn: a = 0, b = -10 gives -90,
    // stored as 270. With a and b both 0 the hue is 0.
    double angle = std::atan2(b, a) * (180.0 / 3.14159265358979323846);
    if (angle < 0.0)
        angle += 360.0;
    *h = static_cast<float>(angle);
}

//==== Hue helpers =================================================================

constexpr double degreesPerRadian = 57.29577951308232;

// Hue in sixths of a turn (0 up to 6) of RGB with its maximum and delta.
inline double hueSixths(double r, double g, double b, double max, double delta) noexcept
{
    // The exact comparison works because max is a copy of one of the three values. Between magenta
    // and red the quotient is negative, so a whole turn is added: 1, 0, 0.5 gives -0.5 + 6 = 5.5,
    // or 330 degrees. delta must not be 0.
    if (r == max)
        return (g - b) / delta + (g < b ? 6.0 : 0.0);
    if (g == max)
        return (b - r) / delta + 2.0;
    return (r - g) / delta + 4.0;
}

// RGB of a hue with chroma c, offset m and maximum top = c + m.
inline void rgbOfHue(float* r, float* g, float* b, double hue, double c, double m, double top) noexcept
{
    // Wraps by any number of turns, in both directions: -30 becomes 330.
    const double h = hue - std::floor(hue / 360.0) * 360.0;
    const double x = h / 60.0;
    // The channel between the extremes is a triangle wave, equal to m at even sixths and to the
    // top at odd ones. For hue 90, x is 1.5 and mid is c / 2 + m; sector 1 then gives red mid,
    // green top and blue m.
    const double mid = c * (1.0 - std::fabs(x - 2.0 * std::floor(x / 2.0) - 1.0)) + m;
    double sector = std::floor(x);
    // A hue just below a whole turn can round onto 360 itself: that is red.
    if (sector == 6.0)
        sector = 0.0;
    // These zeros remain when the hue is not finite, since no sector matches then.
    double rr = 0.0, gg = 0.0, bb = 0.0;
    if (sector == 0.0)
        rr = top, gg = mid, bb = m;
    else if (sector == 1.0)
        rr = mid, gg = top, bb = m;
    else if (sector == 2.0)
        rr = m, gg = top, bb = mid;
    else if (sector == 3.0)
        rr = m, gg = mid, bb = top;
    else if (sector == 4.0)
        rr = mid, gg = m, bb = top;
    else if (sector == 5.0)
        rr = top, gg = m, bb = mid;
    *r = static_cast<float>(rr);
    *g = static_cast<float>(gg);
    *b = static_cast<float>(bb);
}

inline int roundHalfAway(float v) noexcept
{
    // Adding the half with the value's own sign makes the truncation symmetric: 2.5 gives 3 and
    // -2.5 gives -3. The limits keep the conversion to int defined.
    return sxTruncClamped(v < 0.0f ? v - 0.5f : v + 0.5f, -1000000, 1000000);
}

//==== Conversions through CIE XYZ =================================================

// A conversion of three channels into three others, as every conversion here.
using ChannelConversion = void (*)(float*, float*, float*, float, float, float) noexcept;

// toXyz, then fromXyz on its result, with the XYZ values kept as floats.
inline void throughXyz(ChannelConversion toXyz, ChannelConversion fromXyz, float* o0, float* o1, float* o2,
                       float i0, float i1, float i2) noexcept
{
    // Rounding to float here gives the same result as calling the two conversions one after the
    // other. The locals also let an output share a variable with an input.
    float x, y, z;
    toXyz(&x, &y, &z, i0, i1, i2);
    fromXyz(o0, o1, o2, x, y, z);
}
} // namespace

//==== Luma and chroma =============================================================

void rgbToYuv(float* y, float* u, float* v, float r, float g, float b) noexcept
{
    applyMatrix(yuvMatrix, y, u, v, r, g, b);
}

void yuvToRgb(float* r, float* g, float* b, float y, float u, float v) noexcept
{
    applyMatrix(yuvInverse, r, g, b, y, u, v);
}

void rgbToYCbCrLimited(float* y, float* cb, float* cr, float r, float g, float b) noexcept
{
    // For RGB in 0..1, luma lands in 16..235 and chroma in 16..240. White gives 16 + 219 = 235
    // with both chroma values at 128.
    double a0, a1, a2;
    yCbCrLimitedMatrix.apply(a0, a1, a2, r, g, b);
    *y = static_cast<float>(16.0 + a0);
    *cb = static_cast<float>(128.0 + a1);
    *cr = static_cast<float>(128.0 + a2);
}

void yCbCrLimitedToRgb(float* r, float* g, float* b, float y, float cb, float cr) noexcept
{
    applyMatrix(yCbCrLimitedInverse, r, g, b, y - 16.0, cb - 128.0, cr - 128.0);
}

// The added half moves chroma from about -0.5..0.5 to 0..1 for RGB in 0..1, so a grey has 0.5 in
// both. Use rgbToYCbCrCentred for chroma around zero; the two forms need their own inverses.
void rgbToYCbCrJpeg(float* y, float* cb, float* cr, float r, float g, float b) noexcept
{
    applyMatrix(yCbCrMatrix, y, cb, cr, r, g, b);
    *cb += 0.5f;
    *cr += 0.5f;
}

void yCbCrJpegToRgb(float* r, float* g, float* b, float y, float cb, float cr) noexcept
{
    applyMatrix(yCbCrInverse, r, g, b, y, cb - 0.5, cr - 0.5);
}

void rgbToYCbCrCentred(float* y, float* cb, float* cr, float r, float g, float b) noexcept
{
    applyMatrix(yCbCrMatrix, y, cb, cr, r, g, b);
}

void yCbCrCentredToRgb(float* r, float* g, float* b, float y, float cb, float cr) noexcept
{
    applyMatrix(yCbCrInverse, r, g, b, y, cb, cr);
}

void rgbToYDbDr(float* y, float* db, float* dr, float r, float g, float b) noexcept
{
    applyMatrix(yDbDrMatrix, y, db, dr, r, g, b);
}

void yDbDrToRgb(float* r, float* g, float* b, float y, float db, float dr) noexcept
{
    applyMatrix(yDbDrInverse, r, g, b, y, db, dr);
}

void rgbToYiq(float* y, float* i, float* q, float r, float g, float b) noexcept
{
    applyMatrix(yiqMatrix, y, i, q, r, g, b);
}

void yiqToRgb(float* r, float* g, float* b, float y, float i, float q) noexcept
{
    applyMatrix(yiqInverse, r, g, b, y, i, q);
}

//==== Hue-based spaces ============================================================

void rgbToHsv(float* h, float* s, float* v, float r, float g, float b) noexcept
{
    const double max = std::max({static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)});
    const double min = std::min({static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)});
    const double delta = max - min;
    *v = static_cast<float>(max);
    // Written as a negated test so that a NaN delta also takes this exit. Greys get hue 0 and
    // saturation 0, and the divisions by delta and max are skipped.
    if (!(delta > 0.0))
    {
        *h = 0.0f;
        *s = 0.0f;
        return;
    }
    *h = static_cast<float>(hueSixths(r, g, b, max, delta) * 60.0);
    *s = static_cast<float>(delta / max);
}

void hsvToRgb(float* r, float* g, float* b, float h, float s, float v) noexcept
{
    const double c = static_cast<double>(s) * v;
    // v is passed as the top instead of c + m, so the largest channel comes back as exactly v.
    // With h = 120, s = 0.5 and v = 0.8, c and m are both 0.4, giving 0.4, 0.8, 0.4.
    rgbOfHue(r, g, b, h, c, v - c, v);
}

// Saturation is delta over the largest delta possible at that lightness. For 1, 0.5, 0.5 the
// lightness is 0.75 and the limit 2 - 1.5 = 0.5, so the saturation is 1.
void rgbToHsl(float* h, float* s, float* l, float r, float g, float b) noexcept
{
    const double max = std::max({static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)});
    const double min = std::min({static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)});
    const double delta = max - min;
    const double lightness = (max + min) / 2.0;
    *l = static_cast<float>(lightness);
    if (!(delta > 0.0))
    {
        *h = 0.0f;
        *s = 0.0f;
        return;
    }
    *h = static_cast<float>(hueSixths(r, g, b, max, delta) * 60.0);
    *s = static_cast<float>(lightness <= 0.5 ? delta / (2.0 * lightness) : delta / (2.0 - 2.0 * lightness));
}

void hslToRgb(float* r, float* g, float* b, float h, float s, float l) noexcept
{
    // The same limit read backwards: s = 1 and l = 0.75 give c = 0.5, so m is 0.5 and the top is
    // 1.
    const double c = static_cast<double>(s) * (l <= 0.5f ? 2.0 * l : 2.0 - 2.0 * l);
    const double m = l - c / 2.0;
    rgbOfHue(r, g, b, h, c, m, c + m);
}

void rgbToHsi(float* h, float* s, float* i, float r, float g, float b) noexcept
{
    const double intensity = (static_cast<double>(r) + g + b) / 3.0;
    *i = static_cast<float>(intensity);
    // Leaves before the division by intensity. Black, and sums below zero, get hue 0 and
    // saturation 0.
    if (!(intensity > 0.0))
    {
        *h = 0.0f;
        *s = 0.0f;
        return;
    }
    const double min = std::min({static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)});
    *s = static_cast<float>(1.0 - min / intensity);
    // The hue is the angle of the colour around the grey axis, and 0.866 is half the square root
    // of 3. Pure green gives atan2(0.866, -0.5), which is 120 degrees. Greys give atan2(0, 0),
    // which is 0.
    double angle = std::atan2((static_cast<double>(g) - b) * 0.866025403784439,
                              (2.0 * r - static_cast<double>(g) - b) / 2.0) *
                   degreesPerRadian;
    if (angle < 0.0)
        angle += 360.0;
    *h = static_cast<float>(angle);
}

void hsiToRgb(float* r, float* g, float* b, float h, float s, float i) noexcept
{
    const double hue = h - std::floor(h / 360.0) * 360.0;
    // The smallest channel, taken by the colour opposite the current third of the circle.
    const double d = (1.0 - s) * static_cast<double>(i);
    // t runs over 0..120 within a third, so 60 - t stays in -60..60 and the divisor is at least
    // about 0.5.
    const auto f = [&](double t) {
        return i * (1.0 + s * std::cos(t / degreesPerRadian) / std::cos((60.0 - t) / degreesPerRadian));
    };
    double rr, gg, bb;
    if (hue < 120.0)
    {
        // Smallest channel first, then the cosine one; the last is what remains of the sum 3i, so
        // the mean stays at i. With h = 0, s = 1 and i = 1/3 red is 1 and the others 0. Bright
        // saturated input can exceed 1: i = 1 gives red 3, and nothing is clamped here.
        bb = d;
        rr = f(hue);
        gg = 3.0 * i - rr - bb;
    }
    else if (hue < 240.0)
    {
        rr = d;
        gg = f(hue - 120.0);
        bb = 3.0 * i - rr - gg;
    }
    else
    {
        gg = d;
        bb = f(hue - 240.0);
        rr = 3.0 * i - gg - bb;
    }
    *r = static_cast<float>(rr);
    *g = static_cast<float>(gg);
    *b = static_cast<float>(bb);
}

//==== CIE spaces ==================================================================

void srgbToXyz(float* x, float* y, float* z, float r, float g, float b) noexcept
{
    // The curve must be removed before mixing, since the XYZ weights apply to linear light. Inputs
    // are on a 0..1 scale, not bytes.
    const double lr = srgbLinear(r), lg = srgbLinear(g), lb = srgbLinear(b);
    *x = static_cast<float>(0.41239558896741424 * lr + 0.3575834307637148 * lg + 0.18049264738170157 * lb);
    *y = static_cast<float>(0.21258623078559555 * lr + 0.7151703037034108 * lg + 0.07220049864333623 * lb);
    *z = static_cast<float>(0.019297215491746945 * lr + 0.11918386458084854 * lg + 0.9504971251315798 * lb);
}

void xyzToSrgb(float* r, float* g, float* b, float x, float y, float z) noexcept
{
    float lr = static_cast<float>(3.2406 * x - 1.5372 * y - 0.4986 * z);
    float lg = static_cast<float>(-0.9689 * x + 1.8758 * y + 0.0415 * z);
    float lb = static_cast<float>(0.0557 * x - 0.204 * y + 1.057 * z);
    // A colour outside the sRGB range is lifted by its most negative channel, which keeps the
    // differences between the linear channels: -0.1, 0.5, 0.2 becomes 0, 0.6, 0.3. Such colours
    // therefore do not survive a round trip. Values above 1 are left to the caller.
    const float lowest = std::min({lr, lg, lb});
    if (lowest < 0.0f)
    {
        lr -= lowest;
        lg -= lowest;
        lb -= lowest;
    }
    *r = static_cast<float>(srgbEncoded(lr));
    *g = static_cast<float>(srgbEncoded(lg));
    *b = static_cast<float>(srgbEncoded(lb));
}

void xyzToLab(float* l, float* a, float* b, float x, float y, float z) noexcept
{
    // Dividing by the white point makes white 1, 1, 1, so L* is 116 - 16 = 100 and a* and b* are
    // 0.
    const double fx = labF(x / whiteX);
    const double fy = labF(y);
    const double fz = labF(z / whiteZ);
    *l = static_cast<float>(116.0 * fy - 16.0);
    *a = static_cast<float>(500.0 * (fx - fy));
    *b = static_cast<float>(200.0 * (fy - fz));
}

void labToXyz(float* x, float* y, float* z, float l, float a, float b) noexcept
{
    // L* fixes fy alone, and a* and b* are offsets from it, so fy has to come first.
    const double fy = (l + 16.0) / 116.0;
    const double fx = a / 500.0 + fy;
    const double fz = fy - b / 200.0;
    *x = static_cast<float>(whiteX * labG(fx));
    *y = static_cast<float>(labG(fy));
    *z = static_cast<float>(whiteZ * labG(fz));
}

void xyzToLuv(float* l, float* u, float* v, float x, float y, float z) noexcept
{
    // Zero for black, where the chromaticity is undefined; the tests below then use 0 instead of
    // dividing.
    const double d = x + 15.0 * y + 3.0 * z;
    const double up = d > 0.0 ? 4.0 * x / d : 0.0;
    const double vp = d > 0.0 ? 9.0 * y / d : 0.0;
    const double lightness = 116.0 * labF(y) - 16.0;
    *l = static_cast<float>(lightness);
    *u = static_cast<float>(13.0 * lightness * (up - whiteU));
    *v = static_cast<float>(13.0 * lightness * (vp - whiteV));
}

void luvToXyz(float* x, float* y, float* z, float l, float u, float v) noexcept
{
    const double yy = labG((l + 16.0) / 116.0);
    double uu = u, vv = v;
    // At l = 0 the division is skipped. With u and v also 0, the chromaticity then falls back to
    // the white point and yy is practically 0, so black returns as black.
    if (l != 0.0f)
    {
        uu /= l;
        vv /= l;
    }
    const double up = uu / 13.0 + whiteU;
    const double vp = vv / 13.0 + whiteV;
    *y = static_cast<float>(yy);
    *x = static_cast<float>(yy * 9.0 * up / (4.0 * vp));
    *z = static_cast<float>(yy * ((3.0 - 0.75 * up) / vp - 5.0));
}

void xyzToLch(float* l, float* c, float* h, float x, float y, float z) noexcept
{
    // a* and b* are only needed on the way to chroma and hue; l is written by the first call and
    // is the same L* as in L*a*b*.
    float a, b;
    xyzToLab(l, &a, &b, x, y, z);
    labToLch(c, h, a, b);
}

void lchToXyz(float* x, float* y, float* z, float l, float c, float h) noexcept
{
    // The hue is in degrees. Cosine and sine accept any number of turns, so it need not be wrapped
    // first.
    const double angle = h / degreesPerRadian;
    labToXyz(x, y, z, l, static_cast<float>(c * std::cos(angle)), static_cast<float>(c * std::sin(angle)));
}

void xyzToLms(float* l, float* m, float* s, float x, float y, float z) noexcept
{
    applyMatrix(lmsMatrix, l, m, s, x, y, z);
}

void lmsToXyz(float* x, float* y, float* z, float l, float m, float s) noexcept
{
    applyMatrix(lmsInverse, x, y, z, l, m, s);
}

void srgbToLab(float* l, float* a, float* b, float r, float g, float bl) noexcept
{
    throughXyz(srgbToXyz, xyzToLab, l, a, b, r, g, bl);
}

void srgbToLuv(float* l, float* u, float* v, float r, float g, float b) noexcept
{
    throughXyz(srgbToXyz, xyzToLuv, l, u, v, r, g, b);
}

void srgbToLch(float* l, float* c, float* h, float r, float g, float b) noexcept
{
    throughXyz(srgbToXyz, xyzToLch, l, c, h, r, g, b);
}

void srgbToLms(float* l, float* m, float* s, float r, float g, float b) noexcept
{
    throughXyz(srgbToXyz, xyzToLms, l, m, s, r, g, b);
}

void labToSrgb(float* r, float* g, float* b, float l, float a, float bl) noexcept
{
    throughXyz(labToXyz, xyzToSrgb, r, g, b, l, a, bl);
}

void luvToSrgb(float* r, float* g, float* b, float l, float u, float v) noexcept
{
    throughXyz(luvToXyz, xyzToSrgb, r, g, b, l, u, v);
}

void lchToSrgb(float* r, float* g, float* b, float l, float c, float h) noexcept
{
    throughXyz(lchToXyz, xyzToSrgb, r, g, b, l, c, h);
}

void lmsToSrgb(float* r, float* g, float* b, float l, float m, float s) noexcept
{
    throughXyz(lmsToXyz, xyzToSrgb, r, g, b, l, m, s);
}

//==== Pixels and images ===========================================================

void pixelToLab(std::uint32_t pixel, float out[4]) noexcept
{
    // Fills out[1] to out[3] with L*, a* and b*. out[0] is not written, so a caller takes alpha
    // from the pixel.
    const SxRgbaPixel p = SxRgbaPixel::fromWord(pixel);
    srgbToLab(&out[1], &out[2], &out[3], p.red / 255.0f, p.green / 255.0f, p.blue / 255.0f);
}

void SxImageRgbaBytes::toLabFloat(SxImageRgbaFloat& out) const noexcept
{
    // Only the top left area common to both images is converted; the rest of out keeps its
    // contents.
    const int w = std::min(width, out.getWidth());
    const int h = std::min(height, out.getHeight());
    for (int y = 0; y < h; ++y)
    {
        // Rows are stepped by the full width, not by w, which may be smaller.
        const SxRgbaPixel* in = data + static_cast<std::ptrdiff_t>(y) * width;
        SxRgbaFloatPixel* row = out.getRowPointer(y);
        for (int x = 0; x < w; ++x)
        {
            float lab[4];
            pixelToLab(in[x].toWord(), lab);
            row[x] = {static_cast<float>(in[x].alpha), lab[1], lab[2], lab[3]};
        }
    }
}

void SxImageRgbaBytes::toLabBytes(SxImageRgbaBytes& out) const noexcept
{
    const int w = std::min(width, out.width);
    const int h = std::min(height, out.height);
    for (int y = 0; y < h; ++y)
    {
        const SxRgbaPixel* in = data + static_cast<std::ptrdiff_t>(y) * width;
        SxRgbaPixel* row = out.data + static_cast<std::ptrdiff_t>(y) * out.width;
        for (int x = 0; x < w; ++x)
        {
            // L* is stretched from 0..100 to 0..255 and a* and b* are moved up by 128, so their
            // zero is byte 128. Fractions are cut off: L* 50 is 127.5, stored as 127, and returns
            // as about 49.8.
            float lab[4];
            pixelToLab(in[x].toWord(), lab);
            row[x] = {in[x].alpha, sxTruncByte(lab[1] * 2.55f), sxTruncByte(lab[2] + 128.0f),
                      sxTruncByte(lab[3] + 128.0f)};
        }
    }
}

namespace
{
// One L*a*b* colour as RGB bytes, clamped: colours outside the sRGB range
// (common when a* and b* are edited freely) would otherwise wrap around.
inline SxRgbaPixel labToPixel(std::uint8_t alpha, float l, float a, float b) noexcept
{
    // The channels are cut to whole bytes, not rounded, so tiny float errors can lower a byte by
    // one after a round trip.
    float r, g, bl;
    labToSrgb(&r, &g, &bl, l, a, b);
    return {alpha, sxTruncByte(r * 255.0f), sxTruncByte(g * 255.0f), sxTruncByte(bl * 255.0f)};
}
} // namespace

void labFloatToRgbaBytes(SxImageRgbaBytes& out, const SxImageRgbaFloat& lab) noexcept
{
    // Expects the layout toLabFloat writes: alpha on the byte scale, L* in red, a* in green, b* in
    // blue.
    const int w = std::min(lab.getWidth(), out.getWidth());
    const int h = std::min(lab.getHeight(), out.getHeight());
    for (int y = 0; y < h; ++y)
    {
        const SxRgbaFloatPixel* in = lab.getRowPointer(y);
        auto* row = reinterpret_cast<SxRgbaPixel*>(out.getRowPointer(y));
        for (int x = 0; x < w; ++x)
            row[x] = labToPixel(sxTruncByte(in[x].alpha), in[x].red, in[x].green, in[x].blue);
    }
}

void labBytesToRgbaBytes(SxImageRgbaBytes& out, const SxImageRgbaBytes& lab) noexcept
{
    const int w = std::min(lab.getWidth(), out.getWidth());
    const int h = std::min(lab.getHeight(), out.getHeight());
    for (int y = 0; y < h; ++y)
    {
        const auto* in = reinterpret_cast<const SxRgbaPixel*>(lab.getRowPointer(y));
        auto* row = reinterpret_cast<SxRgbaPixel*>(out.getRowPointer(y));
        for (int x = 0; x < w; ++x)
        {
            // Undoes the scaling of toLabBytes. The pixel is copied before the row is written, so
            // lab and out may be the same image.
            const SxRgbaPixel p = in[x];
            row[x] = labToPixel(p.alpha, p.red / 2.55f, p.green - 128.0f, p.blue - 128.0f);
        }
    }
}

//==== Integer conversions in place ================================================

void rgbToHsvInPlace(int& r, int& g, int& b) noexcept
{
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    // Black has no maximum to divide by and counts as grey. The saturation is also exactly 0 when
    // the three channels are equal, which guards the division by delta below.
    const float saturation = max != 0 ? static_cast<float>(max - min) / static_cast<float>(max) : 0.0f;
    float hue = 0.0f;
    if (saturation != 0.0f)
    {
        const auto delta = static_cast<float>(max - min);
        if (r == max)
            hue = static_cast<float>(g - b) * 60.0f / delta;
        else if (g == max)
            hue = static_cast<float>(b - r) * 60.0f / delta + 120.0f;
        else
            hue = static_cast<float>(r - g) * 60.0f / delta + 240.0f;
        if (hue < 0.0f)
            hue += 360.0f;
        else if (hue > 360.0f)
            hue -= 360.0f;
    }
    // Rounding can reach a full turn: 255, 0, 1 gives 359.76, which rounds to 360 and is stored as
    // 0. The hue is thus 0..359, with saturation and value on 0..255 for byte input.
    int h = roundHalfAway(hue);
    if (h == 360)
        h = 0;
    r = h;
    g = roundHalfAway(saturation * 255.0f);
    b = max;
}

void hsvToRgbInPlace(int& h, int& s, int& v) noexcept
{
    // Without saturation the hue is irrelevant and may hold any value; the three channels become
    // v.
    if (s == 0)
    {
        h = v;
        s = v;
        return;
    }
    // 360 is accepted as red; without this it would give sector 6 and reach the default case.
    const float hue = h == 360 ? 0.0f : static_cast<float>(h);
    const float x = hue / 60.0f;
    const float i = std::floor(x);
    const float fr = x - i;
    const float value = static_cast<float>(v) / 255.0f;
    const float sat = static_cast<float>(s) / 255.0f;
    const float p = (1.0f - sat) * value;
    // q falls and t rises across a sixth, p is the floor. For h = 90, s = 255, v = 255 the
    // fraction is 0.5, so q is 0.5 and the result is 128, 255, 0.
    const float q = (1.0f - fr * sat) * value;
    const float t = (1.0f - (1.0f - fr) * sat) * value;
    float r, g, b;
    switch (static_cast<int>(i))
    {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    case 5: r = value, g = p, b = q; break;
    // The arguments are left exactly as they came in.
    default: return; // hue below 0 or above 360
    }
    h = roundHalfAway(r * 255.0f);
    s = roundHalfAway(g * 255.0f);
    v = roundHalfAway(b * 255.0f);
}

void rgbToHslInPlace(int& r, int& g, int& b) noexcept
{
    // The order is hue, saturation, lightness, whereas the SxRgbaPixel form puts lightness second.
    // Hue is in degrees, the other two on 0..255.
    const SxHslValues hsl = sxHslOfRgb(r, g, b, 60.0);
    // Adding a half rounds, since none of the values is negative for byte input. The hue is not
    // folded afterwards: 255, 0, 1 gives 360 here.
    r = sxTruncClamped(hsl.hue + 0.5, -1000000, 1000000);
    g = sxTruncClamped(hsl.saturation + 0.5, -1000000, 1000000);
    b = sxTruncClamped(hsl.lightness + 0.5, -1000000, 1000000);
}

void hslToRgbInPlace(int& h, int& s, int& l) noexcept
{
    if (s == 0)
    {
        h = l;
        s = l;
        return;
    }
    // Hue and levels are worked out before the first assignment, because h, s and l are
    // overwritten one by one. Red is read a third of a turn ahead and blue a third behind.
    const double hue = h;
    const SxHslLevels levels = sxHslLevels(l, s);
    h = hueToChannel360(levels.low, levels.high, hue + 120.0);
    s = hueToChannel360(levels.low, levels.high, hue);
    l = hueToChannel360(levels.low, levels.high, hue - 120.0);
}

int getLightness(int a, int b, int c) noexcept
{
    const int sum = std::max({a, b, c}) + std::min({a, b, c});
    // Halves round away from zero on both sides: a sum of 5 gives 3 and -5 gives -3.
    // pixelLightness truncates instead and would give 2 for 5.
    return sum >= 0 ? (sum + 1) / 2 : -((1 - sum) / 2);
}

int cmykToRgbInPlace(int& c, int& m, int& y, int k) noexcept
{
    // The ink is scaled into the room black leaves, then black is added. For v = 100 and k = 50,
    // 100 * 206 >> 8 is 80, plus 50 is 130, so the channel is 125.
    const auto channel = [k](int v) { return k != 0 ? 255 - (((v * (256 - k)) >> 8) + k) : 255 - v; };
    c = channel(c);
    m = channel(m);
    y = channel(y);
    // By now m holds the green channel.
    return m;
}

void rgbToCmykInPlace(int& r, int& g, int& b, int& k) noexcept
{
    int c = 255 - r, m = 255 - g, y = 255 - b;
    // k has two meanings: on entry the percentage of the common ink to move into black, on return
    // the black amount itself. Zero skips the step and leaves plain complements.
    if (k != 0)
    {
        // The 255 caps black so that the divisor below is at least 1. A percentage outside 0..100
        // is clamped.
        const int black = std::min({c, m, y, 255}) * std::clamp(k, 0, 100) / 100;
        const int divisor = 256 - black; // black is at most 255
        // Stretches what is left, the reverse of the scaling in cmykToRgbInPlace. For 200, 150,
        // 100 at 100 percent the inks are 55, 105, 155 and black is 55; with divisor 201 they
        // become 0, 63 and 127.
        c = (c - black) * 256 / divisor;
        m = (m - black) * 256 / divisor;
        y = (y - black) * 256 / divisor;
        k = black;
    }
    r = c;
    g = m;
    b = y;
}
