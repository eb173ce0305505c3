/*
 * Feeds a scroller hand-made mouse events and timer ticks and checks the view position, the glide
 * after a release and the animated scroll to a target. Event times are passed in explicitly and
 * SxToolkitClock is set by the tests, so speeds and animation steps come out as exact numbers. A
 * press records where and when the drag began, and the later events carry that start with them. A
 * separate test covers the order in which the content's children are deleted.
 */
#include <gtest/gtest.h>

#include "widgets/SxScroller.h"
#include "widgets/SxToolkitClock.h"

namespace
{
// Whether the component takes clicks itself, and whether its children may.
inline std::pair<bool, bool> interceptsClicks(const juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks(self, children);
    return {self, children};
}

class MovesLog : public SxScrollerCallback
{
public:
    void scrollerMoved(SxScroller*, const juce::Rectangle<int>& area) override { areas.push_back(area); }
    std::vector<juce::Rectangle<int>> areas;
};

// A 200 x 100 scroller over a strip of 1000 x 100 with one tile in it, driven
// by synthesised mouse events: positions are in the scroller's coordinates,
// times in milliseconds. Events "from the tile" carry it as their origin, as
// when the scroller listens to the content's mouse.
class ScrollerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Fixes the clock before the scroller is used; TearDown gives it back so that later tests
        // are not left on a frozen time.
        SxToolkitClock::set(1000);
        scroller.setBounds(0, 0, 200, 100);
        content = new juce::Component("strip");
        content->setBounds(0, 0, 1000, 100);
        tile = new juce::Component("0");
        tile->setBounds(0, 0, 100, 100);
        content->addAndMakeVisible(tile);
        // The true hands the strip to the scroller, so the fixture keeps plain pointers and
        // deletes neither strip nor tile.
        scroller.setViewedComponent(content, true);
    }
    void TearDown() override { SxToolkitClock::reset(); }

    juce::MouseEvent event(float x, std::int64_t ms, bool fromTile = true)
    {
        // Carries downX and downMs as the start of the drag, from which the distance since the
        // press is measured. They must be set before the event is built, which is why press stores
        // them first.
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, 50.0f}, {}, 1.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, &scroller, fromTile ? tile : static_cast<juce::Component*>(&scroller),
                                juce::Time(ms), {downX, 50.0f}, juce::Time(downMs), 1, false);
    }
    void press(float x, std::int64_t ms)
    {
        downX = x;
        downMs = ms;
        scroller.mouseDown(event(x, ms));
    }
    // A drag of one event per step, 10 ms apart, then the release.
    void drag(float from, std::initializer_list<float> steps, std::int64_t start = 0)
    {
        press(from, start);
        std::int64_t ms = start;
        for (float x : steps)
            scroller.mouseDrag(event(x, ms += 10));
        // The release repeats the last position and time, so it adds no movement of its own. With
        // no steps it happens at the starting point.
        scroller.mouseUp(event(steps.size() > 0 ? *(steps.end() - 1) : from, ms));
    }

    SxScroller scroller{"scroller"};
    juce::Component* content = nullptr;
    juce::Component* tile = nullptr;
    float downX = 0.0f;
    std::int64_t downMs = 0;
};
} // namespace

TEST_F(ScrollerTest, ADragOfEightPixelsOrLessScrollsNothingAndLeavesClicksAlone)
{
    press(100, 0);
    scroller.mouseDrag(event(96, 10));
    // 100 - 92 = 8 is exactly the threshold and still counts as a click.
    scroller.mouseDrag(event(92, 20));
    EXPECT_EQ(scroller.getViewPositionX(), 0);
    EXPECT_TRUE(interceptsClicks(*tile).first);
    scroller.mouseUp(event(92, 20));
    EXPECT_FALSE(scroller.isGliding());
    EXPECT_TRUE(interceptsClicks(scroller).first);
}

TEST_F(ScrollerTest, PastEightPixelsTheStepSinceTheLastMoveScrollsAndTheReleaseIsNoClick)
{
    press(100, 0);
    scroller.mouseDrag(event(95, 10));
    scroller.mouseDrag(event(91, 20)); // 9 pixels from the start: scrolls by all 9
    EXPECT_EQ(scroller.getViewPositionX(), 9);
    EXPECT_FALSE(interceptsClicks(scroller).first);
    EXPECT_FALSE(interceptsClicks(scroller).second);
    scroller.mouseDrag(event(85, 30));
    // 9 from the step before plus 91 - 85 = 6.
    EXPECT_EQ(scroller.getViewPositionX(), 15);
    scroller.mouseUp(event(85, 30));
    EXPECT_TRUE(interceptsClicks(scroller).first);
    EXPECT_TRUE(interceptsClicks(scroller).second);

    // Events of the scroller itself never switch the clicks off.
    downX = 100;
    // Passing false makes the scroller the event's origin instead of the tile. The drag still
    // scrolls, from 15 by 20 to 35.
    scroller.mouseDown(event(100, 100, false));
    scroller.mouseDrag(event(80, 110, false));
    EXPECT_TRUE(interceptsClicks(scroller).first);
    EXPECT_EQ(scroller.getViewPositionX(), 35);
}

TEST_F(ScrollerTest, AGlideAtOnePixelPerMillisecondDecaysAndStops)
{
    // 10 pixels in 10 ms: 1.0 px/ms to the right.
    drag(100, {95, 90});
    ASSERT_TRUE(scroller.isGliding());
    EXPECT_FLOAT_EQ(scroller.getGlideSpeed(), 1.0f);
    // Undoes the drag's own 10 pixels, so the position after a tick is the glide's travel alone.
    scroller.setViewPosition(0, 0);

    scroller.timerCallback(SxScroller::glideTimer);
    // The speed drops by 7 percent first and is then used for a 30 ms tick: 0.93 * 30 = 27.9.
    EXPECT_FLOAT_EQ(scroller.getGlideSpeed(), 0.93f);
    EXPECT_EQ(scroller.getViewPositionX(), 27); // 27.9 truncated

    int ticks = 1;
    float previous = scroller.getGlideSpeed();
    // The cap on ticks ends the loop even if the glide never stops.
    while (scroller.isGliding() && ticks < 1000)
    {
        scroller.timerCallback(SxScroller::glideTimer);
        ++ticks;
        const float decay = previous - scroller.getGlideSpeed();
        // Below 0.005 / 0.07 px/ms the decay is the fixed 0.005 px/ms (or what is left).
        if (previous < 0.07f)
        {
            // 0.07 lies just under the crossover at about 0.0714, so rounding near that point
            // cannot pick the wrong rule.
            EXPECT_NEAR(decay, std::min(previous, 0.005f), 1e-6f);
        }
        previous = scroller.getGlideSpeed();
    }
    EXPECT_EQ(scroller.getGlideSpeed(), 0.0f);
    // About 37 ticks bring the speed from 1.0 to below 0.07 and about 14 more use up the rest.
    EXPECT_LT(ticks, 100);
    EXPECT_GT(scroller.getViewPositionX(), 200);
}

TEST_F(ScrollerTest, SlowReleasesDoNotGlideAndEventsAtOneTimeCountAsOneMillisecondApart)
{
    // A quick start, then a last step of 1 pixel in 20 ms: too slow to glide.
    press(100, 0);
    // 20 pixels in 10 ms would be 2 px/ms, but only the last step before the release decides the
    // glide.
    scroller.mouseDrag(event(80, 10));
    scroller.mouseDrag(event(79, 30)); // 1 px in 20 ms = 0.05 px/ms
    scroller.mouseUp(event(79, 30));
    EXPECT_FALSE(scroller.isGliding());

    press(100, 100);
    // Counting a zero interval as 1 ms avoids a division by zero.
    scroller.mouseDrag(event(90, 100)); // same time stamp: 10 px in "1 ms"
    EXPECT_FLOAT_EQ(scroller.getGlideSpeed(), 10.0f);
    scroller.mouseUp(event(90, 100));
    EXPECT_TRUE(scroller.isGliding());
    // A press stops the glide where it is.
    press(50, 200);
    EXPECT_FALSE(scroller.isGliding());
}

TEST_F(ScrollerTest, ScrollToPositionAnimatesToTheClampedTargetAndRefusesTheCurrentPlace)
{
    MovesLog moves;
    scroller.callback = &moves;
    EXPECT_FALSE(scroller.scrollToPosition({0, 0}, false, false));
    EXPECT_FALSE(scroller.scrollToPosition({-50, 0}, false, false)); // clamps to here
    EXPECT_FALSE(scroller.isAnimatingScroll());

    // The furthest position is 1000 - 200 = 800, so 5000 is cut to that.
    ASSERT_TRUE(scroller.scrollToPosition({5000, 0}, false, false));
    int ticks = 0;
    int last = 0;
    while (scroller.isAnimatingScroll() && ticks < 100)
    {
        scroller.timerCallback(SxScroller::scrollTimer);
        // The clock moves after the tick, so the first tick sees no time elapsed.
        SxToolkitClock::advance(30);
        EXPECT_GE(scroller.getViewPositionX(), last);
        last = scroller.getViewPositionX();
        ++ticks;
    }
    // The fifteenth tick runs with 420 ms elapsed, past the animation's end, and lands exactly on
    // the target.
    EXPECT_EQ(ticks, 15); // 0, 30, ..., 390 and the last at 400 ms
    EXPECT_EQ(scroller.getViewPositionX(), 800);
    ASSERT_FALSE(moves.areas.empty());
    EXPECT_EQ(moves.areas.back(), juce::Rectangle<int>(800, 0, 200, 100));
}

TEST_F(ScrollerTest, KeepYHoldsTheVerticalPlaceAndAPressStopsTheAnimation)
{
    // A height of 400 in a view of 100 makes room for the vertical position 120.
    content->setSize(1000, 400);
    scroller.setViewPosition(0, 120);
    ASSERT_TRUE(scroller.scrollToPosition({300, 0}, false, true));
    scroller.timerCallback(SxScroller::scrollTimer);
    // 90 of 400 ms leaves the animation partway, so x must lie strictly between start and target.
    SxToolkitClock::advance(90);
    scroller.timerCallback(SxScroller::scrollTimer);
    const int x = scroller.getViewPositionX();
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 300);
    // The target's y was 0, and the last argument made the scroller ignore it.
    EXPECT_EQ(scroller.getViewPositionY(), 120);

    press(100, 0);
    EXPECT_FALSE(scroller.isAnimatingScroll());
    EXPECT_EQ(scroller.getViewPositionX(), x);
}

TEST_F(ScrollerTest, VerticalDragsScrollDownAndTheLookShowsNoBarsWithoutAThickness)
{
    content->setSize(200, 1000);
    scroller.horizontalDrag = false;
    // The event helper above fixes y at 50, so vertical drags need their own. The start is fixed
    // at y 100, so each press has to be made there.
    auto vertical = [this](float y, std::int64_t ms) {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {50.0f, y}, {}, 1.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, &scroller, tile, juce::Time(ms), {50.0f, 100.0f}, juce::Time(0), 1, false);
    };
    scroller.mouseDown(vertical(100, 0));
    scroller.mouseDrag(vertical(70, 10));
    EXPECT_EQ(scroller.getViewPositionY(), 30);
    scroller.mouseUp(vertical(70, 10));

    EXPECT_EQ(scroller.getScrollBarThickness(), 0);
    EXPECT_EQ(scroller.getMaximumVisibleWidth(), 200);
    // The content is taller than the view, so a vertical bar is due, and its 10 pixels come off
    // the width of 200.
    scroller.setScrollBarThickness(10);
    EXPECT_EQ(scroller.getMaximumVisibleWidth(), 190);

    scroller.dragEnabled = false;
    // With dragging disabled even a 50 pixel drag leaves the view at 30.
    scroller.mouseDown(vertical(100, 100));
    scroller.mouseDrag(vertical(50, 110));
    EXPECT_EQ(scroller.getViewPositionY(), 30);
}

TEST(SxScrollerDestructionTest, DeletesTheContentsChildrenLastFirst)
{
    // Declared before the content and its children, which write to it as they are destroyed.
    juce::StringArray log;
    struct Logged : juce::Component
    {
        Logged(const juce::String& n, juce::StringArray& l) : juce::Component(n), log(l) {}
        ~Logged() override { log.add(getName()); }
        juce::StringArray& log;
    };
    juce::Component content; // not owned by the scroller
    {
        SxScroller scroller("list");
        // Passing false leaves the content with the test, yet its children are still deleted when
        // the scroller goes, which is why they are created with new and not kept.
        scroller.setViewedComponent(&content, false);
        for (auto name : {"0", "1", "2"})
            content.addAndMakeVisible(new Logged(name, log));
    }
    EXPECT_EQ(log.joinIntoString(","), "2,1,0");
    EXPECT_EQ(content.getNumChildComponents(), 0);
}
