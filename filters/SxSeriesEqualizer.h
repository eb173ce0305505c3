#pragma once

class SxImageRgbaBytes;

// Local histogram equalisation: every pixel's brightness replaced by its rank
// among the brightnesses of a square window around it (a sine-series
// expansion of the rank, evaluated with box filters), softened, mixed with the
// window mean by mix, and the colour rebuilt around the new brightness.
// destination and source have the same size and may be the same image; the
// destination's alpha is left as it was. A window too large for the image
// shrinks to fit.
void applyLocalHistogramEqualization(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float strength,
                                     float heAmount, float termScale, float smoothing, float mix);
