#pragma once

#include <cstdint>
#include <type_traits>

#include "image/SxPixelMath.h"

// One pixel of an SxImageRgbaBytes: four bytes in memory in the order alpha,
// red, green, blue, not premultiplied. Read as a little-endian 32-bit word it
// is alpha | red << 8 | green << 16 | blue << 24; the word 0 is transparent
// black. Brace initialisation follows memory order: {alpha, red, green, blue}.
struct SxRgbaPixel
{
    std::uint8_t alpha = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    static constexpr SxRgbaPixel fromArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept
    {
        return SxRgbaPixel{a, r, g, b};
    }
    static constexpr SxRgbaPixel fromWord(std::uint32_t word) noexcept
    {
        return SxRgbaPixel{std::uint8_t(word), std::uint8_t(word >> 8), std::uint8_t(word >> 16),
                           std::uint8_t(word >> 24)};
    }
    constexpr std::uint32_t toWord() const noexcept
    {
        return std::uint32_t(alpha) | std::uint32_t(red) << 8 | std::uint32_t(green) << 16 |
               std::uint32_t(blue) << 24;
    }

    constexpr bool operator==(const SxRgbaPixel& o) const noexcept
    {
        return alpha == o.alpha && red == o.red && green == o.green && blue == o.blue;
    }
    constexpr bool operator!=(const SxRgbaPixel& o) const noexcept { return !(*this == o); }

    //==== Mixing and compositing ==============================================
    // Moves every byte, alpha included, toward target by amount (0 keeps this
    // pixel, 1 gives the target), truncated and clamped to 0..255.
    void mixWith(SxRgbaPixel target, float amount) noexcept
    {
        const float keep = 1.0f - amount;
        red = sxTruncByte(target.red * amount + red * keep);
        green = sxTruncByte(target.green * amount + green * keep);
        blue = sxTruncByte(target.blue * amount + blue * keep);
        alpha = sxTruncByte(alpha * keep + target.alpha * amount);
    }
    // Non-premultiplied "over" of source onto this pixel, the source's alpha
    // scaled by opacity / 255.
    void blendFrom(SxRgbaPixel source, std::uint8_t opacity) noexcept;
    // Composites colour onto this pixel with the colour's alpha scaled by opacity.
    void blendColor(SxRgbaPixel colour, float opacity) noexcept;

    //==== Colour models (image/SxColourModels.cpp) ============================
    // In place to hue, lightness, saturation on byte scales (held in red,
    // green, blue; alpha kept) and back.
    void toHsl() noexcept;
    void fromHsl() noexcept;
    // The same conversions under the names some callers use.
    void toHlsBytes() noexcept { toHsl(); }
    void fromHlsBytes() noexcept { fromHsl(); }

    //==== Blend operations (image/SxBlendOperations.cpp) ======================
    // The burn of a by b (alpha a's), then this pixel mixed toward it by b's alpha.
    void burnFrom(SxRgbaPixel a, SxRgbaPixel b) noexcept;

    //==== Brightness, contrast and gamma (image/SxBrightnessContrast.cpp) ======
    // Red, green and blue through a brightness table and one pair of contrast
    // curves (also at contrast 0; contrast taken as passed). The tables are
    // kept per thread and rebuilt when the arguments change.
    void adjustBrightnessContrast(float brightness, float contrast);

    //==== Toning (image/SxToning.cpp) ===========================================
    // Hue moved by amount x 100 steps of the 0..255 hue scale (wrapping)
    // through the HLS byte round trip; greys stay, alpha is untouched.
    void shiftHue(float amount) noexcept;
    // Moves toward the pixel's toning colour (black at the dark end, colour in
    // the middle, white at the light end) by amount; alpha is kept.
    void colorizeByLuminance(SxRgbaPixel colour, float amount) noexcept;
    // The same through the shared tables, by the colour's alpha; alpha becomes 255.
    void colorizeWithTables(SxRgbaPixel colour);

    //==== Tone overlays (image/SxToneOverlays.cpp) ==============================
    // Each returns s moved by the operation, then back toward s by 1 - strength
    // a when a is below 1; k scales the saturation of the overlaid colour.
    // The lightness overlaid with the mask byte q where the shade byte r is
    // dark (fully up to 0.45 of the scale, fading out by 0.6).
    static SxRgbaPixel overlayShadowLightness(SxRgbaPixel s, std::uint8_t q, std::uint8_t r, float a, float k);
    // The lightness overlaid with 255 - p in light pixels whose blurred
    // lightness q lies above mid grey, twice.
    static SxRgbaPixel overlayHighlightLightness(SxRgbaPixel s, std::uint8_t p, std::uint8_t q, float a, float k);
    // The grey g overlaid in the shadows the shade byte r marks.
    static SxRgbaPixel overlayGreyInShadows(SxRgbaPixel s, std::uint8_t g, std::uint8_t r, float a);
    // More contrast (brightness -0.05, contrast 0.55) the nearer q is to mid
    // grey (smoothstep weights: all of it at mid grey, none at black or white).
    static SxRgbaPixel contrastAwayFromMidGrey(SxRgbaPixel s, std::uint8_t q, float a);
};

static_assert(sizeof(SxRgbaPixel) == 4, "a pixel is four bytes");
static_assert(std::is_trivially_copyable<SxRgbaPixel>::value, "pixels are copied as bytes");
static_assert(std::is_standard_layout<SxRgbaPixel>::value, "pixels are read as bytes");

// blendPixelOver (foundation/SxGeometry.h) on pixel values.
void blendPixelOver(SxRgbaPixel& destination, SxRgbaPixel source) noexcept;
