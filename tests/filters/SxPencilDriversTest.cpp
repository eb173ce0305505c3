#include <gtest/gtest.h>

#include <memory>

#include "filters/SxPencilDrivers.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Dark discs on a light ramp: edges and tone for the generators.
std::unique_ptr<SxImageRgbaBytes> pencilPicture(int w, int h)
{
    auto image = std::make_unique<SxImageRgbaBytes>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int dx = x % 60 - 30, dy = y % 60 - 30;
            const auto v = static_cast<std::uint8_t>(dx * dx + dy * dy < 300 ? 30 : 150 + x * 100 / w);
            image->setPixel(SxRgbaPixel{255, v, static_cast<std::uint8_t>(v / 2), static_cast<std::uint8_t>(255 - v)},
                            x, y);
        }
    return image;
}

bool sameImage(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() &&
           std::equal(a.getData(), a.getData() + a.getWidth() * a.getHeight(), b.getData());
}
} // namespace

// Tone strokes are found on a copy fitted into 1500 x 1500 plus one pixel each
// way and carried back per axis; only the strokes added are rescaled and
// recoloured.
TEST(SxPencilDrivers, ToneStrokesComeBackToTheSourceSize)
{
    const SxStrokePoint large = pencilToneWorkSize(3000, 2000);
    EXPECT_EQ(large.x, 1501.0f);
    EXPECT_EQ(large.y, 1001.0f);
    const SxStrokePoint tall = pencilToneWorkSize(200, 400);
    EXPECT_EQ(tall.x, 751.0f);
    EXPECT_EQ(tall.y, 1501.0f);

    const auto source = pencilPicture(300, 200); // worked at 1501 x 1001 too
    SxStrokePointList keptLine{SxStrokePoint(5000.0f, 7000.0f)};
    SxStrokeList strokes{SxStroke(keptLine, SxRgbaPixel{255, 1, 2, 3}, 0.5f)};
    strokes[0].setDiameter(9.0f);
    const SxRgbaPixel graphite{255, 60, 60, 60};
    generatePencilToneStrokes(*source, strokes, 100, 3, 6.7f, graphite.toWord(), 0.5f);

    ASSERT_GT(strokes.size(), 10u);
    EXPECT_EQ(strokes[0].line[0].x, 5000.0f);
    EXPECT_EQ(strokes[0].line[0].y, 7000.0f);
    EXPECT_EQ(strokes[0].getDiameter(), 9.0f);
    EXPECT_EQ(strokes[0].colour, (SxRgbaPixel{255, 1, 2, 3}));
    for (std::size_t i = 1; i < strokes.size(); ++i)
    {
        EXPECT_EQ(strokes[i].colour, graphite);
        // The pencil is whole pixels, the diameter scaled by the width ratio.
        EXPECT_FLOAT_EQ(strokes[i].getDiameter(), 6.0f * 300.0f / 1501.0f);
        for (const SxStrokePoint& p : strokes[i].line)
        {
            EXPECT_GE(p.x, -1.0f);
            EXPECT_LE(p.x, 300.0f);
            EXPECT_GE(p.y, -1.0f);
            EXPECT_LE(p.y, 200.0f);
        }
    }
}

// Drawing onto the source itself gives the picture drawing onto a separate
// copy gives (with the same shuffle): the strokes follow the picture as it
// was.
TEST(SxPencilDrivers, DrawingOntoTheSourceReadsThePictureAsItWas)
{
    const auto source = pencilPicture(180, 120);
    for (const bool hatch : {true, false})
    {
        auto separate = std::unique_ptr<SxImageRgbaBytes>(source->clone());
        auto same = std::unique_ptr<SxImageRgbaBytes>(source->clone());
        auto run = [hatch](SxImageRgbaBytes* from, SxImageRgbaBytes* onto) {
            SxSystemRandom::setSeed(9); // the painter's shuffle
            if (hatch)
                drawPencilSketch(from, onto, 300, 4, 12.0f, 0.5f, 3.0f, 45.0f, 0.0f, nullptr, 1.0f);
            else
                drawPencilEdgeStrokes(from, onto, 300, 4, 3.0f, 0.0f, nullptr, 1.0f);
        };
        SxImageRgbaBytes untouched(*source);
        run(&untouched, separate.get());
        run(same.get(), same.get());
        if (hatch)
        {
            EXPECT_FALSE(sameImage(*separate, *source));
        }
        EXPECT_TRUE(sameImage(*separate, *same)) << hatch;
    }
}
