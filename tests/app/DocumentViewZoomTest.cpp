// The document view's zoom and pan: the step rules, setZoom's rule and
// limits, fitting, the animation on timer 100 with the toolkit clock, panning
// within the 45-pixel limits, and the tool's cursor after each zoom change.
#include "tests/app/AppComponentFixtures.h"

#include "tools/SxTool.h"
#include "widgets/SxToolkitClock.h"

namespace
{
// A tool that counts its cursor rebuilds.
class CursorCountingTool : public SxTool
{
  public:
    CursorCountingTool() : SxTool("countingTool", {}, {}, {}) {}
    void updateCursorImage() override { ++cursorRebuilds; }
    int cursorRebuilds = 0;
};

// A 1000 x 800 view showing a width x height image at zoom 1, offset (0, 0).
struct ViewWithImage
{
    ViewWithImage(int width = 100, int height = 100)
    {
        view.setSize(1000, 800);
        image = new SxImageRgbaBytes(width, height);
        image->fill(SxRgbaPixel::fromArgb(255, 90, 120, 150));
        view.setImage(image);
        view.setZoomAndOffset(1.0f, {0.0f, 0.0f});
    }
    ~ViewWithImage() { image->release(); }

    GenericAppDocument view;
    SxImageRgbaBytes* image = nullptr;
};

struct ClockReset
{
    ~ClockReset() { SxToolkitClock::reset(); }
};
} // namespace

TEST_F(AppComponentTest, ZoomButtonsStepThroughTheZoomStepsKeepingTheCentre)
{
    struct Case
    {
        float start;
        bool in;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {1.0f, true, {2.0f, 4.0f, 8.0f, 8.0f}},
        {1.0f, false, {0.75f, 0.5f, 0.25f, 0.125f, 0.125f}},
        {0.1f, true, {0.125f}},
        {20.0f, false, {16.0f, 8.0f}},
        {9.0f, false, {8.0f}},
    };
    for (const Case& c : cases)
    {
        ViewWithImage shown;
        shown.view.setZoomAndOffset(c.start, {100.0f, 50.0f});
        for (float expected : c.expected)
        {
            // The image point under the view centre (500, 400) stays there.
            const auto centre = shown.view.viewToImagePoint(juce::Point<float>(500.0f, 400.0f));
            c.in ? shown.view.zoomIn() : shown.view.zoomOut();
            EXPECT_FLOAT_EQ(shown.view.getZoom(), expected) << "from " << c.start << (c.in ? " in" : " out");
            const auto again = shown.view.imageToViewPoint(centre);
            EXPECT_NEAR(again.x, 500.0f, 1e-2f);
            EXPECT_NEAR(again.y, 400.0f, 1e-2f);
        }
    }
}

TEST_F(AppComponentTest, SetZoomAppliesTheZoomInRuleAndKeepsFortyFivePixelsInView)
{
    for (const auto& [asked, given] : {std::pair{1.0f, 2.0f}, {3.0f, 4.0f}, {0.05f, 0.125f}, {0.5f, 0.75f}})
    {
        ViewWithImage shown;
        shown.view.setZoomAndOffset(1.0f, {450.0f, 350.0f});
        shown.view.setZoom(asked, false);
        EXPECT_FLOAT_EQ(shown.view.getZoom(), given) << asked;
    }

    // The image far to the right: its left edge stops 45 pixels inside.
    ViewWithImage right;
    right.view.setZoomAndOffset(1.0f, {990.0f, 100.0f});
    right.view.setZoom(1.0f, false);
    EXPECT_FLOAT_EQ(right.view.getOffset().x, 1000.0f - 45.0f);
    // Far up and left: its right and bottom edges stop 45 pixels inside.
    ViewWithImage left;
    left.view.setZoomAndOffset(1.0f, {-500.0f, -600.0f});
    left.view.setZoom(1.0f, false);
    EXPECT_FLOAT_EQ(left.view.getOffset().x, 45.0f - 200.0f);
    EXPECT_FLOAT_EQ(left.view.getOffset().y, 45.0f - 200.0f);

    // A pinch step sets the value itself, with the same limits.
    ViewWithImage pinched;
    pinched.view.setZoomAndOffset(1.0f, {450.0f, 350.0f});
    pinched.view.setZoomExactly(1.5f);
    EXPECT_FLOAT_EQ(pinched.view.getZoom(), 1.5f);
    EXPECT_FLOAT_EQ(pinched.view.getOffset().x, (450.0f - 500.0f) * 1.5f + 500.0f);
    pinched.view.setZoomExactly(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(pinched.view.getZoom(), 1.5f);

    // Without an image nothing changes.
    GenericAppDocument empty;
    empty.setSize(1000, 800);
    empty.setZoom(4.0f, false);
    empty.panBy(30.0f, 30.0f);
    empty.showActualSize();
    EXPECT_FLOAT_EQ(empty.getZoom(), 1.0f);
    EXPECT_FLOAT_EQ(empty.getOffset().x, 0.0f);
}

TEST_F(AppComponentTest, PanningStopsFortyFivePixelsInsideTheViewAndReportsTheBlockedAxis)
{
    ViewWithImage shown;
    shown.view.setZoomAndOffset(2.0f, {400.0f, 300.0f}); // 200 x 200 on screen
    float dx = 700.0f, dy = -20.0f;
    shown.view.panByLimited(dx, dy);
    EXPECT_FLOAT_EQ(dx, 0.0f);
    EXPECT_FLOAT_EQ(dy, -20.0f);
    EXPECT_FLOAT_EQ(shown.view.getOffset().x, 955.0f);
    EXPECT_FLOAT_EQ(shown.view.getOffset().y, 280.0f);

    dx = -2000.0f;
    dy = -2000.0f;
    shown.view.panByLimited(dx, dy);
    EXPECT_FLOAT_EQ(dx, 0.0f);
    EXPECT_FLOAT_EQ(dy, 0.0f);
    // Exactly 45 pixels of the image remain on both axes.
    EXPECT_FLOAT_EQ(shown.view.getOffset().x + 200.0f, 45.0f);
    EXPECT_FLOAT_EQ(shown.view.getOffset().y + 200.0f, 45.0f);

    // Within the limits the whole distance is moved.
    shown.view.panBy(100.0f, 50.0f);
    EXPECT_FLOAT_EQ(shown.view.getOffset().x, -55.0f);
    EXPECT_FLOAT_EQ(shown.view.getOffset().y, -105.0f);
}

TEST_F(AppComponentTest, AnimationsStartWhereTheViewIsAndLandOnTheTarget)
{
    const ClockReset clockReset;
    SxToolkitClock::set(10000);
    ViewWithImage shown;
    CursorCountingTool tool;
    shown.view.setCurrentTool(&tool);

    // setZoom(1, animated) from zoom 1: towards 2 with the image centred.
    shown.view.setZoom(1.0f, true);
    EXPECT_TRUE(shown.view.isAnimating());
    EXPECT_FLOAT_EQ(shown.view.getZoom(), 1.0f); // nothing before the first step
    shown.view.timerCallback(GenericAppDocument::animationTimer);
    EXPECT_FLOAT_EQ(shown.view.getZoom(), 1.0f);
    EXPECT_EQ(tool.cursorRebuilds, 1);
    float previous = 1.0f;
    for (int step = 0; step < 20 && shown.view.isAnimating(); ++step)
    {
        SxToolkitClock::advance(30);
        shown.view.timerCallback(GenericAppDocument::animationTimer);
        const auto offset = shown.view.getOffset();
        EXPECT_FLOAT_EQ(offset.x, std::trunc(offset.x));
        EXPECT_FLOAT_EQ(offset.y, std::trunc(offset.y));
        EXPECT_GE(shown.view.getZoom(), previous);
        previous = shown.view.getZoom();
    }
    EXPECT_FALSE(shown.view.isAnimating());
    EXPECT_FLOAT_EQ(shown.view.getZoom(), 2.0f);
    EXPECT_FLOAT_EQ(shown.view.getOffset().x, 400.0f);
    EXPECT_FLOAT_EQ(shown.view.getOffset().y, 300.0f);
    EXPECT_EQ(tool.cursorRebuilds, 15); // 400 ms in steps of 30: 14 more

    // Fitting, animated: 0.95 x 800 / 100 = 7.6, offsets (120, 20) at the end.
    shown.view.fitToWindow(true);
    shown.view.timerCallback(GenericAppDocument::animationTimer);
    EXPECT_FLOAT_EQ(shown.view.getZoom(), 2.0f);
    SxToolkitClock::advance(1000); // a late step lands on the target too
    shown.view.timerCallback(GenericAppDocument::animationTimer);
    EXPECT_FALSE(shown.view.isAnimating());
    EXPECT_NEAR(shown.view.getZoom(), 7.6f, 1e-5f);
    EXPECT_FLOAT_EQ(shown.view.getOffset().x, 120.0f);
    EXPECT_FLOAT_EQ(shown.view.getOffset().y, 20.0f);
    shown.view.setCurrentTool(nullptr);
}

TEST_F(AppComponentTest, AnimatedZoomAroundAPointKeepsThatPointForADoubling)
{
    const ClockReset clockReset;
    SxToolkitClock::set(500);
    ViewWithImage shown(400, 300);
    shown.view.setZoomAndOffset(1.0f, {300.0f, 250.0f});
    const juce::Point<float> clicked(420.0f, 310.0f);
    const auto underClick = shown.view.viewToImagePoint(clicked);

    shown.view.zoomAroundPoint(2.0f, SxStrokePoint(clicked.x, clicked.y), true);
    shown.view.timerCallback(GenericAppDocument::animationTimer);
    SxToolkitClock::advance(400);
    shown.view.timerCallback(GenericAppDocument::animationTimer);
    EXPECT_FLOAT_EQ(shown.view.getZoom(), 2.0f);
    const auto after = shown.view.imageToViewPoint(underClick);
    EXPECT_NEAR(after.x, clicked.x, 1.0f);
    EXPECT_NEAR(after.y, clicked.y, 1.0f);

    // Not animated it is setZoom: the rule, the centre kept.
    shown.view.zoomAroundPoint(2.0f, SxStrokePoint(0.0f, 0.0f), false);
    EXPECT_FLOAT_EQ(shown.view.getZoom(), 4.0f);

    shown.view.showActualSize();
    EXPECT_FLOAT_EQ(shown.view.getZoom(), 1.0f);
    EXPECT_FLOAT_EQ(shown.view.getOffset().x, 300.0f);
    EXPECT_FLOAT_EQ(shown.view.getOffset().y, 250.0f);
}
