/*
 * Describes sets of artist brushes and paints each set as one sheet of coloured strokes. A set is
 * a list of ranges stacked from top to bottom, each a grid of equal cells, and frames are numbered
 * through all ranges in order. makeArtistBrushSheet draws each stroke lying on its side, turns it
 * into its cell, and has colourFrame paint it and pull its mean onto a palette colour. The Lab
 * functions serve the palette, and averageFrameColour measures the mean.
 */
#include "resources/generator/ArtistBrushSets.h"

#include "resources/generator/BrushSheetMaker.h"
#include "resources/generator/GenRandom.h"

#include <algorithm>
#include <cmath>

namespace velumbra::resgen
{

namespace
{

constexpr float pi = 3.14159265358979f;

// Thick, loaded strokes: hair ridges, a heap where the brush lands, ridged edges.
BrushStrokeShape impastoStroke()
{
    BrushStrokeShape s;
    s.length = 0.88f; s.width = 0.64f; s.bristles = 44; s.bristleSpread = 1.2f; s.roundness = 0.55f;
    s.dryStart = 0.7f; s.dryness = 0.6f; s.bodySkips = 0.05f; s.startDeposit = 0.55f; s.edgeRidge = 0.45f;
    s.hairRelief = 0.65f; s.clumping = 0.5f; s.bend = 0.12f;
    return s;
}

// Round-ended filbert strokes, smoother paint.
BrushStrokeShape filbertStroke()
{
    BrushStrokeShape s;
    s.length = 0.88f; s.width = 0.62f; s.bristles = 60; s.bristleSpread = 1.45f; s.roundness = 0.9f;
    s.touchDown = 0.18f; s.liftOff = 0.3f; s.endWidth = 0.6f; s.dryStart = 0.76f; s.dryness = 0.4f;
    s.startDeposit = 0.45f; s.edgeRidge = 0.35f; s.hairRelief = 0.45f; s.clumping = 0.3f; s.bend = 0.15f;
    return s;
}

// Square flat strokes that break into dry streaks.
BrushStrokeShape flatStroke()
{
    BrushStrokeShape s;
    s.length = 0.88f; s.width = 0.64f; s.bristles = 50; s.bristleSpread = 1.4f; s.roundness = 0.3f;
    s.dryStart = 0.68f; s.dryness = 0.75f; s.startDeposit = 0.4f; s.edgeRidge = 0.35f; s.hairRelief = 0.55f;
    s.clumping = 0.4f; s.bend = 0.1f;
    return s;
}

// Small strokes: 50 cells of 64 x 128 in ten columns make a block of 640 x 640 pixels.
ArtistBrushRange detailRange(BrushStrokeShape shape, float hueOffset)
{
    ArtistBrushRange r;
    r.count = 50;
    r.strokeLength = 128;
    r.strokeBreadth = 64;
    r.columns = 10;
    r.shape = shape;
    // Half the hairs suit half the breadth of a large stroke: 44 become 22. The floor of 14 keeps
    // a sparse shape from falling apart into a few lines.
    r.shape.bristles = std::max(14, shape.bristles / 2);
    r.hueOffset = hueOffset;
    return r;
}

// Large strokes: about 256 pixels long, the size of a large dab on a 12 MP painting.
ArtistBrushRange largeRange(BrushStrokeShape shape, float hueOffset)
{
    ArtistBrushRange r;
    r.count = 50;
    r.strokeLength = 304;
    r.strokeBreadth = 128;
    r.columns = 10;
    r.shape = shape;
    // Replaces the length of the given shape, so all large strokes start from 0.9 before they are
    // varied.
    r.shape.length = 0.9f;
    r.hueOffset = hueOffset;
    return r;
}

// Set names must differ, since findArtistBrushSet returns the first match. With mixed at 0,
// colourFrame leaves the second colour out.
ArtistBrushSet makeSet(const char* name, std::vector<ArtistBrushRange> ranges, float mixed = 0.0f)
{
    ArtistBrushSet s;
    s.sheetName = name;
    s.atlasName = std::string(name) + "_atlas";
    s.ranges = std::move(ranges);
    s.mixedColour = mixed;
    return s;
}

std::vector<ArtistBrushSet> buildSets()
{
    std::vector<ArtistBrushSet> sets;
    sets.push_back(makeSet("Corvins_Large", { largeRange(impastoStroke(), 0.0f) }));
    sets.push_back(makeSet("Corvins_Combined", { detailRange(filbertStroke(), 0.0f), largeRange(filbertStroke(), 15.0f) }));
    sets.push_back(makeSet("Corvins_Combined_2", { detailRange(flatStroke(), 10.0f), largeRange(flatStroke(), 25.0f) }));
    sets.push_back(makeSet("Corvins_Detail", { detailRange(impastoStroke(), 0.0f) }));
    // The set the Artist Brushes passes paint with: frames 0-49 detail, 50-99 large.
    sets.push_back(makeSet("Corvin_All", { detailRange(impastoStroke(), 0.0f), largeRange(impastoStroke(), 15.0f) }));
    // Mixed colours on the brush: 56 medium strokes, four tiers round the hues.
    ArtistBrushRange mixed;
    mixed.count = 56;
    mixed.strokeLength = 192;
    mixed.strokeBreadth = 96;
    mixed.columns = 8;
    mixed.shape = filbertStroke();
    // Six neutrals and four tiers of twelve hues take 54 of the 56 colours, which leaves two muted
    // tones.
    mixed.vividTiers = 4;
    mixed.hueOffset = 5.0f;
    sets.push_back(makeSet("MColor", { mixed }, 0.4f));
    return sets;
}

// sRGB companding.
float toLinear(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }
// The inverse of toLinear, with a straight piece near black where the power curve would be too
// steep.
float toGamma(float v) { return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f; }

// The XYZ values of D65, the white point of sRGB. Dividing by them makes white come out with a and
// b close to 0.
constexpr float whiteX = 0.95047f, whiteY = 1.0f, whiteZ = 1.08883f;

// The cube root of CIE Lab, replaced near zero by a straight line because the root's slope grows
// without bound there.
float labF(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; }
// Undoes labF. The test is on the cube, since that is the value labF compared with the same
// threshold.
float labFInverse(float t) { return t * t * t > 0.008856f ? t * t * t : (t - 16.0f / 116.0f) / 7.787f; }

// Finds the most colourful sRGB colour of the given lightness and hue, up to chroma. It steps down
// by 1, so 80 tries 80, 79, 78 and so on, and neither lightness nor hue is changed to make a
// colour fit. If nothing fits, the result is the grey of that lightness.
juce::Colour labChroma(float L, float chroma, float hueDegrees)
{
    const float h = hueDegrees * pi / 180.0f;
    // Chroma shrinks until the colour lies inside sRGB.
    for (float c = chroma; c > 0.0f; c -= 1.0f)
    {
        bool inside = false;
        const auto colour = labToColour(L, c * std::cos(h), c * std::sin(h), inside);
        if (inside)
            return colour;
    }
    bool inside = false;
    return labToColour(L, 0.0f, 0.0f, inside);
}

// Paints the colour of one frame: a slightly varying base colour, a second
// colour streaked along the hairs when the set mixes colours, the bristle
// texture, and the relief lit from the upper left. The frame's alpha-weighted
// mean is then brought onto the target, so the frame is picked for it.
void colourFrame(GenRaster& sheet, const juce::Rectangle<int>& cell, const GenPlane& tone, juce::Colour target,
                 juce::Colour second, float mixed, std::uint64_t seed)
{
    const int w = cell.getWidth(), h = cell.getHeight();
    const float tr = target.getFloatRed(), tg = target.getFloatGreen(), tb = target.getFloatBlue();
    // Coordinates are held inside the cell, so a pixel at the edge repeats itself and the
    // neighbouring frame is not read.
    auto alphaAt = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return sheet.a.at(cell.getX() + x, cell.getY() + y);
    };
    // Filled for the whole cell before any colour is painted, because the lighting below reads the
    // neighbours of each pixel. Full alpha gives a height from 0.7 at tone 0 to 1 at tone 1, so
    // the hairs stand out as ridges.
    GenPlane height(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            height.at(x, y) = alphaAt(x, y) * (0.7f + 0.3f * tone.at(x, y));
    auto heightAt = [&](int x, int y) { return height.at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)); };

    // Scales of the variation follow the stroke, which runs down the cell.
    const float scale = static_cast<float>(w) / 64.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int sx = cell.getX() + x, sy = cell.getY() + y;
            const float a = sheet.a.at(sx, sy);
            if (a <= 0.0f)
                continue;
            // Measured as if the cell were 64 pixels wide: in a cell 128 wide the scale is 2, and
            // the drift and streaks grow twice as large with the stroke.
            const float fx = static_cast<float>(x) / scale, fy = static_cast<float>(y) / scale;
            float r = tr, g = tg, b = tb;
            // Colour drifts a little along the stroke, each channel on its own.
            r += 0.07f * (valueNoise2(seed + 1, fx / 14.0f, fy / 30.0f) - 0.5f);
            g += 0.07f * (valueNoise2(seed + 2, fx / 14.0f, fy / 30.0f) - 0.5f);
            b += 0.07f * (valueNoise2(seed + 3, fx / 14.0f, fy / 30.0f) - 0.5f);
            if (mixed > 0.0f)
            {
                // Streaks of the second colour run with the hairs.
                const float streak = valueNoise2(seed + 4, fx / 3.0f, fy / 45.0f);
                // Below a streak of 0.5 no second colour is mixed in; from 0.75 on its share is
                // mixed itself, 0.4 for MColor.
                const float m = mixed * smoothstep(0.5f, 0.75f, streak);
                r = lerp(r, second.getFloatRed(), m);
                g = lerp(g, second.getFloatGreen(), m);
                b = lerp(b, second.getFloatBlue(), m);
            }
            // Bristle texture: hairs carry a little more or less paint.
            const float texture = 0.9f + 0.22f * (tone.at(x, y) - 0.6f);
            r *= texture;
            g *= texture;
            b *= texture;
            // Light from the upper left: slopes facing it brighten, the others darken.
            const float slope = (heightAt(x - 1, y - 1) + heightAt(x - 1, y) + heightAt(x, y - 1))
                                - (heightAt(x + 1, y + 1) + heightAt(x + 1, y) + heightAt(x, y + 1));
            // The slope is negative where the paint rises towards the lower right, which is the
            // side facing the light. A slope of -0.2 gives k = 1.28 and one of 0.2 gives 0.72; the
            // clamp keeps steep edges from going black or white.
            const float k = std::clamp(1.0f - 1.4f * slope, 0.55f, 1.5f);
            // Brightening moves towards white instead of multiplying, so a light colour keeps its
            // hue longer: 0.5 with k = 1.5 becomes 0.5 + 0.5 x 0.5 x 0.8 = 0.7.
            auto light = [k](float v) { return k >= 1.0f ? v + (1.0f - v) * (k - 1.0f) * 0.8f : v * k; };
            sheet.r.at(sx, sy) = clamp01(light(r));
            sheet.g.at(sx, sy) = clamp01(light(g));
            sheet.b.at(sx, sy) = clamp01(light(b));
        }

    // Bring the mean onto the target; clipping at black and white needs a few rounds.
    const juce::Rectangle<int> whole = cell;
    // Each round shifts all painted pixels by the remaining error. Pixels clamped at 0 or 1 take
    // less than the full shift, so the mean falls short and the next round makes up part of the
    // rest. Six rounds bound the work when the target cannot be reached.
    for (int round = 0; round < 6; ++round)
    {
        const auto mean = averageFrameColour(sheet, whole);
        const float dr = tr - mean.getFloatRed(), dg = tg - mean.getFloatGreen(), db = tb - mean.getFloatBlue();
        // Both colours hold 8-bit channels, so a total error below one step means that their bytes
        // agree.
        if (std::fabs(dr) + std::fabs(dg) + std::fabs(db) < 1.0f / 255.0f)
            break;
        for (int y = cell.getY(); y < cell.getBottom(); ++y)
            for (int x = cell.getX(); x < cell.getRight(); ++x)
                if (sheet.a.at(x, y) > 0.0f)
                {
                    sheet.r.at(x, y) = clamp01(sheet.r.at(x, y) + dr);
                    sheet.g.at(x, y) = clamp01(sheet.g.at(x, y) + dg);
                    sheet.b.at(x, y) = clamp01(sheet.b.at(x, y) + db);
                }
    }
}

} // namespace

int ArtistBrushSet::frameCount() const
{
    int n = 0;
    for (const auto& r : ranges)
        n += r.count;
    return n;
}

// The ranges share the sheet's width, so the widest sets it: Corvin_All has 640 and 1280 and is
// 1280 wide. Narrower ranges leave the right side empty.
int ArtistBrushSet::sheetWidth() const
{
    int w = 0;
    for (const auto& r : ranges)
        w = std::max(w, r.columns * r.strokeBreadth);
    return w;
}

int ArtistBrushSet::sheetHeight() const
{
    int h = 0;
    // Rows are rounded up so that a part-filled last row gets its full height: 56 frames in 8
    // columns give 63 / 8 = 7 rows. Corvin_All comes to 5 x 128 + 5 x 304 = 2160 pixels.
    for (const auto& r : ranges)
        h += (r.count + r.columns - 1) / r.columns * r.strokeLength;
    return h;
}

// The sets are built on the first call and live as long as the program, so references and pointers
// into them stay valid.
const std::vector<ArtistBrushSet>& artistBrushSets()
{
    static const std::vector<ArtistBrushSet> sets = buildSets();
    return sets;
}

// Compares the sheet name exactly, not the atlas name, and returns null for an unknown one. The
// caller does not own the result.
const ArtistBrushSet* findArtistBrushSet(const std::string& sheetName)
{
    for (const auto& s : artistBrushSets())
        if (s.sheetName == sheetName)
            return &s;
    return nullptr;
}

// The number of the first frame of a range: range 1 of Corvin_All starts at 50. A range past the
// last gives the total frame count.
int artistRangeStart(const ArtistBrushSet& set, int range)
{
    int first = 0;
    for (int r = 0; r < range && r < static_cast<int>(set.ranges.size()); ++r)
        first += set.ranges[static_cast<size_t>(r)].count;
    return first;
}

// Walks the ranges, taking their frames off the number and adding their heights to top. Frame 63
// of Corvin_All is number 13 of the second range, whose top is 640: column 3 and row 1 put it at x
// = 384, y = 640 + 304 = 944. A number past the last frame gives an empty rectangle.
juce::Rectangle<int> artistBrushCell(const ArtistBrushSet& set, int frame)
{
    int top = 0;
    for (const auto& r : set.ranges)
    {
        if (frame < r.count)
            return { frame % r.columns * r.strokeBreadth, top + frame / r.columns * r.strokeLength, r.strokeBreadth,
                     r.strokeLength };
        frame -= r.count;
        top += (r.count + r.columns - 1) / r.columns * r.strokeLength;
    }
    return {};
}

// Goes from sRGB through linear light and XYZ to Lab, the reverse of labToColour. Alpha is
// ignored, and lab must have room for three floats: L from 0 to about 100, then a and b.
void colourToLab(juce::Colour colour, float lab[3])
{
    const float r = toLinear(colour.getFloatRed()), g = toLinear(colour.getFloatGreen()), b = toLinear(colour.getFloatBlue());
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / whiteX;
    const float y = (0.2126f * r + 0.7152f * g + 0.0722f * b) / whiteY;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / whiteZ;
    const float fx = labF(x), fy = labF(y), fz = labF(z);
    lab[0] = 116.0f * fy - 16.0f;
    lab[1] = 500.0f * (fx - fy);
    lab[2] = 200.0f * (fy - fz);
}

juce::Colour labToColour(float L, float a, float b, bool& inGamut)
{
    const float fy = (L + 16.0f) / 116.0f, fx = fy + a / 500.0f, fz = fy - b / 200.0f;
    const float x = labFInverse(fx) * whiteX, y = labFInverse(fy) * whiteY, z = labFInverse(fz) * whiteZ;
    const float lin[3] = { 3.2406f * x - 1.5372f * y - 0.4986f * z, -0.9689f * x + 1.8758f * y + 0.0415f * z,
                           0.0557f * x - 0.2040f * y + 1.0570f * z };
    inGamut = true;
    std::uint8_t bytes[3];
    for (int i = 0; i < 3; ++i)
    {
        // The small margin absorbs rounding in the matrices, which would otherwise put pure white
        // or a pure primary outside. The colour returned for a point outside is clamped channel by
        // channel, so its hue may shift; labChroma uses inGamut to avoid that.
        if (lin[i] < -0.001f || lin[i] > 1.001f)
            inGamut = false;
        bytes[i] = static_cast<std::uint8_t>(std::lround(clamp01(toGamma(clamp01(lin[i]))) * 255.0f));
    }
    return juce::Colour(bytes[0], bytes[1], bytes[2]);
}

// Returns count colours, one for each frame of a range in order: neutrals first, then whole tiers
// of hues, then muted tones for what is left. A count below 6 cuts the neutrals short.
std::vector<juce::Colour> artistPalette(int count, float hueOffset, int vividTiers)
{
    std::vector<juce::Colour> out;
    // Neutrals from near black to near white, alternately a touch warm and cool.
    const float neutrals[] = { 7.0f, 24.0f, 42.0f, 60.0f, 78.0f, 95.0f };
    for (int i = 0; i < 6 && static_cast<int>(out.size()) < count; ++i)
        out.push_back(labChroma(neutrals[i], 3.0f, i % 2 == 0 ? 70.0f : 250.0f));
    // Tiers round twelve hues: mid and saturated, dark, light, then vivid.
    struct Tier
    {
        float L, chroma, hueShift;
    };
    const Tier tiers[] = { { 55.0f, 52.0f, 0.0f }, { 30.0f, 34.0f, 15.0f }, { 80.0f, 28.0f, 7.5f }, { 66.0f, 80.0f, 22.5f } };
    // A tier is added only if all twelve hues fit, so no tier covers just part of the circle. For
    // 50 colours three tiers bring the total to 6 + 36 = 42; a fourth would need 54, so eight
    // muted tones follow instead.
    for (int t = 0; t < std::min(vividTiers, 4) && static_cast<int>(out.size()) + 12 <= count; ++t)
        for (int h = 0; h < 12; ++h)
            out.push_back(labChroma(tiers[t].L, tiers[t].chroma, hueOffset + tiers[t].hueShift + 30.0f * static_cast<float>(h)));
    // The rest: muted earth and skin tones spread round the hues.
    const int rest = count - static_cast<int>(out.size());
    // The rest is spread evenly over the circle: for two colours the hues are hueOffset + 40 and
    // hueOffset + 220, with lightness 47 and 68. With nothing left the loop does not run, so the
    // division by rest is not reached.
    for (int i = 0; i < rest; ++i)
        out.push_back(labChroma(i % 2 == 0 ? 47.0f : 68.0f, 17.0f,
                                hueOffset + 40.0f + 360.0f * static_cast<float>(i) / static_cast<float>(rest)));
    return out;
}

juce::Colour averageFrameColour(const GenRaster& sheet, const juce::Rectangle<int>& frame)
{
    // As the sprite sheet reads the 8-bit image: alpha-weighted mean of the bytes.
    double sr = 0, sg = 0, sb = 0, weight = 0;
    auto byte = [](float v) { return static_cast<double>(std::lround(clamp01(v) * 255.0f)); };
    for (int y = frame.getY(); y < frame.getBottom(); ++y)
        for (int x = frame.getX(); x < frame.getRight(); ++x)
        {
            const double a = byte(sheet.a.at(x, y)) / 255.0;
            // Alpha that rounds to byte 0 has no weight here, even if it is slightly above zero in
            // the raster.
            if (a <= 0.0)
                continue;
            sr += byte(sheet.r.at(x, y)) * a;
            sg += byte(sheet.g.at(x, y)) * a;
            sb += byte(sheet.b.at(x, y)) * a;
            weight += a;
        }
    // A frame without visible pixels has no mean, and returning here avoids a division by zero.
    if (weight <= 0.0)
        return juce::Colours::transparentBlack;
    auto toByte = [](double v) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255)); };
    return juce::Colour(toByte(sr / weight), toByte(sg / weight), toByte(sb / weight));
}

// All variation comes from the one generator, so the number and order of its draws matter: adding
// or moving one changes every frame after it. The palette is made per range, and frame counts on
// across ranges while f starts again at 0.
GenRaster makeArtistBrushSheet(const ArtistBrushSet& set, std::uint64_t seed)
{
    GenRaster sheet(set.sheetWidth(), set.sheetHeight());
    sheet.fill(0.0f, 0.0f, 0.0f, 0.0f);
    GenRandom rng(seed);
    int frame = 0;
    for (const auto& range : set.ranges)
    {
        const auto palette = artistPalette(range.count, range.hueOffset, range.vividTiers);
        // Holds one stroke lying on its side, so its width is the stroke's length. It is used
        // again for each frame of the range and must be cleared before each stroke.
        GenRaster across(range.strokeLength, range.strokeBreadth);
        for (int f = 0; f < range.count; ++f, ++frame)
        {
            const auto cell = artistBrushCell(set, frame);
            // Frames of a range differ in width, bow and how dry they run.
            BrushStrokeShape shape = range.shape;
            shape.width = std::clamp(range.shape.width * rng.range(0.8f, 1.15f), 0.3f, 0.8f);
            shape.length = std::clamp(range.shape.length * rng.range(0.97f, 1.03f), 0.6f, 0.92f);
            // The random sign bows about half of the strokes to the other side.
            shape.bend = range.shape.bend * (rng.next() < 0.5f ? -1.0f : 1.0f) * rng.range(0.4f, 1.6f);
            shape.dryness = clamp01(range.shape.dryness * rng.range(0.7f, 1.3f));
            shape.startDeposit = clamp01(range.shape.startDeposit * rng.range(0.7f, 1.3f));
            shape.bristles = std::max(8, static_cast<int>(static_cast<float>(range.shape.bristles) * rng.range(0.8f, 1.2f)));
            across.fill(0.0f, 0.0f, 0.0f, 0.0f);
            // Drawn left to right, then turned a quarter turn clockwise to run
            // down its cell; the cell's outer pixel stays clear.
            paintBrushStroke(across, 1, 1, across.width() - 2, across.height() - 2, shape, rng.fork());
            GenPlane tone(cell.getWidth(), cell.getHeight());
            for (int y = 0; y < cell.getHeight(); ++y)
                for (int x = 0; x < cell.getWidth(); ++x)
                {
                    // The left end of the stroke becomes the top of the cell and its upper edge
                    // the right side: with a breadth of 64, cell pixel (63, 0) reads (0, 0).
                    const int u = y, v = cell.getWidth() - 1 - x;
                    const float a = across.a.at(u, v);
                    // Alpha below 4/255 becomes clear, so a barely visible fringe does not count
                    // as part of the stroke. This must be written before colourFrame runs, which
                    // reads alpha from the sheet.
                    sheet.a.at(cell.getX() + x, cell.getY() + y) = a < 4.0f / 255.0f ? 0.0f : a;
                    // The red channel of the drawn stroke carries its bristle tone; the real
                    // colour is put on by colourFrame.
                    tone.at(x, y) = across.r.at(u, v);
                }
            const auto target = palette[static_cast<size_t>(f)];
            // Steps through the palette so that neighbouring frames get different partners: of 56
            // frames, frame 0 takes colour 5 and frame 1 colour 12. With an even count a frame is
            // not paired with itself, because 6f + 5 is odd.
            const auto second = palette[static_cast<size_t>((f * 7 + 5) % range.count)];
            colourFrame(sheet, cell, tone, target, second, set.mixedColour, rng.fork());
        }
    }
    return sheet;
}

// One rectangle per frame, in frame order, found from the painted sheet within each cell. The
// sheet must have been made from the same set, or the cells will not line up with the strokes.
std::vector<juce::Rectangle<int>> artistBrushFrameRects(const ArtistBrushSet& set, const GenRaster& sheet)
{
    std::vector<juce::Rectangle<int>> frames;
    for (int f = 0; f < set.frameCount(); ++f)
        frames.push_back(brushFrameRectInCell(sheet, artistBrushCell(set, f)));
    return frames;
}

} // namespace velumbra::resgen
