// Layer blend operations between two or three images, single-pixel blends and
// channel mixing. D is the destination (first argument), P the second image,
// Q the third, M an alpha mask, K a colour passed by value. The free functions
// iterate over P's extent unless said otherwise; every image read must be at
// least as large (the loops stop at the smallest image, so a smaller one is
// never read outside). Clip rectangles are inclusive; null means the whole
// extent. Members of the image classes that belong here are declared with
// their class in the "Blend operations" blocks.
#pragma once

#include <cstdint>

#include "foundation/SxGeometry.h"
#include "image/SxRgbaPixel.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

//==== Byte rules ==============================================================

// trunc(255 - (255 - a) * (255 - b) / 255), the division in float.
int screenBytes(int a, int b) noexcept;
// Overlay of a top byte on a base byte: the screen side from base 128 up,
// the multiply side below; clamped to 0..255.
int overlayBytes(int base, int top) noexcept;
// Hard overlay: (top * base) >> 7 below base 128, else
// max(255 - (255 - top) * (255 - base) / 128, 0).
int hardOverlayBytes(int base, int top) noexcept;

//==== Colour modes ==============================================================

// Hue and saturation of P with the lightness of Q, alpha Q.A; D = Q mixed
// toward it by P.A / 255.
void blendColorMode(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q);
// As blendColorMode with alpha P.A; D mixed toward it by Q.A / 255.
void blendColorModeInto(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q);
// Hue of P with lightness and saturation of Q, alpha P.A; D mixed by Q.A / 255.
void blendHueMode(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q);

//==== Screen, overlay and soft light =============================================

void blendScreen(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q);
void blendScreenColor(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, SxRgbaPixel k);
void blendScreenAlpha(SxImageAlphaByte* d, const SxImageAlphaByte* p, const SxImageAlphaByte* q);
// Overlay of P on base Q, alpha trunc(Q.A * factor), composited over D.
void blendOverlayScaled(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, float factor);
void blendOverlayAlpha(SxImageAlphaByte* d, const SxImageAlphaByte* p, const SxImageAlphaByte* q);
// Overlay of top Q on base P with alpha trunc(trunc(Q.A * P.A / 255) * factor),
// over D. A top of another size is read by nearest sampling scaled to P.
void blendOverlayClipped(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, float factor,
                         const SxFloatRect* clip);
void blendOverlayMasked(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q,
                        const SxImageAlphaByte* m, const SxFloatRect* clip);
void blendOverlayColorMasked(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageAlphaByte* m,
                             SxRgbaPixel k, const SxFloatRect* clip);
void blendHardOverlayAlpha(SxImageAlphaByte* d, const SxImageAlphaByte* p, const SxImageAlphaByte* q,
                           const SxFloatRect* clip);

//==== Darken, normal, dodge, burn, multiply ======================================

// min(P, Q) per channel with D's alpha, stored directly.
void blendDarken(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q);
void blendNormal(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q);
void blendDodge(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q);
void blendBurn(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, float factor);
void blendBurnMasked(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageAlphaByte* m, float factor,
                     const SxFloatRect* clip);
void blendLinearBurn(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q);
void blendMultiply(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q,
                   const SxFloatRect* clip);
void blendMultiplyColor(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageAlphaByte* m, SxRgbaPixel k);
void blendMultiplyAlpha(SxImageAlphaByte* d, const SxImageAlphaByte* p, const SxImageAlphaByte* q);
void multiplyByMask(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageAlphaByte* m, float strength);
void multiplyByMaskGated(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageAlphaByte* m,
                         const SxImageAlphaByte* gate, float strength);
void blendVividLight(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q);
void blendVividGrey(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q, float strength);
// Over Q's extent.
void blendReflect(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q);
// Over Q's extent.
void blendSoftDodgeBurn(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, const SxImageRgbaBytes* q);

// P with red, green and blue at 128 or above turned to 255 minus themselves,
// into D; alpha kept.
void solarize(SxImageRgbaBytes* d, const SxImageRgbaBytes* p);

//==== Single pixels ===============================================================

// output = min(255, p * 256 / (256 - a)) per channel, alpha p.A.
void dodgePixel(SxRgbaPixel& output, SxRgbaPixel p, SxRgbaPixel a) noexcept;
// As dodgePixel with a's alpha as the divisor of every channel.
void dodgePixelByAlpha(SxRgbaPixel& output, SxRgbaPixel p, SxRgbaPixel a) noexcept;
// The dodge of a by b (alpha a.A), then o mixed toward it by b.A / 255.
void dodgePixelMix(SxRgbaPixel& o, SxRgbaPixel a, SxRgbaPixel b) noexcept;
// The burn of a by b (SxRgbaPixel::burnFrom) under the name some callers use.
inline void burnPixel(SxRgbaPixel& o, SxRgbaPixel a, SxRgbaPixel b) noexcept
{
    o.burnFrom(a, b);
}
// Vivid light of blend b on base a: per channel (1 - b_c / 255) x burn_c +
// (b_c / 255) x dodge_c, truncated, with the burn and the dodge of a by b each
// scaled by b.A / 255 (burnPixel, dodgePixelMix into transparent black); alpha a.A.
SxRgbaPixel vividLightColour(SxRgbaPixel a, SxRgbaPixel b) noexcept;
// overlay(K, A) with alpha trunc(A.A * K.A / 255) composited over p.
void overlayPixel(SxRgbaPixel& p, SxRgbaPixel k, SxRgbaPixel a) noexcept;
// overlay(K, g) with K's alpha composited over p; g is the low byte of grey.
void overlayPixelByGrey(SxRgbaPixel& p, SxRgbaPixel k, std::uint32_t grey) noexcept;
inline void overlayGreyOverPixel(SxRgbaPixel& p, SxRgbaPixel k, std::uint32_t grey) noexcept
{
    overlayPixelByGrey(p, k, grey);
}
