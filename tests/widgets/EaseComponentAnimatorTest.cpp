#include <gtest/gtest.h>

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxComponent.h"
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

// The toolkit clock fixed at a start time; tick() moves it on and runs one
// timer callback, as the 10 ms timer would.
class AnimatorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SxToolkitClock::set(5000);
        parent.setBounds(0, 0, 800, 600);
        parent.addAndMakeVisible(row);
        row.setBounds(0, 0, 100, 40);
    }
    void TearDown() override { SxToolkitClock::reset(); }

    void tick(EaseComponentAnimator& a, int ms)
    {
        SxToolkitClock::advance(ms);
        a.timerCallback();
    }

    juce::Component parent{"page"};
    juce::Component row{"row"};
    EaseComponentAnimator animator;
};
} // namespace

TEST(ComputeEasingTest, EveryCurveStartsAtBAndEndsAtBPlusC)
{
    const float b = 10.0f, c = 50.0f, d = 400.0f;
    for (int type = 0; type <= 17; ++type)
    {
        EXPECT_NEAR(computeEasing(type, 0.0f, b, c, d), b, 1e-3f) << "type " << type;
        EXPECT_NEAR(computeEasing(type, d, b, c, d), b + c, 1e-3f) << "type " << type;
        // Negative changes work the same way.
        EXPECT_NEAR(computeEasing(type, d, b, -c, d), b - c, 1e-3f) << "type " << type;
    }
    for (int type : {5, 8, 2, 11, 17})
    {
        EXPECT_NEAR(computeEasing(type, d / 2.0f, b, c, d), b + c / 2.0f, 1e-3f) << "type " << type;
        // Continuous: just before and after the middle lie close to it (circ
        // in-out is steep there, hence the width of the margin).
        EXPECT_NEAR(computeEasing(type, d / 2.0f - 0.01f, b, c, d), b + c / 2.0f, 0.02f * c) << "type " << type;
        EXPECT_NEAR(computeEasing(type, d / 2.0f + 0.01f, b, c, d), b + c / 2.0f, 0.02f * c) << "type " << type;
    }
    EXPECT_EQ(computeEasing(18, 100.0f, b, c, d), 0.0f);
    EXPECT_EQ(computeEasing(-1, 100.0f, b, c, d), 0.0f);
}

TEST(ComputeEasingTest, CurvesHaveTheirShapes)
{
    const float b = 0.0f, c = 100.0f, d = 100.0f;
    // Back out overshoots the end before it settles; back in dips below the start.
    EXPECT_GT(computeEasing(10, 50.0f, b, c, d), 50.0f);
    float highest = 0.0f;
    for (int t = 0; t < 100; ++t)
        highest = std::max(highest, computeEasing(10, (float)t, b, c, d));
    EXPECT_GT(highest, 100.0f);
    EXPECT_LT(computeEasing(9, 20.0f, b, c, d), 0.0f);
    // Sine in starts slowly, sine out quickly; quad in at half time is a quarter.
    EXPECT_LT(computeEasing(0, 50.0f, b, c, d), 50.0f);
    EXPECT_GT(computeEasing(1, 50.0f, b, c, d), 50.0f);
    EXPECT_NEAR(computeEasing(3, 50.0f, b, c, d), 25.0f, 1e-4f);
    // Bounce out touches the end at 1/2.75 of the time; bounce in mirrors it.
    EXPECT_NEAR(computeEasing(16, 100.0f / 2.75f, b, c, d), 100.0f, 1e-3f);
    EXPECT_NEAR(computeEasing(15, 100.0f - 100.0f / 2.75f, b, c, d), 0.0f, 1e-3f);
    // Elastic out has passed the end and swings back.
    EXPECT_GT(computeEasing(13, 10.0f, b, c, d), 100.0f);
}

TEST_F(AnimatorTest, ZeroMillisecondsEndsOnTheFirstTickAtTheTarget)
{
    animator.animateComponent(&row, {50, 60, 100, 40}, 1.0f, 0, false, 1.0, 1.0, 10);
    EXPECT_TRUE(animator.isAnimating(&row));
    EXPECT_TRUE(animator.isTimerRunning());
    tick(animator, 10);
    EXPECT_EQ(row.getBounds(), juce::Rectangle<int>(50, 60, 100, 40));
    EXPECT_FALSE(animator.isAnimating());
    EXPECT_FALSE(animator.isTimerRunning());
}

TEST_F(AnimatorTest, MovesAlongTheCurveAndReAnimatingRestartsTheSameTaskFromWhereItIs)
{
    // Quad in: a quarter of the way at half the time.
    animator.animateComponent(&row, {200, 0, 100, 40}, 1.0f, 100, false, 1.0, 1.0, 3);
    tick(animator, 50);
    EXPECT_EQ(row.getX(), 50);

    animator.animateComponent(&row, {0, 0, 100, 40}, 1.0f, 100, false, 1.0, 1.0, 3);
    EXPECT_EQ(animator.getNumTasks(), 1);
    EXPECT_EQ(animator.getComponentDestination(&row), juce::Rectangle<int>(0, 0, 100, 40));
    tick(animator, 50);
    EXPECT_EQ(row.getX(), 37); // 50 - 50 / 4, truncated
    tick(animator, 50);
    EXPECT_EQ(row.getX(), 0);
    EXPECT_FALSE(animator.isAnimating(&row));
}

TEST_F(AnimatorTest, AnimatingClearsThePositionerAndGrowingEdgesRoundUp)
{
    sxSetBounds(row, "10, 10, left + 100, top + 40");
    animator.animateComponent(&row, {10, 10, 201, 81}, 1.0f, 100, false, 1.0, 1.0, 3);
    EXPECT_EQ(row.getPositioner(), nullptr);
    tick(animator, 50);
    // right 110 + 101 / 4 = 135.25 and bottom 50 + 41 / 4 = 60.25 round up.
    EXPECT_EQ(row.getBounds(), juce::Rectangle<int>(10, 10, 126, 51));
}

TEST_F(AnimatorTest, FadeInStartsFromZeroUnlessAlreadyFullyVisible)
{
    animator.fadeIn(&row, 100);
    EXPECT_FALSE(animator.isAnimating(&row));
    EXPECT_EQ(row.getAlpha(), 1.0f);

    row.setAlpha(0.5f);
    animator.fadeIn(&row, 100);
    ASSERT_TRUE(animator.isAnimating(&row));
    EXPECT_EQ(row.getAlpha(), 0.0f);
    tick(animator, 50);
    EXPECT_NEAR(row.getAlpha(), 1.0f - std::cos(juce::MathConstants<float>::halfPi * 0.5f), 0.01f);
    tick(animator, 50);
    EXPECT_EQ(row.getAlpha(), 1.0f);
    EXPECT_TRUE(row.isVisible());
    EXPECT_FALSE(animator.isAnimating());

    // A hidden component fades in too.
    row.setVisible(false);
    animator.fadeIn(&row, 0);
    EXPECT_TRUE(row.isVisible());
    tick(animator, 10);
    EXPECT_EQ(row.getAlpha(), 1.0f);
}

TEST_F(AnimatorTest, FadeOutOfANonShowingComponentOrInZeroMillisecondsHidesWithoutATask)
{
    // Without a window nothing is showing, so both cases hide at once.
    for (int ms : {0, 300})
    {
        row.setVisible(true);
        animator.fadeOut(&row, ms);
        EXPECT_FALSE(row.isVisible()) << ms;
        EXPECT_FALSE(animator.isAnimating()) << ms;
    }
    animator.fadeOut(nullptr, 100);
}

TEST_F(AnimatorTest, AProxyFadesInPlaceOfTheHiddenComponentAndGoesAtTheEnd)
{
    animator.animateComponent(&row, row.getBounds(), 0.0f, 100, true, 1.0, 1.0, 1);
    EXPECT_FALSE(row.isVisible());
    ASSERT_EQ(parent.getNumChildComponents(), 2);
    auto* proxy = parent.getChildComponent(0); // placed behind the row
    EXPECT_NE(proxy->getName(), "row");
    EXPECT_EQ(proxy->getBounds(), row.getBounds());
    EXPECT_FALSE(interceptsClicks(*proxy).first);

    tick(animator, 50);
    EXPECT_NEAR(proxy->getAlpha(), 1.0f - std::sin(juce::MathConstants<float>::halfPi * 0.5f), 0.01f);
    tick(animator, 50);
    EXPECT_EQ(parent.getNumChildComponents(), 1);
    EXPECT_FALSE(row.isVisible()); // faded to alpha 0
    EXPECT_FALSE(animator.isAnimating());
}

TEST_F(AnimatorTest, AComponentDeletedMidFadeLetsItsProxyFinishTheFade)
{
    auto* doomed = new juce::Component("doomed");
    parent.addAndMakeVisible(doomed);
    doomed->setBounds(0, 50, 100, 40);
    animator.animateComponent(doomed, doomed->getBounds(), 0.0f, 100, true, 1.0, 1.0, 1);
    ASSERT_EQ(parent.getNumChildComponents(), 3);
    delete doomed;

    tick(animator, 50);
    EXPECT_TRUE(animator.isAnimating());
    EXPECT_EQ(parent.getNumChildComponents(), 2); // the row and the proxy
    tick(animator, 60);
    EXPECT_FALSE(animator.isAnimating());
    EXPECT_EQ(parent.getNumChildComponents(), 1);

    // Without a proxy the task of a deleted component ends at the next tick.
    auto* gone = new juce::Component("gone");
    parent.addAndMakeVisible(gone);
    animator.animateComponent(gone, {0, 0, 10, 10}, 1.0f, 500, false, 1.0, 1.0, 1);
    delete gone;
    tick(animator, 10);
    EXPECT_FALSE(animator.isAnimating());
}

TEST_F(AnimatorTest, APageDeletedMidFadeTakesTheProxyWithItAndTheTaskLeavesItAlone)
{
    // A page that deletes its children deletes the proxies of its fading rows.
    auto page = std::make_unique<SxComponent>("page");
    page->setBounds(0, 0, 256, 400);
    for (int i = 0; i < 3; ++i)
    {
        auto* fading = new juce::Component(juce::String(i));
        page->addAndMakeVisible(fading);
        fading->setBounds(0, i * 40, 256, 40);
        animator.animateComponent(fading, fading->getBounds(), 0.0f, 300, true, 1.0, 1.0, 1);
    }
    ASSERT_EQ(page->getNumChildComponents(), 6);
    tick(animator, 30);
    page.reset();

    tick(animator, 30);
    EXPECT_FALSE(animator.isAnimating());
    EXPECT_FALSE(animator.isTimerRunning());

    // A plain parent only lets go of its children: the task still owns the
    // proxy, keeps fading it and deletes it at the end (no leak).
    {
        juce::Component plainPage;
        auto fading = std::make_unique<juce::Component>("row");
        plainPage.addAndMakeVisible(fading.get());
        fading->setBounds(0, 0, 100, 40);
        animator.animateComponent(fading.get(), fading->getBounds(), 0.0f, 100, true, 1.0, 1.0, 1);
    }
    tick(animator, 50);
    EXPECT_TRUE(animator.isAnimating());
    tick(animator, 60);
    EXPECT_FALSE(animator.isAnimating());
}

TEST_F(AnimatorTest, CancellingFinishesOnlyWhenAskedAndDestroyingMovesNothing)
{
    juce::Component other("other");
    parent.addAndMakeVisible(other);
    animator.animateComponent(&row, {300, 0, 100, 40}, 1.0f, 400, false, 1.0, 1.0, 1);
    animator.animateComponent(&other, {0, 300, 10, 10}, 1.0f, 400, false, 1.0, 1.0, 1);
    animator.cancelAnimation(&other, false);
    EXPECT_EQ(other.getBounds(), juce::Rectangle<int>());
    EXPECT_TRUE(animator.isAnimating(&row));

    animator.cancelAllAnimations(true);
    EXPECT_EQ(row.getBounds(), juce::Rectangle<int>(300, 0, 100, 40));
    EXPECT_FALSE(animator.isAnimating());

    {
        EaseComponentAnimator shortLived;
        shortLived.animateComponent(&row, {0, 0, 100, 40}, 1.0f, 400, false, 1.0, 1.0, 1);
    }
    EXPECT_EQ(row.getBounds(), juce::Rectangle<int>(300, 0, 100, 40));
}

TEST_F(AnimatorTest, ALinkedPanelKeepsItsBottomOnTheLinkedPanelsTop)
{
    EaseComponentAnimatorLinkedBottomToTopComponent stack;
    juce::Component lower("lower");
    parent.addAndMakeVisible(lower);
    lower.setBounds(0, 300, 256, 100);
    row.setBounds(0, 100, 256, 200);

    stack.animateLinkedComponent(&row, {0, 50, 256, 250}, 1.0f, 100, false, 1.0, 1.0, 3, &lower);
    tick(stack, 50);
    EXPECT_EQ(row.getY(), 87); // 100 - 50 / 4, truncated
    EXPECT_EQ(row.getBottom(), 300);

    lower.setTopLeftPosition(0, 260); // the lower panel moves meanwhile
    tick(stack, 20);
    EXPECT_EQ(row.getBottom(), 260);
    tick(stack, 40);
    EXPECT_FALSE(stack.isAnimating());
    EXPECT_EQ(row.getBounds(), juce::Rectangle<int>(0, 50, 256, 210));
}
