// The drag preview of a placed mask (the canvas edge, the signature): a
// placement that has lost its width or height (a stored placement without
// its scale reads as 0 x 0) draws nothing instead of reading outside the mask.
#include <gtest/gtest.h>

#include "foundation/SxPlacement.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/DocumentOverlay.h"

TEST(PlacementDragPreview, DrawsTheMaskAtItsStrengthAndNothingForAPlacementWithoutWidthOrHeight)
{
    SxImageAlphaByte mask(8, 8);
    mask.fill(255);
    struct Case
    {
        SxStrokePoint scale;
        int centreAlpha;
    };
    const Case cases[] = {{{20.0f, 10.0f}, 100}, {{0.0f, 10.0f}, 0}, {{20.0f, 0.0f}, 0}, {{0.0f, 0.0f}, 0}};
    for (const Case& c : cases)
    {
        SxImageRgbaBytes preview(40, 30);
        // Turned, so that a placement without width still spans pixels.
        const SxPlacement placement({20.0f, 15.0f}, c.scale, 0.5);
        PlacementDragPreview{1.0f, 100}.draw(preview, mask, placement);
        EXPECT_EQ(preview.getPixel(20, 15).alpha, c.centreAlpha) << c.scale.x << " x " << c.scale.y;
        int drawn = 0;
        for (int i = 0; i < preview.getWidth() * preview.getHeight(); ++i)
            drawn += preview.getData()[i].alpha != 0 ? 1 : 0;
        if (c.centreAlpha == 0)
            EXPECT_EQ(drawn, 0) << c.scale.x << " x " << c.scale.y;
        else
            EXPECT_LE(drawn, 21 * 11) << c.scale.x << " x " << c.scale.y;
    }
}
