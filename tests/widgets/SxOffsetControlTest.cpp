/*
 * Checks a round pad whose handle sets an angle and a distance in two floats bound by address.
 * Mouse events move the handle and write the floats, while update goes the other way and places
 * the handle from them. One mode pins the handle to the circle, the other lets it move freely
 * inside. The owner hears of a change only on release, and a bubble shows the angle in degrees
 * during the gesture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/ComponentSearch.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/SxOffsetControl.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Stores the name as well as the count, so a test can see which control reported.
class CountingOwner : public SxControlChangedCallback
{
public:
    void controlChanged(juce::Component* control) override
    {
        ++told;
        name = control->getName();
    }
    int told = 0;
    juce::String name;
};

// A pad of 54 by 54 has its centre at (27, 27), and the points passed to press, drag and release
// are in the pad's own coordinates.
struct Pad
{
    explicit Pad(bool onCircle)
    {
        pad.setSize(54, 54);
        pad.onCircle = onCircle;
        pad.bindAngleValue(&angle);
        pad.bindDistanceValue(&distance);
    }
    void press(float x, float y) { pad.mouseDown(mouseEventAt(pad, {x, y})); }
    void drag(float x, float y) { pad.mouseDrag(mouseEventAt(pad, {x, y})); }
    void release(float x, float y) { pad.mouseUp(mouseEventAt(pad, {x, y})); }

    SxOffsetControl pad{"directionSlider"};
    float angle = 0.0f, distance = 0.0f;
};
} // namespace

TEST(SxOffsetControlTest, A54PixelPadHasA19PixelHandleOnA17AndAHalfPixelCircle)
{
    Pad p(false);
    EXPECT_FLOAT_EQ(p.pad.getHandleSize(), 19.0f);
    // The radius leaves room for half a handle on each side: (54 - 19) / 2 = 17.5. The circle thus
    // runs from 27 - 17.5 = 9.5 to 44.5.
    EXPECT_FLOAT_EQ(p.pad.getRadius(), 17.5f);

    // The circle is stroked 2 pixels wide from 9.5 to 44.5: grey on its
    // left and top edge, nothing inside (away from the handle) or outside.
    p.pad.setFromValues(pi / 2.0f, 1.0f); // the handle at the bottom
    const auto image = paintedImage(p.pad);
    const auto grey = juce::Colour::fromFloatRGBA(0.7f, 0.7f, 0.7f, 1.0f);
    // The stroke covers 8.5 to 10.5, so pixel 9 lies fully inside it and shows the plain grey
    // without blending.
    EXPECT_EQ(image.getPixelAt(9, 27).getRed(), grey.getRed());
    EXPECT_EQ(image.getPixelAt(9, 27).getAlpha(), 255);
    EXPECT_EQ(image.getPixelAt(27, 9).getAlpha(), 255);
    EXPECT_EQ(image.getPixelAt(44, 27).getAlpha(), 255);
    EXPECT_EQ(image.getPixelAt(27, 20).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(4, 27).getAlpha(), 0);
    // The handle picture covers its square around (27, 44.5).
    EXPECT_EQ(image.getPixelAt(27, 44).getAlpha(), 255);
}

TEST(SxOffsetControlTest, AngleOnlyModeKeepsTheHandleOnTheCircle)
{
    struct Case
    {
        float x, y;
        float angle;
        int degrees;
    };
    // Angles grow clockwise from the right because y points down, while the bubble counts degrees
    // from the top, 90 more. Left is pi, so 180 + 90 = 270. The points lie at different distances
    // from the centre, yet the distance stays 1.
    const Case cases[] = {
        {27.0f, 20.0f, -pi / 2.0f, 0},
        {40.0f, 27.0f, 0.0f, 90},
        {27.0f, 50.0f, pi / 2.0f, 180},
        {5.0f, 27.0f, pi, 270},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        Pad p(true);
        juce::Component parent("popupParent");
        parent.setSize(200, 200);
        parent.addAndMakeVisible(p.pad);
        p.pad.showPopup = true;
        p.pad.popupParent = &parent;
        p.press(c.x, c.y);
        p.drag(c.x, c.y);
        EXPECT_NEAR(p.angle, c.angle, 1e-5f);
        EXPECT_FLOAT_EQ(p.distance, 1.0f);
        ASSERT_NE(p.pad.getPopup(), nullptr);
        EXPECT_EQ(p.pad.getPopup()->text, juce::String(c.degrees));
        EXPECT_EQ(describePlace(p.pad.getPopup()->getParentComponent()), describePlace(&parent));
        p.release(c.x, c.y);
        EXPECT_EQ(p.pad.getPopup(), nullptr);
    }

    // At the very centre the direction is undefined: the handle stays put.
    Pad p(true);
    // The press sets the direction to straight up, so there is a known angle to keep when the drag
    // reaches the centre.
    p.press(27.0f, 10.0f);
    p.drag(27.0f, 27.0f);
    EXPECT_NEAR(p.angle, -pi / 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p.distance, 1.0f);
}

TEST(SxOffsetControlTest, FreeModeFollowsThePointerInsideTheCircleOnly)
{
    Pad p(false);
    p.press(30.0f, 31.0f);
    EXPECT_EQ(p.pad.getHandleCentre(), juce::Point<float>(30.0f, 31.0f));
    // The pointer is 3 right and 4 below the centre, so its distance is 5, stored as a share of
    // the radius 17.5.
    EXPECT_NEAR(p.distance, 5.0f / 17.5f, 1e-5f);
    EXPECT_NEAR(p.angle, std::atan2(4.0f, 3.0f), 1e-5f);

    p.drag(54.0f, 27.0f);
    // The pointer is 27 away from the centre, beyond the radius, so the handle stops at 27 + 17.5
    // = 44.5 in the same direction.
    EXPECT_EQ(p.pad.getHandleCentre(), juce::Point<float>(44.5f, 27.0f));
    EXPECT_FLOAT_EQ(p.distance, 1.0f);
    EXPECT_FLOAT_EQ(p.angle, 0.0f);
}

TEST(SxOffsetControlTest, UpdatePlacesTheHandleFromTheBoundValuesSilently)
{
    CountingOwner owner;
    Pad p(false);
    p.pad.callback = &owner;
    p.angle = 0.0f;
    p.distance = 0.5f;
    p.pad.update();
    // A distance of 0.5 is half the radius, 8.75 pixels to the right of the centre.
    EXPECT_EQ(p.pad.getHandleCentre(), juce::Point<float>(27.0f + 8.75f, 27.0f));
    EXPECT_EQ(owner.told, 0);

    p.pad.onCircle = true;
    p.angle = pi;
    p.pad.update();
    // The bound distance is still 0.5, but in circle mode the handle sits at the full radius, at x
    // = 9.5.
    EXPECT_NEAR(p.pad.getHandleCentre().x, 27.0f - 17.5f, 1e-4f);
}

TEST(SxOffsetControlTest, OnlyTheReleaseTellsTheOwnerOncePerPress)
{
    CountingOwner owner;
    Pad p(false);
    p.pad.callback = &owner;
    p.press(20.0f, 20.0f);
    p.drag(22.0f, 20.0f);
    p.drag(24.0f, 20.0f);
    // The handle follows each drag and the floats change, yet the owner is not told until the
    // button is released.
    EXPECT_EQ(owner.told, 0);
    EXPECT_NEAR(p.pad.getHandleCentre().x, 24.0f, 1e-5f);
    p.release(24.0f, 20.0f);
    EXPECT_EQ(owner.told, 1);
    EXPECT_EQ(owner.name, "directionSlider");

    // Without an owner a press and release only write the values.
    p.pad.callback = nullptr;
    p.press(30.0f, 27.0f);
    p.release(30.0f, 27.0f);
    EXPECT_NEAR(p.distance, 3.0f / 17.5f, 1e-5f);
    EXPECT_EQ(owner.told, 1);
}

// The upper-left quadrant has negative angles; they round to the nearest
// degree like the others (truncating would read one degree too many there).
TEST(SxOffsetControlTest, BubbleDegreesRoundToTheNearestDegreeAllAround)
{
    // The values either side of the top test rounding and wrapping together: 0.01 radians is about
    // 0.57 degrees, so -0.57 rounds to -1 and wraps to 359, while 0.57 becomes 1. Both pi and -pi
    // mean left and must give 270.
    const std::pair<float, int> cases[] = {{-pi / 2.0f, 0},         {0.0f, 90},
                                           {pi / 2.0f, 180},        {pi, 270},
                                           {-pi, 270},              {-3.0f * pi / 4.0f, 315},
                                           {-pi / 2.0f - 0.01f, 359}, {-pi / 2.0f + 0.01f, 1}};
    for (const auto& [angle, degrees] : cases)
        EXPECT_EQ(SxOffsetControl::degreesForBubble(angle), degrees) << angle;
}
