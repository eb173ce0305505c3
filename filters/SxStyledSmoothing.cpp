/*
 * Runs two ready-made treatments in place: a colour equalisation with fixed settings, and a mask
 * smoothing that can first denoise the mask and replace it by its contrast mask.
 */
#include "filters/SxStyledSmoothing.h"

#include <algorithm>

#include "filters/SxLocalContrastMask.h"
#include "filters/SxSeriesEqualizer.h"
#include "image/SxCImgFilters.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMedianFilter.h"

void equalizeLocalHistogramPreset(SxImageRgbaBytes& image)
{
    applyLocalHistogramEqualization(image, image, 0.5f, 1.0f, 3.0f, 0.0f, 0.45f);
}

void smoothAnisotropicStyled(SxImageAlphaByte& mask, float sigmaBase, float contrast, bool prefilter, int style,
                             int passes)
{
    if (mask.getWidth() <= 0 || mask.getHeight() <= 0)
        return;
    if (prefilter)
    {
        // For a 2048 x 1000 mask s is 2, so the median radius is 2; with a longer side under 1024
        // the radius truncates to 0.
        const float s = static_cast<float>(std::max(mask.getWidth(), mask.getHeight())) / 1024.0f;
        medianFilterAlpha(&mask, &mask, static_cast<int>(s));
        computeLocalContrastMask(mask, mask, s * contrast, 1.0f, 0.2f);
    }
    smoothAnisotropicStyledPasses(mask, sigmaBase, style, passes);
}
