#pragma once

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Masks of a picture's edges and lines: Sobel edge magnitudes, an amplified
// and blurred edge glow worked out at a reduced size, a stylisation chain for
// masks (median, edges, contrast curve, blur), thresholds against the local
// mean (dark lines on white, a pencil look) and the difference of two blurs.
//
// Sobel and glow masks are white (255) on strong edges; the local-mean
// thresholds are white on the background and 0 on a line. Every operation
// writes the area common to source and destination and leaves the rest of the
// destination as it was; the source may be the destination. Null or empty
// images change nothing.

// min(|gx| + |gy|, 255) of the 3 x 3 Sobel kernels on every value inside the
// common area's border; its first and last rows and columns become 0.
void sobelEdgesAlpha(const SxImageAlphaByte* source, SxImageAlphaByte* destination);
// The same on red, green and blue separately; the destination's alpha is kept.
void sobelEdgesRgba(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination);

// The Sobel edges of the source reduced to fit a size x size square, each
// non-zero value times gain x 5 (clamped), blurred in proportion to the
// reduction and drawn back over the destination, bilinear. The cost follows
// size, not the picture. A size below 1 works at one pixel.
void edgeGlowAtReducedSize(const SxImageAlphaByte* source, SxImageAlphaByte* destination, float gain,
                           float size);

// The mask chain: the work mask's median (radius (softness x 9 + 3) x scale)
// into the destination, its Sobel edges (of the inverted median unless
// keepTone), times gain x 5, through a contrast curve of
// min(gain x 0.1 + 0.85, 1) and blurred by scale x 1.75. With darkLevel above
// 0 the areas of the work mask darker than darkLevel x 27, blurred by the same
// amount, are screened over the result. The work mask is overwritten with the
// median (inverted unless keepTone): pass a copy to keep it.
void stylizeAlphaMask(SxImageAlphaByte* work, SxImageAlphaByte* destination, float gain, float softness,
                      float darkLevel, bool keepTone, float scale);
// stylizeAlphaMask of the mask reduced to fit a trunc(size) square (softness
// 1 - strength x 0.85, tone kept, no dark areas), drawn back to the mask's
// size. A size below 1 leaves the mask as it is.
void stylizeAlphaMaskAtSize(SxImageAlphaByte* mask, float gain, float strength, float size);

// White, or 0 where a pixel's luma is darker than its neighbourhood's (the
// source blurred by radius) by more than (1 - sensitivity) x 12.75, the
// sensitivity held to 0..1. The luma of a colour pixel is
// green x 0.718 + red x 0.218 + blue x 0.064; red, green and blue of the
// destination take the result, its alpha the source's.
// (The mask form is SxImageAlphaByte::thresholdAgainstLocalMean.)
void thresholdRgbaAgainstLocalMean(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination,
                                   float radius, float sensitivity);

// max(0, M - L) of two gaussian blurs of the source, M of radius
// clamp(trunc(radius), 1, 20) and L of clamp(trunc(radius + 2), 1, 20),
// stretched so that the strongest response is 255 (a flat source gives 0).
// From radius 20 on (and below 0) both blurs are alike and the mask is 0.
void differenceOfBlursMask(const SxImageAlphaByte* source, SxImageAlphaByte* destination, float radius);
