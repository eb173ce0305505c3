#pragma once

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Local contrast masks: each pixel compared with its neighbourhood by dividing
// a slightly blurred copy of the picture by a strongly blurred one (recursive
// Gaussian blurs, so the cost does not depend on the radius). Pixels clearly
// darker than their surroundings go towards black, the others towards white.
// The destination has the source's size and may be the source itself (not
// for the mask made from an RGBA picture).
void computeLocalContrastMask(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float largeRadius,
                              float sharpness, float whiteShare);
// computeLocalContrastMask at its usual settings: the large radius scale,
// sharpness 1 and a white share of 0.25.
void localContrastMaskDefaults(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float scale);
void computeLocalContrastMaskFromRgba(const SxImageRgbaBytes& source, SxImageAlphaByte& destination,
                                      float largeRadius, float sharpness, float whiteShare);
void computeLocalContrastRgba(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float largeRadius,
                              float sharpness, float whiteShare);
