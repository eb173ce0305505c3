#include <gtest/gtest.h>

#include "extras/tools/SxFunItem.h"
#include "tests/extras/tools/StickerHostLayer.h"

namespace
{
constexpr SxRgbaPixel white{255, 255, 255, 255};
constexpr SxRgbaPixel red{255, 255, 0, 0};

SxFunItem* redSticker(float cx, float cy, float w, float h, double orientation)
{
    auto* item = new SxFunItem();
    item->image = new SxImageRgbaBytes(10, 4);
    item->image->fill(red);
    item->center = {cx, cy};
    item->scale = {w, h};
    item->orientation = orientation;
    item->update();
    return item;
}

bool isRed(SxRgbaPixel p) { return p.red > 200 && p.green < 60 && p.blue < 60; }
bool isWhite(SxRgbaPixel p) { return p.red > 240 && p.green > 240 && p.blue > 240; }
} // namespace

// The host layer draws each sticker's picture stretched to its placement and
// turned with it, over an unchanged input elsewhere.
TEST(StickerHostLayerTest, DrawsItemsAtTheirPlacementTurned)
{
    SxImageRgbaBytes input(100, 100);
    input.fill(white);
    StickerHostLayer layer;
    // 40 wide, 8 high at (50, 50), turned a quarter: it stands upright.
    layer.addItem(redSticker(50.0f, 50.0f, 40.0f, 8.0f, juce::MathConstants<double>::halfPi));
    LayerRenderParams params;
    params.inputImage = &input;
    layer.process(&params);
    const auto* out = layer.getOutputImage();
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(isRed(out->getPixel(50, 50)));
    EXPECT_TRUE(isRed(out->getPixel(50, 35)));   // along the turned long side
    EXPECT_TRUE(isWhite(out->getPixel(35, 50))); // the unturned long side stays clear
    EXPECT_TRUE(isWhite(out->getPixel(5, 5)));
}
