#pragma once

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The local histogram equalisation with its preset settings (strength 0.5,
// amount 1, term scale 3, no smoothing, mix 0.45), in place.
void equalizeLocalHistogramPreset(SxImageRgbaBytes& image);

// Smoothing of a mask along its structure. With prefilter the mask is first
// median-filtered (radius trunc(s), s = max(width, height) / 1024) and turned
// into its local contrast mask (radius s x contrast); then passes of
// anisotropic smoothing whose spread of directions follows style (1, 2 or
// any other value).
void smoothAnisotropicStyled(SxImageAlphaByte& mask, float sigmaBase, float contrast, bool prefilter, int style,
                             int passes);
