// The crop panel driven through its handlers: the layout of the photo, the
// Square and Custom modes, the corner handles and their limits, Apply with its
// confirmation and Escape's late cancel.
#include <gtest/gtest.h>

#include <cmath>

#include "image/SxImageRgbaBytes.h"
#include "tests/tools/ToolFakes.h"
#include "tools/CropController.h"
#include "widgets/SegmentController.h"

namespace
{
// Drives a crop panel without a window: presses and drags go straight to its inner component, the
// mode bar and the buttons through their handlers. A fixture holds the photo, an owner that
// records the names of the controls reporting to it, and a box that is the panel's parent and
// counts dismissals. open() has to come first, because inside() and state() reach through the
// panel it makes. Results are read back as fractions of the photo through state(), or in pixels
// from cropRect and imageRect.
struct CropOwner : SxControlChangedCallback
{
    void controlChanged(juce::Component* control) override { names.push_back(control->getName().toStdString()); }
    std::vector<std::string> names;
};

// Stands in for the call-out box around the panel.
struct FakeBox : SxComponent
{
    void dismiss() override { ++dismissed; }
    int dismissed = 0;
};

struct CropPanel : testing::Test
{
    // confirmCrop() hands out one shared function that tests overwrite; without putting the saved
    // one back, a test's answer would leak into the tests after it.
    ~CropPanel() override { CropController::confirmCrop() = savedConfirm; }

    // A panel of side 600 on a photo of the size.
    CropController& open(int photoWidth, int photoHeight)
    {
        photo = std::make_unique<SxImageRgbaBytes>(photoWidth, photoHeight);
        panel = std::make_unique<CropController>();
        panel->owner = &owner;
        panel->sourceImage = photo.get();
        panel->setBounds(0, 0, 600, 600);
        box.addAndMakeVisible(panel.get());
        // Built last, once the owner, the photo, the size and the parent are in place.
        panel->buildControls();
        return *panel;
    }
    CropInsideComponent& inside() { return *panel->inside; }
    void press(float x, float y) { inside().mouseDown(canvasEvent(inside(), {x, y})); }
    void drag(float x, float y) { inside().mouseDrag(canvasEvent(inside(), {x, y})); }
    SxFloatRect state(int& mode) { return panel->getState(mode); }

    std::function<bool()> savedConfirm = CropController::confirmCrop();
    CropOwner owner;
    FakeBox box;
    std::unique_ptr<SxImageRgbaBytes> photo;
    // Declared last, so destroyed first: the panel holds plain pointers to the owner and the
    // photo.
    std::unique_ptr<CropController> panel;
};

void expectRect(const SxFloatRect& r, float l, float t, float rt, float b, float tolerance)
{
    EXPECT_NEAR(r.left, l, tolerance);
    EXPECT_NEAR(r.top, t, tolerance);
    EXPECT_NEAR(r.right, rt, tolerance);
    EXPECT_NEAR(r.bottom, b, tolerance);
}
} // namespace

TEST_F(CropPanel, OpensOnTheWholePhotoInCustomAndSquareOnAWidePhotoIsCentred)
{
    open(400, 200);
    // Starts at a value that is no mode, so a getState that failed to write it would show.
    int mode = -1;
    expectRect(state(mode), 0, 0, 1, 1, 1e-6f);
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(inside().preview.isValid());

    // As fractions of a 2:1 photo a square is half as wide as it is high: 0.4 x 400 = 160 pixels
    // and 0.8 x 200 = 160.
    panel->segmentChanged(1, nullptr);
    // The displayed photo is 2:1 to within a pixel.
    expectRect(state(mode), 0.3f, 0.1f, 0.7f, 0.9f, 0.004f);
    EXPECT_EQ(mode, 1);
    const auto square = inside().cropRect;
    EXPECT_NEAR(square.right - square.left, square.bottom - square.top, 1.0f);

    panel->segmentChanged(0, nullptr); // Custom keeps the square where it is
    EXPECT_EQ(inside().cropRect, square);
    EXPECT_EQ(inside().getMode(), 0);
}

TEST_F(CropPanel, ATallPhotoGetsTheNarrowerSideMarginsAndIsCentred)
{
    open(200, 400);
    const auto r = inside().imageRect;
    // Twice inset: 4 x 10 x a across (a = 0.5) and 4 x 10 down, from the
    // fitted photo (247 x 494 in the 592 x 494 editor).
    EXPECT_NEAR(r.right - r.left + 1, 246 - 20, 1.5f);
    EXPECT_NEAR(r.bottom - r.top + 1, 494 - 40, 1.5f);
    // Edges are inclusive, so equal margins mean left + right = width - 1. A photo 226 wide in 592
    // runs from 183 to 408, and the sum is 591.
    EXPECT_NEAR(r.left + r.right, inside().getWidth() - 1, 2.0f);
    EXPECT_NEAR(r.top + r.bottom, inside().getHeight() - 1, 2.0f);
}

TEST_F(CropPanel, RestoringAStateReplacesModeAndRectangle)
{
    open(300, 300);
    // On this 300 x 300 photo the rectangle is 150 x 120, not a square: restoring in Square mode
    // keeps the stored shape and does not force it.
    panel->restoreState({0.25f, 0.2f, 0.75f, 0.6f}, 1);
    int mode = 0;
    expectRect(state(mode), 0.25f, 0.2f, 0.75f, 0.6f, 1e-5f);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(panel->modeBar->getSelectedIndex(), 1);
}

TEST_F(CropPanel, CornersHitAtTwentyPixelsInTheirOrderAndHandlesStopShortOfTheOppositeEdge)
{
    open(400, 400);
    const auto r = inside().cropRect;
    // Whole pixels with both edges counted, which puts the right corners at left + w - 1 and the
    // bottom ones at top + h - 1.
    const float w = (float)(int)(r.right - r.left + 1);
    const float h = (float)(int)(r.bottom - r.top + 1);
    struct Case
    {
        float x, y;
        int mode;
    };
    // 14 pixels off on both axes is a distance of about 19.8, inside the limit; exactly 20 still
    // hits, and 30 on both axes (about 42) misses. The first point also lies inside the rectangle,
    // so corners win over moving the whole (5).
    const Case cases[] = {{r.left + 14, r.top + 14, 1},
                          {r.left + w - 1 - 14, r.top + 14, 2},
                          {r.left, r.top + h - 1 + 20, 3},
                          {r.left + w - 1 + 14, r.top + h - 1 + 14, 4},
                          {r.left + w / 2, r.top + h / 2, 5},
                          {r.left - 30, r.top - 30, 0}};
    for (const auto& c : cases)
    {
        press(c.x, c.y);
        EXPECT_EQ(inside().dragMode, c.mode) << c.x << ", " << c.y;
    }
    // A tiny rectangle: a press between its top corners takes top-left.
    panel->restoreState({0.5f, 0.5f, 0.52f, 0.52f}, 0);
    const auto tiny = inside().cropRect;
    // Within 20 pixels of all four corners at once, so the order of the tests decides.
    press((tiny.left + tiny.right) / 2, tiny.top);
    EXPECT_EQ(inside().dragMode, 1);

    panel->restoreState({0, 0, 1, 1}, 0);
    press(r.left, r.top);
    // Goes 50 pixels past the opposite corner, so both axes hit the limit and the rectangle keeps
    // 20 pixels instead of turning inside out.
    drag(r.right + 50, r.bottom + 50);
    EXPECT_FLOAT_EQ(inside().cropRect.left, r.right - 20);
    EXPECT_FLOAT_EQ(inside().cropRect.top, r.bottom - 20);

    // Square: the smaller of the two extents sets the side.
    panel->restoreState({0, 0, 1, 1}, 1);
    panel->restoreState({0, 0, 1, 1}, 1);
    const auto full = inside().cropRect;
    press(full.right, full.bottom);
    drag(full.left + 200, full.top + 120);
    const auto sq = inside().cropRect;
    EXPECT_FLOAT_EQ(sq.right - sq.left, 120.0f);
    EXPECT_FLOAT_EQ(sq.bottom - sq.top, 120.0f);
}

TEST_F(CropPanel, TheWholeRectangleStopsAtThePhotoEdgeAndFollowsAgain)
{
    open(400, 400);
    panel->restoreState({0.25f, 0.25f, 0.75f, 0.75f}, 0);
    const auto image = inside().imageRect;
    const auto start = inside().cropRect;
    const float cx = std::floor((start.left + start.right) / 2);
    const float cy = std::floor((start.top + start.bottom) / 2);
    press(cx, cy);
    drag(cx - 500, cy);
    EXPECT_FLOAT_EQ(inside().cropRect.left, image.left);
    // Back inside the photo: the rectangle follows from where it stopped.
    drag(image.left + 30, cy);
    // The way outside the photo does not count: the left edge moves by the 30 pixels from the
    // photo's edge. Measured from the press instead, it would still sit at the edge.
    EXPECT_NEAR(inside().cropRect.left, image.left + 30, 1.0f);
    EXPECT_FLOAT_EQ(inside().cropRect.top, start.top);
}

TEST_F(CropPanel, ApplyAsksFirstAndTheConfirmationsCancelClosesTheWholePanel)
{
    open(300, 200);
    CropController::confirmCrop() = [] { return false; };
    panel->buttonClicked(panel->applyButton);
    EXPECT_TRUE(owner.names.empty());
    EXPECT_EQ(box.dismissed, 1);

    CropController::confirmCrop() = [] { return true; };
    // The fake box merely counts the dismissal, so the same panel can be asked again.
    panel->buttonClicked(panel->applyButton);
    EXPECT_EQ(owner.names, (std::vector<std::string>{"applyButton"}));
}

TEST_F(CropPanel, EscapeDetachesThePanelAndReportsTheCancelOnceLater)
{
    open(300, 200);
    EXPECT_FALSE(panel->keyPressed(juce::KeyPress('a')));
    EXPECT_TRUE(panel->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(panel->getParentComponent(), nullptr);
    EXPECT_TRUE(owner.names.empty()); // not yet: the message is on its way
    // A second Escape while the first message is still waiting must not queue another cancel.
    panel->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(owner.names, (std::vector<std::string>{"cropCancel"}));
}

TEST_F(CropPanel, AMessageForAPanelDeletedMeanwhileDoesNothing)
{
    open(300, 200);
    panel->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    // Deletes the panel between posting and delivery; the owner lives on and would record a cancel
    // that still got through.
    panel.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_TRUE(owner.names.empty());
}

TEST_F(CropPanel, AnEmptyPhotoBuildsNoRectangleAndOnePixelIsValid)
{
    open(0, 0);
    EXPECT_TRUE(inside().imageRect.isEmpty());
    panel->segmentChanged(1, nullptr);
    press(100, 100);
    drag(150, 150);
    juce::Image canvas(juce::Image::ARGB, 600, 600, true);
    juce::Graphics g(canvas);
    // Nothing is checked after the drag and the paint: getting through them with a photo of no
    // size is the test.
    inside().paint(g);

    open(1, 1);
    int mode = 0;
    const auto r = state(mode);
    EXPECT_TRUE(std::isfinite(r.left) && std::isfinite(r.right));
    EXPECT_FALSE(inside().imageRect.isEmpty());
}
