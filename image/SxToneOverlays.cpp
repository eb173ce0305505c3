/*
 * Lightens shadows and darkens highlights by overlaying an image with its own inverted or blurred
 * lightness. The image operations go through onCommonArea, which hands them a target and a source
 * of one size; masks come from maskOf and blurred, and forEachPixel then runs a pixel operation on
 * the worker pool. The masks are finished before the first pixel changes, so an image can be its
 * own source. The overlay pixel operations apply their overlay twice and mix the unchanged pixel
 * back by a share read from the masks. The later variants add levels, desaturation, band masks or
 * sharpening around these steps.
 */
#include "image/SxToneOverlays.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "foundation/SxWorkerPool.h"
#include "image/SxBlendOperations.h"
#include "image/SxBoxBlur.h"
#include "image/SxColourModels.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxLuminanceLevels.h"
#include "image/SxPixelMath.h"

namespace
{
// 1 in the deep shadows, fading to 0 from 0.45 to 0.6 of the shade byte.
double shadowShare(int r) noexcept
{
    const double u = r / 255.0;
    if (u >= 0.6)
        return 0.0;
    // A shade byte of 134 gives u = 0.525 and so a share of about 0.5.
    if (u >= 0.45)
        return 1.0 - (u - 0.45) / 0.15;
    return 1.0;
}

// Overlay of m on v around 128.
std::uint8_t overlay128(int v, int m) noexcept
{
    // An m near 128 leaves v about as it is, a larger one lightens and a smaller one darkens: v =
    // 100 with m = 200 gives 156.25, v = 200 with m = 64 gives 255 - 55 x 191 / 128 = 172.9, both
    // before the conversion to a byte.
    return v >= 128 ? sxTruncByte(255.0 - (double) ((255 - v) * (255 - m)) / 128.0)
                    : sxTruncByte((double) (v * m) / 128.0);
}

// On an HLS pixel (hue, lightness, saturation in red, green, blue): the
// lightness overlaid with m, the saturation scaled by k.
void overlayLightness(SxRgbaPixel& hls, int m, float k) noexcept
{
    // Valid only between toHlsBytes and fromHlsBytes; on a plain colour pixel this would change
    // the green and blue channels.
    hls.green = overlay128(hls.green, m);
    hls.blue = sxTruncByte((double) hls.blue * k);
}

SxRgbaPixel mixed(SxRgbaPixel o, SxRgbaPixel s, double x) noexcept
{
    o.mixWith(s, (float) x);
    return o;
}

// The strength a is the share of the result that is kept: 0 mixes s back in full, 1 or more
// returns o without a mix.
SxRgbaPixel withStrength(SxRgbaPixel o, SxRgbaPixel s, float a) noexcept
{
    return a < 1.0f ? mixed(o, s, 1.0 - a) : o;
}

double smoothStep(double t) noexcept
{
    return t * t * (3.0 - 2.0 * t);
}

// One alpha image of the colour image's size from a per-pixel byte.
std::unique_ptr<SxImageAlphaByte> maskOf(const SxImageRgbaBytes& image, std::uint8_t (*value)(SxRgbaPixel))
{
    // Each worker writes only the rows it was given, so the mask needs no lock.
    auto mask = std::make_unique<SxImageAlphaByte>(image.getWidth(), image.getHeight());
    sxParallelPixelRows(0, image.getHeight(), image.getWidth(), [&](int from, int to) {
        for (int y = from; y < to; ++y)
        {
            const SxRgbaPixel* in = image.getData() + (std::ptrdiff_t) y * image.getWidth();
            std::uint8_t* out = mask->getRowPointer(y);
            for (int x = 0; x < image.getWidth(); ++x)
                out[x] = value(in[x]);
        }
    });
    return mask;
}

std::unique_ptr<SxImageAlphaByte> blurred(const SxImageAlphaByte& mask, float radius,
                                          void (*blur)(const SxImageAlphaByte*, SxImageAlphaByte*, float))
{
    // The blur goes into a new image because callers still read the unblurred mask afterwards.
    auto out = std::make_unique<SxImageAlphaByte>(mask.getWidth(), mask.getHeight());
    blur(&mask, out.get(), radius);
    return out;
}

// Each pixel of image replaced by f(pixel, x, y).
void forEachPixel(SxImageRgbaBytes& image, const std::function<SxRgbaPixel(SxRgbaPixel, int, int)>& f)
{
    // f is called from several workers at once, so it may only read what it shares with other
    // calls.
    sxParallelPixelRows(0, image.getHeight(), image.getWidth(), [&](int from, int to) {
        for (int y = from; y < to; ++y)
        {
            SxRgbaPixel* row = image.getData() + (std::ptrdiff_t) y * image.getWidth();
            for (int x = 0; x < image.getWidth(); ++x)
                row[x] = f(row[x], x, y);
        }
    });
}

// The masks of the highlight overlay: the lightness and its wide blur.
struct HighlightMasks
{
    // The order of declaration matters: lum is initialised first, and the initialiser of wide
    // blurs it.
    std::unique_ptr<SxImageAlphaByte> lum, wide;

    explicit HighlightMasks(const SxImageRgbaBytes& src)
        : lum(maskOf(src, [](SxRgbaPixel p) { return (std::uint8_t) pixelHlsLightness(p); })),
          wide(blurred(*lum, toneOverlayRadii(src.getWidth(), src.getHeight()).wide, blurAlphaContinuous))
    {
    }
};

// Runs op(target, source) on images of one size: when this image and the
// source differ in size, on copies of the area they share, whose result goes
// back into that area of this image.
void onCommonArea(SxImageRgbaBytes& image, const SxImageRgbaBytes* src,
                  const std::function<void(SxImageRgbaBytes&, const SxImageRgbaBytes&)>& op)
{
    if (src == nullptr)
        return;
    if (src->getWidth() == image.getWidth() && src->getHeight() == image.getHeight())
    {
        op(image, *src);
        return;
    }
    // An image of 100 x 80 and a source of 60 x 90 share 60 x 80 pixels; the rest of the image
    // keeps its content.
    const int width = std::min(image.getWidth(), src->getWidth());
    const int height = std::min(image.getHeight(), src->getHeight());
    if (width <= 0 || height <= 0)
        return;
    // The rectangle's right and bottom are the last column and row inside it, hence the - 1.
    const SxFloatRect area(0.0f, 0.0f, (float) (width - 1), (float) (height - 1));
    // part starts without the image's pixels, so op must fill its target from the source before it
    // reads it.
    SxImageRgbaBytes part(width, height), source(width, height);
    source.copyRectFrom(src, area, SxStrokePoint(0.0f, 0.0f));
    op(part, source);
    image.copyRectFrom(&part, area, SxStrokePoint(0.0f, 0.0f));
}
} // namespace

SxToneOverlayRadii toneOverlayRadii(int width, int height) noexcept
{
    // A longer side of 2048 gives e = 2 and the radii 284, 24 and 4, so the effect keeps its
    // proportion to the picture.
    const float e = (float) std::max(width, height) / 1024.0f;
    return {142.0f * e, 12.0f * e, 2.0f * e};
}

// q is the overlay value and r the shade byte that sets the share d. With d = 1 both overlays run
// in full and half of s is mixed back; with d = 0 the last mix returns s.
SxRgbaPixel SxRgbaPixel::overlayShadowLightness(SxRgbaPixel s, std::uint8_t q, std::uint8_t r, float a, float k)
{
    const double d = shadowShare(r);
    SxRgbaPixel o = s;
    o.toHlsBytes();
    overlayLightness(o, q, k);
    // At d = 1 the mix would change nothing, so the pixel stays in HLS bytes for the second
    // overlay and skips a lossy round trip.
    if (d < 1.0)
    {
        o.fromHlsBytes();
        o = mixed(o, s, 1.0 - d);
        o.toHlsBytes();
    }
    overlayLightness(o, q, k);
    o.fromHlsBytes();
    o = mixed(o, s, 1.0 - d / 2.0);
    return withStrength(o, s, a);
}

SxRgbaPixel SxRgbaPixel::overlayHighlightLightness(SxRgbaPixel s, std::uint8_t p, std::uint8_t q, float a, float k)
{
    const double b = q / 255.0;
    // The share grows with the pixel's own brightness and with the wide blur above one half: a
    // channel sum of 612 (0.8) and q = 204 (0.8) give 0.8 x 0.6 = 0.48. It is taken once from s,
    // so the first pass does not alter the share of the second.
    const double w = (s.red + s.green + s.blue) / 765.0 * (b < 0.5 ? 0.0 : (b - 0.5) * 2.0);
    SxRgbaPixel o = s;
    for (int pass = 0; pass < 2; ++pass)
    {
        o.toHlsBytes();
        // The inverted lightness darkens bright pixels: p = 220 overlays with 35.
        overlayLightness(o, 255 - p, k);
        o.fromHlsBytes();
        o = mixed(o, s, 1.0 - w);
    }
    return withStrength(o, s, a);
}

SxRgbaPixel SxRgbaPixel::overlayGreyInShadows(SxRgbaPixel s, std::uint8_t g, std::uint8_t r, float a)
{
    const double c = shadowShare(r);
    SxRgbaPixel o = s;
    if (c > 0.0)
    {
        // The first overlay is worth doing only when some of it survives the mix; the second
        // starts from its result, and at c = 0 the final mix returns s.
        overlayGreyOverPixel(o, s, g);
        o = mixed(o, s, 1.0 - c);
    }
    overlayGreyOverPixel(o, o, g);
    o = mixed(o, s, 1.0 - c / 2.0);
    return withStrength(o, s, a);
}

SxRgbaPixel SxRgbaPixel::contrastAwayFromMidGrey(SxRgbaPixel s, std::uint8_t q, float a)
{
    const double b = q / 255.0;
    // The tent 0, 1, 0 over q is smoothed and used as the share of s, so the contrast acts fully
    // at q = 0 and 255 and fades out toward the middle; q = 64 gives about 0.5.
    const double w = smoothStep(b <= 0.5 ? 2.0 * b : 2.0 - 2.0 * b);
    SxRgbaPixel o = s;
    o.adjustBrightnessContrast(-0.05f, 0.55f);
    o = mixed(o, s, w);
    return withStrength(o, s, a);
}

void SxImageRgbaBytes::applyToneOverlays(const SxImageRgbaBytes* src, float shadowStrength, float highlightStrength,
                                         float saturation)
{
    onCommonArea(*this, src, [&](SxImageRgbaBytes& image, const SxImageRgbaBytes& source) {
        image.copyPixelsFrom(&source);
        const HighlightMasks highlight(source);
        const SxToneOverlayRadii radii = toneOverlayRadii(source.getWidth(), source.getHeight());
        // Inverting works in place, so it is done on a copy: the highlight step below still needs
        // lum as it is.
        SxImageAlphaByte inverse(highlight.lum.get());
        inverse.invert();
        const auto near = blurred(inverse, radii.near, blurAlphaContinuous);
        // Blurring the blurred inverse and inverting it again gives a smooth lightness, low in
        // dark regions, which is what shadowShare expects.
        auto shade = blurred(*near, radii.shade, blurAlphaContinuous);
        shade->invert();
        forEachPixel(image, [&](SxRgbaPixel s, int x, int y) {
            // Highlights come first and the shadow step works on their result, while the masks
            // still describe the source.
            s = SxRgbaPixel::overlayHighlightLightness(s, highlight.lum->getValue(x, y), highlight.wide->getValue(x, y),
                                          highlightStrength, saturation);
            return SxRgbaPixel::overlayShadowLightness(s, near->getValue(x, y), shade->getValue(x, y), shadowStrength,
                                          saturation);
        });
    });
}

void SxImageRgbaBytes::applyHighlightOverlay(const SxImageRgbaBytes* src, float saturation)
{
    onCommonArea(*this, src, [&](SxImageRgbaBytes& image, const SxImageRgbaBytes& source) {
        image.copyPixelsFrom(&source);
        const HighlightMasks highlight(source);
        forEachPixel(image, [&](SxRgbaPixel s, int x, int y) {
            return SxRgbaPixel::overlayHighlightLightness(s, highlight.lum->getValue(x, y), highlight.wide->getValue(x, y), 1.0f,
                                             saturation);
        });
    });
}

void SxImageRgbaBytes::applyShadowGreyOverlay(const SxImageRgbaBytes* src, float strength)
{
    onCommonArea(*this, src, [&](SxImageRgbaBytes& image, const SxImageRgbaBytes& source) {
        image.copyPixelsFrom(&source);
        const auto inverse =
            maskOf(source, [](SxRgbaPixel p) { return (std::uint8_t) (255 - pixelHlsLightness(p)); });
        const float e = (float) std::max(source.getWidth(), source.getHeight()) / 1024.0f;
        // Only the shade is blurred; the grey overlaid on a pixel is its own inverted lightness,
        // unblurred.
        auto shade = blurred(*inverse, 17.0f * e, blurAlphaFractional);
        shade->invert();
        forEachPixel(image, [&](SxRgbaPixel s, int x, int y) {
            return SxRgbaPixel::overlayGreyInShadows(s, inverse->getValue(x, y), shade->getValue(x, y), strength);
        });
    });
}

void SxImageRgbaBytes::applyToneOverlaysLevelled(const SxImageRgbaBytes* src, float shadowStrength,
                                                 float highlightStrength, float saturation)
{
    if (src == nullptr)
        return;
    // The levels go onto a copy, so src stays unchanged even when it is this image. The null test
    // has to come before it because src is dereferenced here.
    SxImageRgbaBytes levelled(*src);
    levelled.applyLevels(0, 255, 0.4f, 1.0f, nullptr);
    applyToneOverlays(&levelled, shadowStrength, highlightStrength, saturation);
}

void SxImageRgbaBytes::applyToneOverlaysWithBands(const SxImageRgbaBytes* src, float shadowStrength,
                                                  float highlightStrength, float saturation)
{
    onCommonArea(*this, src, [&](SxImageRgbaBytes& image, const SxImageRgbaBytes& source) {
        image.applyToneOverlaysLevelled(&source, shadowStrength, highlightStrength, saturation);
        // Both band masks are measured on this snapshot, so the first blend cannot change which
        // pixels the second one picks.
        const SxImageRgbaBytes reference(image);
        SxImageAlphaByte mask(image.getWidth(), image.getHeight());
        reference.makeLuminanceBandMask(&mask, 125, 175, 55);
        image.blendDodgeBurnGreyMasked(&image, &reference, &mask, 0.45f);
        reference.makeLuminanceBandMask(&mask, 0, 75, 25);
        image.blendMultiplySquaredMasked(&image, &reference, &mask, 1.0f, nullptr);
    });
}

void SxImageRgbaBytes::applyToneOverlaysSharpened(const SxImageRgbaBytes* src, float shadowStrength,
                                                  float highlightStrength, float sharpenAmount, float colourKept)
{
    onCommonArea(*this, src, [&](SxImageRgbaBytes& image, const SxImageRgbaBytes& source) {
        image.desaturateFrom(&source, 0.33f, 0.34f, 0.33f, 1.0f - colourKept, nullptr);
        // levelled serves twice, as the source of the overlays and later for the mask, so it must
        // not be changed in between.
        SxImageRgbaBytes levelled(image);
        levelled.applyLevels(0, 255, 0.4f, 1.0f, nullptr);
        image.applyToneOverlays(&levelled, shadowStrength, highlightStrength, 1.25f);
        SxImageRgbaBytes sharp(image);
        const float e = (float) std::max(image.getWidth(), image.getHeight()) / 1024.0f;
        sharp.unsharpMaskBox(&image, 50.0 * e, sharpenAmount);
        SxImageAlphaByte mask(image.getWidth(), image.getHeight());
        levelled.makeLuminanceBandMask(&mask, 25, 255, 25);
        // The sharpened copy enters only through the mask; elsewhere the toned image stays.
        image.blendThroughMask(&sharp, &mask, nullptr);
    });
}
