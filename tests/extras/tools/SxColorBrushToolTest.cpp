// The colour brush: dabs at the press, spaced along drags and at a release
// without a drag, composited in the colour or erasing alpha; the colour image
// over the canvas while painting; the footprint cursor; a client without an
// image and unusable spacings.
#include "tests/tools/CanvasPointerFixture.h"

#include <limits>

#include "extras/tools/SxColorBrushTool.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// A client with its own colour image; every dab asks for it once.
struct ColourClient : SxColorBrushToolCallback
{
    SxImageRgbaBytes* getColorImage() override
    {
        ++asked;
        return hasImage ? &image : nullptr;
    }
    float getDabSpacing(float width) override
    {
        return spacing < 0.0f ? SxBrushToolCallback::getDabSpacing(width) : spacing;
    }
    SxImageRgbaBytes image{400, 300};
    int asked = 0;
    bool hasImage = true;
    float spacing = -1.0f; // the default: an eighth of the dab
};

struct ColourBrush : CanvasPointerFixture
{
    explicit ColourBrush(bool erase = false) : tool("colorBrushTool", {}, {}, {}, erase)
    {
        view.imageWidth = 400;
        view.imageHeight = 300;
        tool.callback = &client;
        host.setActiveTool(&tool);
    }
    ColourClient client;
    SxColorBrushTool tool;
};

struct ColourEraser : ColourBrush
{
    ColourEraser() : ColourBrush(true) {}
};
} // namespace

TEST_F(ColourBrush, AClickLaysTwoDabsOfTheColourAndRendersEachAtOnce)
{
    tool.setColor(SxRgbaPixel::fromArgb(255, 0, 0, 255));
    press(100, 100);
    release(100, 100);
    EXPECT_EQ(client.asked, 2);
    ASSERT_EQ(host.renders.size(), 2u);
    // 40-pixel dab: half its width and 3 either side of the centre.
    EXPECT_EQ(host.renders[0], SxFloatRect(77, 77, 123, 123));
    EXPECT_EQ(tool.dirtyRect, SxFloatRect(77, 77, 123, 123));
    const SxRgbaPixel centre = client.image.getPixel(100, 100);
    EXPECT_GT(centre.blue, 0);
    EXPECT_GT(centre.alpha, 0);
    EXPECT_EQ(centre.red, 0);
    EXPECT_EQ(client.image.getPixel(100, 130).alpha, 0);
}

TEST_F(ColourBrush, DragsLayDabsOneSpacingApartAndShortStepsAccumulate)
{
    press(100, 100);
    drag(102, 100); // under the 5-pixel spacing: nothing
    EXPECT_EQ(client.asked, 1);
    EXPECT_EQ(host.renders.size(), 1u);
    drag(152.5f, 100); // 52.5 = 10.5 spacings from the press: ten dabs at 105 .. 150
    EXPECT_EQ(client.asked, 11);
    ASSERT_EQ(host.renders.size(), 2u);
    EXPECT_EQ(host.renders[1], SxFloatRect(82, 77, 175, 123));
    release(152, 100); // a stroke that moved lays none at the release
    EXPECT_EQ(client.asked, 11);
    EXPECT_EQ(tool.dirtyRect, SxFloatRect(77, 77, 175, 123));
}

TEST_F(ColourBrush, UnusableSpacingsLayOneDabAtThePointer)
{
    for (const float spacing : {0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                1.0e-9f})
    {
        SCOPED_TRACE(spacing);
        client.spacing = spacing;
        client.asked = 0;
        host.renders.clear();
        press(100, 100);
        drag(300, 100);
        release(300, 100);
        EXPECT_EQ(client.asked, 2);
        ASSERT_EQ(host.renders.size(), 2u);
        EXPECT_EQ(host.renders[1], SxFloatRect(277, 77, 323, 123));
    }
}

TEST_F(ColourBrush, WithoutAColourImageNothingIsLaidRenderedOrShown)
{
    client.hasImage = false;
    press(100, 100);
    drag(150, 100);
    juce::Image out(juce::Image::ARGB, 400, 300, true);
    {
        juce::Graphics g(out);
        tool.paintCanvasOverlay(g, view.getImageBounds());
    }
    release(150, 100);
    EXPECT_TRUE(host.renders.empty());
    EXPECT_TRUE(out.getPixelAt(10, 10).isTransparent());
}

TEST_F(ColourBrush, TheColourImageCoversTheCanvasOnlyWhilePaintingAndNotWhenHidden)
{
    view.zoom = 0.5f;
    client.image.fill(SxRgbaPixel::fromArgb(255, 0, 255, 0));
    auto overlayAt = [this](int x, int y) {
        juce::Image out(juce::Image::ARGB, 1000, 800, true);
        juce::Graphics g(out);
        tool.paintCanvasOverlay(g, view.getImageBounds());
        return out.getPixelAt(x, y);
    };
    EXPECT_TRUE(overlayAt(150, 100).isTransparent());
    press(300, 300); // off the shown image, which is 200 x 150
    EXPECT_EQ(overlayAt(150, 100), juce::Colour(0, 255, 0));
    EXPECT_TRUE(overlayAt(250, 100).isTransparent());
    tool.overlayHidden = true;
    EXPECT_TRUE(overlayAt(150, 100).isTransparent());
    release(300, 300);
}

TEST_F(ColourEraser, ErasingLowersAlphaAndKeepsTheColourBytes)
{
    client.image.fill(SxRgbaPixel::fromArgb(255, 30, 60, 90));
    press(100, 100);
    release(100, 100);
    const SxRgbaPixel centre = client.image.getPixel(100, 100);
    EXPECT_LT(centre.alpha, 255);
    EXPECT_EQ(centre.red, 30);
    EXPECT_EQ(centre.green, 60);
    EXPECT_EQ(centre.blue, 90);
    EXPECT_EQ(client.image.getPixel(100, 130).alpha, 255);
}

TEST_F(ColourBrush, TheFootprintCursorFollowsSizeAndZoomAtOnceWithoutRepaintingTheCanvas)
{
    EXPECT_EQ(view.cursorStandard, juce::MouseCursor::NoCursor);
    view.fullRepaints = 0; // the activation's
    const int first = tool.getCursorImage().getWidth();
    EXPECT_GT(first, 0);
    tool.setBrushSize(80.0f);
    EXPECT_GT(tool.getCursorImage().getWidth(), first * 3 / 2);
    view.zoom = 0.25f;
    tool.updateCursorImage();
    EXPECT_LT(tool.getCursorImage().getWidth(), first);
    EXPECT_EQ(view.fullRepaints, 0);
    // The footprint is the dab: opaque white at the centre, clear at a corner.
    const juce::Image& cursor = tool.getCursorImage();
    EXPECT_EQ(cursor.getPixelAt(cursor.getWidth() / 2, cursor.getHeight() / 2).getBrightness(), 1.0f);
    EXPECT_EQ(cursor.getPixelAt(0, 0).getAlpha(), 0);
}
