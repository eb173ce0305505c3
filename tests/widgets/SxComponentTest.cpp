/*
 * Checks the ground rules the widgets build on: who deletes child components, how a dismissal is
 * passed on, and how bounds written as text expressions are placed and kept up to date. An
 * expression is stored with its component and applied by a positioner, which follows the current
 * parent until it is removed. The last two tests cover the process-wide clock and host, which a
 * test has to put back after use because later tests share them.
 */
#include <gtest/gtest.h>

#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/SxComponent.h"
#include "widgets/SxToolkitClock.h"

TEST(SxComponentTest, DeletesItsChildrenLastFirstAndNotOnesRemovedEarlier)
{
    juce::StringArray log;
    // This child is owned by the test and outlives the parent. If the parent deleted it as well,
    // its name would show up in the log and it would be deleted twice.
    auto removed = std::make_unique<LoggingChild>("removed", log);
    {
        SxComponent parent("parent");
        for (auto name : {"first", "second", "third"})
            parent.addAndMakeVisible(new LoggingChild(name, log));
        parent.addAndMakeVisible(removed.get());
        parent.removeChildComponent(removed.get());
    }
    EXPECT_EQ(log.joinIntoString(","), "third,second,first");
}

TEST(SxComponentTest, DismissTellsTheCallbackOnceAndIsSilentWithoutOne)
{
    SxComponent component("panel");
    // With no callback set, this call only has to return without harm.
    component.dismiss();

    CountingCallback callback;
    component.modelInputCallback = &callback;
    // The result tells whether the component could be dismissed at all: a plain juce::Component
    // and a null pointer both give false.
    EXPECT_TRUE(sxDismiss(&component));
    EXPECT_EQ(callback.names, juce::StringArray("panel"));

    juce::Component plain;
    EXPECT_FALSE(sxDismiss(&plain));
    EXPECT_FALSE(sxDismiss(nullptr));
}

TEST(SxComponentTest, BoundsExpressionIsKeptAndIntegerBoundsSurviveOnlyWithoutThePositioner)
{
    juce::Component parent;
    parent.setBounds(0, 0, 400, 300);
    auto* child = new SxComponent("child");
    parent.addAndMakeVisible(child);

    const juce::String expression = "10, 20, left + parent.width - 20, top + 50";
    child->setBounds(expression);
    // The last two entries are the right and bottom edges, not a size. The right edge is 10 + 400
    // - 20 = 390, which gives a width of 380; a parent 500 wide gives 480.
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(10, 20, 380, 50));
    EXPECT_EQ(sxStoredBoundsExpression(*child), expression);

    // A live positioner re-applies the expression when the parent resizes.
    child->setBounds(5, 5, 40, 40);
    parent.setSize(500, 300);
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(10, 20, 480, 50));

    child->setPositioner(nullptr);
    child->setBounds(5, 5, 40, 40);
    parent.setSize(600, 300);
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(5, 5, 40, 40));
    // The text is kept apart from the positioner, so it can still be read after the positioner has
    // gone.
    EXPECT_EQ(sxStoredBoundsExpression(*child), expression);

    // The parent is a plain component and leaves its children alone, so the child made with new is
    // deleted here.
    sxDeleteChildrenLastFirst(parent);
}

TEST(SxComponentTest, AnExpressionNamingOtherComponentsWaitsForAParentWithoutAnError)
{
    struct Case
    {
        const char* expression;
        juce::Rectangle<int> placed, afterResize;
    };
    // In the second case the right edge is 400 - 10 = 390, so the width is 390 - 10 = 380, and 180
    // once the parent is 200 wide. In the third, the left edge is 60 + 5 = 65 and stays there,
    // because the caption does not move when the parent is resized.
    const Case cases[] = {
        {"0, 0, left + parent.width, top + parent.height", {0, 0, 400, 300}, {0, 0, 200, 100}},
        {"10, 20, parent.width - 10, top + 30", {10, 20, 380, 30}, {10, 20, 180, 30}},
        {"caption.right + 5, 0, left + 50, top + 20", {65, 0, 50, 20}, {65, 0, 50, 20}},
        // Only its own edges: placed at once.
        {"5, 5, left + 100, top + 40", {5, 5, 100, 40}, {5, 5, 100, 40}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expression);
        juce::Component parent;
        parent.setBounds(0, 0, 400, 300);
        juce::Component caption;
        // The expression finds its sibling by this component ID, not by the component's name.
        caption.setComponentID("caption");
        caption.setBounds(0, 0, 60, 20);
        parent.addAndMakeVisible(caption);
        SxComponent child("child");

        // The capture covers both the placing without a parent and the adding to one, since an
        // unresolved symbol could be reported at either step.
        testing::internal::CaptureStderr();
        child.setBounds(juce::String(c.expression));
        const auto before = child.getBounds();
        parent.addAndMakeVisible(child);
        const auto errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.find("Unknown symbol"), std::string::npos) << errors;
        // A dot marks an expression that refers to another component. Such a child has empty
        // bounds until it gets a parent.
        if (juce::String(c.expression).contains("."))
            EXPECT_TRUE(before.isEmpty());
        else
            EXPECT_EQ(before, c.placed);
        EXPECT_EQ(child.getBounds(), c.placed);
        EXPECT_EQ(sxStoredBoundsExpression(child), c.expression);
        parent.setSize(200, 100);
        EXPECT_EQ(child.getBounds(), c.afterResize);
        child.setPositioner(nullptr);
    }
}

TEST(SxComponentTest, APlacedComponentOutOfItsParentKeepsItsBoundsAndFollowsTheNextParent)
{
    juce::Component first, second;
    first.setBounds(0, 0, 400, 300);
    second.setBounds(0, 0, 200, 100);
    SxComponent child("child");
    first.addAndMakeVisible(child);

    testing::internal::CaptureStderr();
    sxSetBounds(child, "10, 20, parent.width - 10, top + 30");
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(10, 20, 380, 30));
    first.removeChildComponent(&child);
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(10, 20, 380, 30)) << "not sized from zeros";
    // With no parent to measure against, a size set by hand holds until the child is added
    // somewhere again.
    child.setSize(50, 10);
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(10, 20, 50, 10));

    second.addAndMakeVisible(child);
    // The right edge is now 200 - 10 = 190, so the width is 180. The same sum gives 280 for a
    // parent 300 wide and 80 for one 100 wide.
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(10, 20, 180, 30));
    second.setSize(300, 100);
    EXPECT_EQ(child.getWidth(), 280) << "follows the parent it was moved to";
    first.setSize(100, 100);
    EXPECT_EQ(child.getWidth(), 280) << "no longer follows the one it left";
    second.removeChildComponent(&child);
    first.addAndMakeVisible(child);
    EXPECT_EQ(child.getWidth(), 80);
    const auto errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("Unknown symbol"), std::string::npos) << errors;
    child.setPositioner(nullptr);
}

TEST(SxToolkitClockTest, TestsSetAndAdvanceTheClockUntilReset)
{
    SxToolkitClock::set(1000);
    SxToolkitClock::advance(250);
    EXPECT_EQ(SxToolkitClock::now(), 1250);
    // The clock is static, so a fixed time left behind would carry over into later tests.
    SxToolkitClock::reset();
    EXPECT_GT(SxToolkitClock::now(), 0);
}

TEST(SxToolkitHostTest, TheFakeHostIsInstalledForItsLifetime)
{
    // This holds only if no earlier test has left a host installed.
    EXPECT_EQ(SxToolkitHost::getInstance(), nullptr);
    {
        FakeToolkitHost host;
        ASSERT_NE(SxToolkitHost::getInstance(), nullptr);
        EXPECT_EQ(SxToolkitHost::getInstance()->getDocumentView()->getName(), "documentView");
    }
    EXPECT_EQ(SxToolkitHost::getInstance(), nullptr);
}
