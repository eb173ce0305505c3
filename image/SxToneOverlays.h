#pragma once

// Tone overlays driven by brightness masks: the pixel operations are
// SxRgbaPixel members (overlayShadowLightness, overlayHighlightLightness,
// overlayGreyInShadows, contrastAwayFromMidGrey) and the image operations
// SxImageRgbaBytes members (applyToneOverlays and its variants).

// The box-blur radii of applyToneOverlays on an image of that size: the wide
// lightness blur and the two shadow blurs, each scaled by
// max(width, height) / 1024.
struct SxToneOverlayRadii
{
    float wide;
    float near;
    float shade;
};
SxToneOverlayRadii toneOverlayRadii(int width, int height) noexcept;
