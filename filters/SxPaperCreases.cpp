/*
 * Adds the relief of creases, steps, grooves and folds in paper to a plane of height values.
 * Segments and crease settings are paired by index; each pair needs segment.update() for its
 * direction and length and prepareForSegment for its side and noise before anything is drawn.
 * renderPaperCreases splits the rows among workers, and renderCreaseSlice picks the profile by
 * crease type. Folds, type 3, take a separate path that also erases the turned part of the sheet
 * and marks the flap. Pixels are measured by t, the distance along the segment, and d, the signed
 * distance across it.
 */
#include "filters/SxPaperCreases.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/SxPropertySet.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include <memory>

namespace
{
// A stored number that is missing or not finite reads 0.
float storedFloat(const SxPropertySet& set, const char* key)
{
    const double v = set.getDoubleValue(key, 0.0);
    // The limit lies just under the largest float, so the cast cannot overflow: 1e300 is finite as
    // a double but reads 0.
    return std::isfinite(v) && std::abs(v) < 3.0e38 ? static_cast<float>(v) : 0.0f;
}

// A pixel count from a size computed wide, capped at the plane's larger side
// before the cast, so a hostile width never overflows the int.
int cappedPixels(double value, int largerSide)
{
    // Written as a negation so that NaN gives 0 as well.
    if (!(value > 0.0))
        return 0;
    return static_cast<int>(std::min(value, static_cast<double>(largerSide)));
}

bool creasePlaneUsable(const SxFloatPlane& p)
{
    return p.data != nullptr && p.width > 0 && p.height > 0;
}

// A pixel rectangle whose four bounds are all inclusive, so left == right is one column. Clipping
// may push the bounds past each other, which empty() reports.
struct CreaseBox
{
    int left, top, right, bottom;
    bool empty() const { return left > right || top > bottom; }
};

// The segment's box widened by margin, clipped to the band and to the plane's
// columns 0..lastX and rows 0..lastY.
CreaseBox boxAround(const SxSegment& s, int margin, const SxFloatRect& band, int lastX, int lastY)
{
    const double x1 = s.mPt1.x, x2 = s.mPt2.x, y1 = s.mPt1.y, y2 = s.mPt2.y;
    // Clamping before the cast keeps far-off coordinates within the range of int.
    auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9)); };
    CreaseBox b;
    b.left = std::max(clampInt(std::min(x1, x2) - margin), std::max(0, static_cast<int>(band.left)));
    b.right = std::min(clampInt(std::max(x1, x2) + margin), std::min(lastX, static_cast<int>(band.right)));
    // A segment spanning rows 100 to 140 with margin 20 starts at row 80; in a band of rows 0 to
    // 63 its bottom becomes 63, so the box is empty and that band skips it.
    b.top = std::max(clampInt(std::min(y1, y2) - margin), std::max(0, static_cast<int>(band.top)));
    b.bottom = std::min(clampInt(std::max(y1, y2) + margin), std::min(lastY, static_cast<int>(band.bottom)));
    return b;
}

// The crease-line profile (types 0 and 1, and the single crease).
struct CreaseLineProfile
{
    float depth;      // height factor of the bumps and of the profile
    float bumpDepth;  // depth of the core bumps
    float heightGain; // h^3 x side x heightGain
    // Margin of the drawing box in pixels; the profile itself ends at 0.75 of it, and 0 draws
    // nothing.
    int radius;
};

// Adds a ridge or valley along the segment. A pixel's distance becomes r, 0 on the line and 1 at
// the rim, and the height follows (1 - r) cubed, so at r = 0.5 only an eighth is left. The crease
// must have been prepared, because its side and noise are read here.
void drawCreaseLine(const SxSegment& seg, const SxCreaseData& c, const CreaseLineProfile& p, SxFloatPlane& surface,
                    SxFloatPlane* second, const SxImageAlphaByte* texture, const CreaseBox& box)
{
    if (p.radius <= 0 || box.empty())
        return;
    const int largest = std::max(surface.width, surface.height);
    // Scale against a side of 1024 pixels. Noise is sampled at x / s and y / s, so the pattern
    // grows with the plane and looks alike at any size.
    const float s = static_cast<float>(largest) / 1024.0f;
    const double R = p.radius;
    // The squared reach of the profile: R = 40 gives 30 pixels, so u = 900. Comparing squares
    // avoids a square root for pixels outside.
    const double u = (0.75 * R) * (0.75 * R);
    // The core's rim in units of r. As r is the distance divided by 0.75 R, it always lies 2.25 *
    // s pixels from the line, whatever the radius.
    const double core = 3.0 * s / R;
    const double x1 = seg.mPt1.x, y1 = seg.mPt1.y, x2 = seg.mPt2.x, y2 = seg.mPt2.y;
    const bool useTexture = c.mUneven != 0.0f && texture != nullptr && texture->getData() != nullptr
                            && texture->getWidth() > 0 && texture->getHeight() > 0;
    // These factors stretch the texture over the whole plane.
    const float tx = useTexture ? static_cast<float>(texture->getWidth()) / static_cast<float>(surface.width) : 0.0f;
    const float ty = useTexture ? static_cast<float>(texture->getHeight()) / static_cast<float>(surface.height) : 0.0f;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
        {
            const double t = seg.uy * (y - y1) + seg.ux * (x - x1);
            const double d = seg.ux * (y - y1) - seg.uy * (x - x1);
            double q2;
            // Beyond either end the distance to that end point counts, which gives the crease
            // round caps.
            if (t < 0.0)
                q2 = (x - x1) * (x - x1) + (y - y1) * (y - y1);
            else if (t > seg.length)
                q2 = (x - x2) * (x - x2) + (y - y2) * (y - y2);
            else
                q2 = d * d;
            if (!(q2 < u))
                continue;
            double r = std::sqrt(q2 / u);
            if (r < core)
            {
                const double z = r / core;
                if (c.mBumps != 0.0f)
                {
                    // Subtracting 0.5 centres the noise, so bumps go both up and down. They fade
                    // with (1 - z) squared and vanish at the core's rim.
                    const float n = c.noise.sample(0.15f * x / s, 0.15f * y / s) - 0.5f;
                    surface.data[x + static_cast<long>(y) * surface.width] -=
                        static_cast<float>(n * (1.0 - z) * (1.0 - z) * c.side * c.mBumps * p.bumpDepth);
                }
                // Flattens the peak: z = 0 gives half of core instead of 0, and z = 1 gives core
                // itself, so the profile joins the outer part without a jump.
                r = (0.5 * z * z + 0.5) * core;
            }
            if (useTexture && r < 1.0)
            {
                const float g = texture->samplePixel(x * tx, y * ty, 1) / 255.0f;
                // The seventh power keeps the grain close to the line; at r = 0.5 it is already
                // below 0.01. Lowering r raises the profile there, and the clamp keeps r from
                // turning negative.
                const double k = std::clamp(std::pow(1.0 - r, 7.0) * g * c.mUneven, 0.0, 1.0);
                r *= 1.0 - k;
            }
            double h = 1.0 - r;
            // Varies the height slowly along the crease: with mUneven 1, noise 0 gives a factor of
            // 1.0625 and noise 1 gives 0.9375, before the cube.
            if (c.mUneven != 0.0f)
                h *= 1.0 - c.mUneven * 0.25 * ((c.noise.sample(0.0085f * x / s, 0.0085f * y / s) - 0.5) * 0.5);
            const float H = static_cast<float>(h * h * h * c.side * p.heightGain);
            const long at = x + static_cast<long>(y) * surface.width;
            surface.data[at] += H;
            // The second plane receives the line but not the core bumps, which go to surface
            // alone.
            if (second != nullptr)
                second->data[at] += H;
        }
}

// Types 2 (a one-sided step) and 9 (a groove).
void drawStepOrGroove(const SxSegment& seg, const SxCreaseData& c, SxFloatPlane& surface, SxFloatPlane* second,
                      const SxFloatRect& band)
{
    const int largest = std::max(surface.width, surface.height);
    // For these two types mWidth is a length in pixels, not a share of the plane as for types 0
    // and 1.
    const int W = cappedPixels(std::trunc(static_cast<double>(c.mWidth)), largest);
    if (W <= 0)
        return; // a width below one pixel draws nothing
    const CreaseBox box = boxAround(seg, W, band, surface.width - 1, surface.height - 1);
    if (box.empty())
        return;
    const float s = static_cast<float>(largest) / 1024.0f;
    const double x1 = seg.mPt1.x, y1 = seg.mPt1.y;
    const bool step = c.mCreaseType == 2;
    // Depth 0 still gives a step of 3.5, and depth 1 gives 7.
    const double F = (0.5 * c.mDepth + 0.5) * 7.0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
        {
            const double t = seg.uy * (y - y1) + seg.ux * (x - x1);
            const double d = seg.ux * (y - y1) - seg.uy * (x - x1);
            // The profile is 0 on the line and grows to its full height at distance W, the reverse
            // of the crease lines. t is not tested, so the shape fills its box past the segment's
            // ends.
            const double a = std::min(std::abs(d / W), 1.0);
            double H;
            if (step)
            {
                // Only the side with negative d is raised or lowered; swapping the segment's ends
                // moves the step to the other side.
                if (!(d < 0.0))
                    continue;
                double v = a * a * a;
                // The noise follows t and d, so the pattern turns with the segment. Its effect
                // fades towards distance W: with mUneven 1 and noise 1 the factor runs from 0.75
                // at the line to 1.45.
                if (c.mUneven != 0.0f)
                    v *= 1.45 - (1.0 - a) * c.mUneven * 0.4
                                    * c.noise.sample(static_cast<float>(0.0075 * t / s),
                                                     static_cast<float>(0.0075 * d / s))
                                    * 1.75;
                H = v * F * c.side;
            }
            else
                H = a * a * a * 1.45 * 7.0 * c.mDepth * c.side;
            const long at = x + static_cast<long>(y) * surface.width;
            surface.data[at] += static_cast<float>(H);
            // The second plane gets a quarter of the height with the opposite sign.
            if (second != nullptr)
                second->data[at] -= static_cast<float>(0.25 * H);
        }
}
} // namespace

SxCreaseData::SxCreaseData()
{
    noise.init(200);
}

// Stores the settings only. Length, side, normal and noise are derived and come back through
// prepareForSegment. The key names must match those in readFromPropertySet.
void SxCreaseData::writeToPropertySet(SxPropertySet& set, const juce::String& key) const
{
    SxPropertySet values;
    values.setIntValue("mCreaseType", mCreaseType);
    values.setFloatValue("mDepth", mDepth);
    values.setFloatValue("mWidth", mWidth);
    values.setIntValue("mWayup", mWayup);
    values.setFloatValue("mFrequency", mFrequency);
    values.setIntValue("mSeed", mSeed);
    values.setFloatValue("mUneven", mUneven);
    values.setFloatValue("mBumps", mBumps);
    set.setPropertySetValue(key, values);
}

// Without an entry under key, the settings stay as they are; with one, each value missing from it
// becomes 0.
void SxCreaseData::readFromPropertySet(const SxPropertySet& set, const juce::String& key)
{
    const auto xml = set.getXmlValue(key);
    if (xml == nullptr)
        return;
    SxPropertySet values;
    values.restoreFromXml(*xml);
    mCreaseType = values.getIntValue("mCreaseType", 0);
    mDepth = storedFloat(values, "mDepth");
    mWidth = storedFloat(values, "mWidth");
    mWayup = values.getIntValue("mWayup", 0);
    mFrequency = storedFloat(values, "mFrequency");
    mSeed = values.getIntValue("mSeed", 0);
    mUneven = storedFloat(values, "mUneven");
    mBumps = storedFloat(values, "mBumps");
}

// Derives the per-segment values from the end points, which must be distinct because the length is
// a divisor. Call it again whenever the segment or a setting changes.
void SxCreaseData::prepareForSegment(const SxSegment& segment, int seedOffset)
{
    const double dx = segment.mPt2.x - segment.mPt1.x, dy = segment.mPt2.y - segment.mPt1.y;
    const double l = std::sqrt(dx * dx + dy * dy);
    length = static_cast<float>(l);
    inverseLength = static_cast<float>(1.0 / l);
    side = mWayup != 0 ? 1.0f : -1.0f;
    // The direction turned by a quarter, so it points to the side where d is positive: dx = 10 and
    // dy = 0 give (0, 1).
    normal[0] = static_cast<float>(-dy / length);
    normal[1] = static_cast<float>(dx / length);
    // The seed arithmetic wraps rather than overflowing.
    const auto seed = static_cast<std::uint32_t>(mSeed) * 33u + static_cast<std::uint32_t>(seedOffset);
    // Callers in this file pass mSeed as the offset too, so a seed of 5 becomes 5 * 33 + 5 = 170.
    noise.setSeed(static_cast<int>(seed));
    // A frequency of 50 gives a divisor of 1.
    noise.setSizeDivisor(mFrequency / 25.0f * 0.5f);
    noise.setOctaveCount(7);
}

// Stretches the segment across the sheet, turns it so that the part to fold has negative d, and
// returns how far that part reaches from the line in whole pixels. Both the segment and this
// object are changed, and the caller has to go on with the changed ones.
int SxCreaseData::measureFold(SxSegment& segment, int width, int height)
{
    const SxFloatRect rect(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1));
    segment.extendToRect(rect);
    // Direction and length must be recomputed after the ends move, since the distances below use
    // them.
    segment.update();
    prepareForSegment(segment, mSeed);
    const SxStrokePoint deepest = segment.findDeepestBorderPoint(rect, 1.0f);
    auto signedDistance = [&](double px, double py) {
        return segment.ux * (py - segment.mPt1.y) - segment.uy * (px - segment.mPt1.x);
    };
    if (signedDistance(deepest.x, deepest.y) > 0.0)
    {
        // Swapping the ends reverses the direction and with it the sign of d, which puts the
        // deepest border point on the negative side.
        std::swap(segment.mPt1, segment.mPt2);
        segment.update();
    }
    float depth = 0.0f;
    for (int y = 0; y <= height - 2; ++y)
        for (int x = 0; x <= width - 2; ++x)
        {
            const double t = segment.uy * (y - segment.mPt1.y) + segment.ux * (x - segment.mPt1.x);
            if (signedDistance(x, y) <= 0.0 && t >= 0.0 && t < length)
                depth = std::max(depth, segment.getDistanceToPoint(SxStrokePoint(static_cast<float>(x),
                                                                                 static_cast<float>(y))));
        }
    // Truncated, so a reach of 37.8 returns 37; no matching pixel returns 0.
    return static_cast<int>(depth);
}

void renderCreaseSlice(SxFloatPlane& surface, SxFloatPlane* second, const std::vector<SxSegment>& segments,
                       const std::vector<SxCreaseData>& creases, const SxImageAlphaByte* texture,
                       const SxFloatRect& band)
{
    if (!creasePlaneUsable(surface))
        return;
    // One index addresses both planes, so a second plane of another size would be written at the
    // wrong place.
    if (second != nullptr && (!creasePlaneUsable(*second) || second->width != surface.width
                              || second->height != surface.height))
        return;
    const int largest = std::max(surface.width, surface.height);
    const size_t count = std::min(segments.size(), creases.size());
    for (size_t i = 0; i < count; ++i)
    {
        // Copies are needed because update and prepareForSegment change them while other slices
        // may be reading the same lists.
        SxSegment seg = segments[i];
        SxCreaseData c = creases[i];
        if (c.mCreaseType != 0 && c.mCreaseType != 1 && c.mCreaseType != 2 && c.mCreaseType != 9)
            continue;
        seg.update();
        // The seed depends on the crease alone, not on the band, so the noise continues unbroken
        // from one slice to the next.
        c.prepareForSegment(seg, c.mSeed);
        if (c.mCreaseType == 2 || c.mCreaseType == 9)
        {
            drawStepOrGroove(seg, c, surface, second, band);
            continue;
        }
        double depth, width;
        if (c.mCreaseType == 0)
        {
            // Type 0 is the fine crease: mDepth 1 and mWidth 0.5 give depth 0.1125 and width
            // 0.21125.
            depth = 0.1 * c.mDepth + 0.0125;
            width = 0.2 * c.mWidth + 0.1 + 0.1 * depth;
        }
        else
        {
            // Type 1 is broader and gets deeper with its width: the same settings give depth 0.75
            // and width 0.375.
            depth = (0.85 * c.mDepth + 0.15) * (c.mWidth + 1.0) * 0.5;
            width = 0.5 * c.mWidth + 0.125;
        }
        // On a plane whose larger side is 1024, those widths give a radius of 108 for type 0 and
        // 192 for type 1.
        const int R = cappedPixels(largest * 0.5 * width, largest);
        const CreaseLineProfile p{static_cast<float>(depth), static_cast<float>(depth), static_cast<float>(7.0 * depth), R};
        // These lines leave the last column and row untouched, unlike the steps and grooves.
        drawCreaseLine(seg, c, p, surface, second, texture,
                       boxAround(seg, R, band, surface.width - 2, surface.height - 2));
    }
}

void renderPaperCreases(SxFloatPlane& surface, SxFloatPlane* second, const std::vector<SxSegment>& segments,
                        const std::vector<SxCreaseData>& creases, const SxImageAlphaByte* texture)
{
    if (!creasePlaneUsable(surface))
        return;
    // Every write stays in its row, so any split of rows gives the same values.
    sxParallelPixelRows(0, surface.height, surface.width, [&](int firstRow, int endRow) {
        // The band's last row is inclusive, hence endRow - 1; with endRow, neighbouring slices
        // would both add to the row they share.
        renderCreaseSlice(surface, second, segments, creases, texture,
                          SxFloatRect(0.0f, static_cast<float>(firstRow), static_cast<float>(surface.width - 1),
                                      static_cast<float>(endRow - 1)));
    });
}

// The crease is const and is not prepared here, so the caller must have run prepareForSegment on
// it first. The caller's segment is updated in place.
void renderSingleCrease(SxSegment& segment, SxFloatPlane& surface, const SxCreaseData& crease,
                        const SxImageAlphaByte* texture)
{
    if (!creasePlaneUsable(surface))
        return;
    segment.update();
    const int largest = std::max(surface.width, surface.height);
    // Here mWidth is a share of the larger side: 0.1 on a plane of 1024 gives a radius of 102.
    const int R = cappedPixels(static_cast<double>(largest) * crease.mWidth, largest);
    const CreaseLineProfile p{crease.mDepth, crease.mDepth / 7.0f, crease.mDepth, R};
    drawCreaseLine(segment, crease, p, surface, nullptr, texture,
                   boxAround(segment, R, SxFloatRect::ofImage(surface.width, surface.height), surface.width - 1,
                             surface.height - 1));
}

void renderPaperFolds(SxImageRgbaBytes& sheet, SxImageRgbaBytes& flap, SxFloatPlane& surface,
                      const std::vector<SxSegment>& segments, const std::vector<SxCreaseData>& creases,
                      const SxImageAlphaByte* texture, float amount)
{
    const int w = sheet.getWidth(), h = sheet.getHeight();
    if (!creasePlaneUsable(surface) || surface.width != w || surface.height != h || flap.getWidth() != w
        || flap.getHeight() != h)
        return;
    const float s = static_cast<float>(std::max(w, h)) / 1024.0f;
    // Copied before any fold erases pixels, so each flap takes its shape from the sheet as it was
    // on entry.
    const std::unique_ptr<SxImageRgbaBytes> clone(sheet.clone());
    const bool useTexture =
        texture != nullptr && texture->getData() != nullptr && texture->getWidth() > 0 && texture->getHeight() > 0;
    const size_t count = std::min(segments.size(), creases.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (creases[i].mCreaseType != 3)
            continue;
        SxSegment seg = segments[i];
        SxCreaseData c = creases[i];
        const float G = c.mUneven + 0.2f;
        // Must run before seg and c are used below: it extends and orients the segment, and sets
        // c.length and the noise.
        const int D = c.measureFold(seg, w, h);
        const double K = (0.65 * c.mDepth + 0.25) * 7.0;
        const double depth = static_cast<double>(D) * amount;
        // The height of the flap in pixels: a reach of 300 with amount 0.5 gives 150. A negative
        // or non-finite depth gives 0.
        const int fh = std::isfinite(depth) ? static_cast<int>(std::clamp(depth, 0.0, 1.0e6)) : 0;
        const CreaseBox box = boxAround(seg, fh, SxFloatRect::ofImage(w, h), w - 1, h - 1);
        const double x1 = seg.mPt1.x, y1 = seg.mPt1.y;
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x)
            {
                const double t = seg.uy * (y - y1) + seg.ux * (x - x1);
                const double d = seg.ux * (y - y1) - seg.uy * (x - x1);
                const bool along = t >= 0.0 && t < c.length;
                // This side has been folded away, so its pixels are replaced on the sheet; the
                // flap appears on the other side, where d is positive.
                if (d <= 0.0)
                {
                    if (along)
                        sheet.setPixel(SxRgbaPixel(), x, y);
                    continue;
                }
                // No flap is drawn when the fold turns nothing over.
                const double S = fh > 0 ? std::abs(d / fh) : 1.0;
                if (!(S < 1.0) || !along)
                    continue;
                // The pixel's mirror image across the fold, where its paper came from. With a
                // horizontal fold at y = 100 and direction (1, 0), pixel (40, 130) has d = 30 and
                // reads (40, 70).
                const double qx = x1 + seg.ux * t + seg.uy * d, qy = y1 + seg.uy * t - seg.ux * d;
                if (!(qx >= 0.0 && qy >= 0.0 && qx < w && qy < h))
                    continue;
                const std::uint8_t a = clone->samplePixel(static_cast<float>(qx), static_cast<float>(qy), 1).alpha;
                SxRgbaPixel under = flap.getPixel(x, y);
                // Red marks the flap, with the sheet's own alpha as coverage, so holes and torn
                // edges in the paper carry over.
                blendPixelOver(under, SxRgbaPixel::fromArgb(a, 255, 0, 0));
                flap.setPixel(under, x, y);
                double W = std::min(foldShadeProfile(static_cast<float>(S)), 1.0f);
                if (c.mUneven != 0.0f)
                    W *= 1.45 - std::max(1.0 - S, 0.0) * c.mUneven * 0.4
                                    * c.noise.sample(static_cast<float>(0.0075 * t / s),
                                                     static_cast<float>(0.0075 * d / s))
                                    * 1.75;
                if (G != 0.0f && useTexture)
                {
                    const float g = texture->samplePixel(x * static_cast<float>(texture->getWidth()) / w,
                                                         y * static_cast<float>(texture->getHeight()) / h, 1)
                                    / 255.0f;
                    // The texture adds at most 0.1, and the seventh power confines it to the
                    // region next to the fold.
                    W += std::clamp(std::abs(0.5 - g) * G * std::pow(1.0 - S, 7.0), 0.0, 1.0) * 0.1;
                }
                surface.data[x + static_cast<long>(y) * w] += static_cast<float>(W * K);
            }
    }
}

// Shade across a flap, from the fold at s = 0 to the outer edge at s = 1. With v = s - 1 the sum
// equals v^2 * (1 + v) * (1 + v^2), so it is 0 at both ends and peaks near the fold: about 0.99 at
// s = 0.25 and 0.70 at s = 0.5. The clamp matters for s outside 0..1.
float foldShadeProfile(float s)
{
    const float v = s - 1.0f;
    const float v2 = v * v, v3 = v2 * v;
    return std::clamp((v3 + v2 + v2 * v2 + v3 * v2) * 4.5f, 0.0f, 1.0f);
}
