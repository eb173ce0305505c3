// The eyedropper: the swatch beside the pointer in the working image's
// colour, the repaint of the swatch's old and new places, the pick at
// mouse-up, the default colour source and the cursor.
#include "tests/tools/CanvasPointerFixture.h"

#include "extras/tools/SxEyeDropperTool.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The two lists grow together, so entry i of each belongs to the same pick.
struct PickRecorder : SxEyeDropperToolCallback
{
    void pointPicked(SxEyeDropperTool*, const SxStrokePoint& p, bool shift) override
    {
        picks.push_back({p.x, p.y});
        shifts.push_back(shift);
    }
    std::vector<juce::Point<float>> picks;
    std::vector<bool> shifts;
};

struct EyeDropper : CanvasPointerFixture
{
    EyeDropper()
    {
        view.imageWidth = 1000;
        view.imageHeight = 800;
        // The plain background lets a test mark single pixels and recognise them in the swatch.
        working.fill(SxRgbaPixel::fromArgb(255, 10, 20, 30));
        host.workingImage = &working;
        host.setActiveTool(&tool);
    }
    // Sends a move with no button held, which is how the swatch follows the pointer.
    void moveTo(int x, int y) { view.mouseMove(canvasEvent(view, {(float)x, (float)y})); }
    // The overlay as the view paints it after the image.
    juce::Image paintOverlay()
    {
        // The image starts fully clear, so alpha 0 at a point means the overlay drew nothing
        // there.
        juce::Image out(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g(out);
        tool.paintCanvasOverlay(g, view.getImageBounds());
        return out;
    }

    SxImageRgbaBytes working{1000, 800};
    PickRecorder client;
    SxEyeDropperTool tool{"eyeDropperTool", {}, {}, {}, &client};
};
} // namespace

TEST_F(EyeDropper, TheSwatchShowsTheColourUnderThePointerBesideItAndStaysInsideTheView)
{
    struct Case
    {
        juce::Point<int> pointer;
        // The disc's corner is the pointer plus (10, -30), so (100, 100) gives (110, 70). For
        // (990, 10) that would be (1000, -20), which is held to 1000 - 36 = 964 and to 4.
        juce::Point<int> discTopLeft;
    };
    // Up and right of the pointer; held 4 below the top and 36 from the right.
    for (const Case c : {Case{{100, 100}, {110, 70}}, Case{{990, 10}, {964, 4}}})
    {
        SCOPED_TRACE(c.pointer.toString());
        // Only the pixel under the pointer gets this colour, so a swatch reading a neighbour would
        // show the background.
        working.setPixel(SxRgbaPixel::fromArgb(255, 200, 40, 90), c.pointer.x, c.pointer.y);
        moveTo(c.pointer.x, c.pointer.y);
        const juce::Image out = paintOverlay();
        // The disc is 30 pixels across, so 15 in from its corner is the centre.
        EXPECT_EQ(out.getPixelAt(c.discTopLeft.x + 15, c.discTopLeft.y + 15), juce::Colour(200, 40, 90));
        // The white ring on the disc's edge, nothing just outside it.
        EXPECT_EQ(out.getPixelAt(c.discTopLeft.x + 15, c.discTopLeft.y).getBrightness(), 1.0f);
        EXPECT_EQ(out.getPixelAt(c.discTopLeft.x + 15, c.discTopLeft.y + 33).getAlpha(), 0);
        EXPECT_EQ(out.getPixelAt(c.discTopLeft.x - 3, c.discTopLeft.y + 15).getAlpha(), 0);
    }
}

TEST_F(EyeDropper, APointerOffTheImageOrOnItsFirstRowOrColumnShowsNoSwatch)
{
    // An image smaller than the view leaves room for pointers off it. Row 300 is just past the
    // last row, 299.
    view.imageWidth = 400;
    view.imageHeight = 300;
    for (const auto pointer : {juce::Point<int>(500, 100), juce::Point<int>(0, 100), juce::Point<int>(100, 0),
                               juce::Point<int>(100, 300)})
    {
        SCOPED_TRACE(pointer.toString());
        moveTo(pointer.x, pointer.y);
        const juce::Image out = paintOverlay();
        bool drawn = false;
        // Testing every second pixel is enough to find a disc 30 pixels wide.
        for (int y = 0; y < out.getHeight() && !drawn; y += 2)
            for (int x = 0; x < out.getWidth() && !drawn; x += 2)
                drawn = out.getPixelAt(x, y).getAlpha() != 0;
        EXPECT_FALSE(drawn);
    }
}

TEST_F(EyeDropper, AMoveRepaintsTheSquaresAroundTheOldAndNewPointerOnly)
{
    view.fullRepaints = 0; // the activation's
    moveTo(100, 100);
    moveTo(110, 105);
    ASSERT_EQ(view.repaintAreas.size(), 2u);
    // From the start (0, 0): -40 .. 140 both ends inclusive.
    EXPECT_EQ(view.repaintAreas[0], juce::Rectangle<int>(-40, -40, 181, 181));
    // The area spans both pointers widened by 40, so x runs 60 .. 150 and y 60 .. 145, which is 91
    // by 86 with both ends counted.
    EXPECT_EQ(view.repaintAreas[1], juce::Rectangle<int>(60, 60, 91, 86));
    EXPECT_EQ(view.fullRepaints, 0);
}

TEST_F(EyeDropper, OnlyTheReleasePicksAnywhereWithShiftAndTwoFingersDoNothing)
{
    // View points map to ((x - 10) / 2, (y - 20) / 2), so the release at (30, 40) picks (10, 10)
    // and the one at (5, 4) picks (-2.5, -8).
    view.zoom = 2.0f;
    view.offset = {10.0f, 20.0f};
    press(50, 60);
    drag(400, 300);
    EXPECT_TRUE(client.picks.empty());
    // The pick uses the release point, not the press or the last drag position.
    release(30, 40, juce::ModifierKeys::shiftModifier);
    press(5, 4);
    release(5, 4); // off the image, still reported
    ASSERT_EQ(client.picks.size(), 2u);
    EXPECT_EQ(client.picks[0], juce::Point<float>(10.0f, 10.0f));
    EXPECT_EQ(client.picks[1], juce::Point<float>(-2.5f, -8.0f));
    EXPECT_EQ(client.shifts, (std::vector<bool>{true, false}));

    // The host allows pinching here, yet neither zoom nor pan may follow the two held pointers.
    host.basePinchAllowed = true;
    view.givenHeld.push_back(canvasEvent(view, {100, 100}));
    view.givenHeld.push_back(canvasEvent(view, {300, 100}));
    press(100, 100);
    drag(50, 100);
    EXPECT_EQ(view.zoom, 2.0f);
    EXPECT_TRUE(view.pans.empty());
}

TEST_F(EyeDropper, TheDefaultColourClampsThePointToTheWorkingImage)
{
    // Marks the top right pixel, which the first case must reach after its y is clamped from -4 to
    // 0.
    working.setPixel(SxRgbaPixel::fromArgb(255, 1, 2, 3), 999, 0);
    struct Case
    {
        SxStrokePoint asked;
        juce::Point<float> clamped;
        SxRgbaPixel colour;
    };
    // The clamp stops at the width and height themselves, not at the last pixel. So 999.5 still
    // reads column 999, while x = 1000 or y = 800 lies one past the end and yields the default
    // pixel.
    for (const Case c : {Case{{999.5f, -4.0f}, {999.5f, 0.0f}, SxRgbaPixel::fromArgb(255, 1, 2, 3)},
                         Case{{1200.0f, 10.0f}, {1000.0f, 10.0f}, SxRgbaPixel{}},
                         Case{{3.0f, 800.0f}, {3.0f, 800.0f}, SxRgbaPixel{}}})
    {
        SxStrokePoint p = c.asked;
        // The point is passed by reference and comes back clamped.
        const SxRgbaPixel got = client.sampleColor(&tool, p);
        EXPECT_EQ(juce::Point<float>(p.x, p.y), c.clamped);
        EXPECT_TRUE(got == c.colour);
    }
    host.workingImage = nullptr;
    SxStrokePoint p(5.0f, 5.0f);
    EXPECT_EQ(client.sampleColor(&tool, p).alpha, 0);
}

TEST_F(EyeDropper, AViewOutsideAWindowGetsNoPlatformCursorAndAToolWithoutClientReportsNothing)
{
    EXPECT_EQ(view.imageCursors, 0);
    // Takes the fixture's tool off first, so only the tool without a client receives the events
    // below.
    host.setActiveTool(nullptr);
    SxEyeDropperTool lonely{"eyeDropperTool", {}, {}, {}, nullptr};
    host.setActiveTool(&lonely);
    moveTo(100, 100);
    press(100, 100);
    release(100, 100);
    // For a pointer at (100, 100) this is the centre of the disc, where a swatch would be drawn.
    EXPECT_TRUE(paintOverlay().getPixelAt(125, 85).isTransparent());
    host.setActiveTool(nullptr);
}
