#include <gtest/gtest.h>

#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/SxComponent.h"
#include "widgets/SxToolkitClock.h"

TEST(SxComponentTest, DeletesItsChildrenLastFirstAndNotOnesRemovedEarlier)
{
    juce::StringArray log;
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
    component.dismiss();

    CountingCallback callback;
    component.modelInputCallback = &callback;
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
    EXPECT_EQ(sxStoredBoundsExpression(*child), expression);

    sxDeleteChildrenLastFirst(parent);
}

TEST(SxToolkitClockTest, TestsSetAndAdvanceTheClockUntilReset)
{
    SxToolkitClock::set(1000);
    SxToolkitClock::advance(250);
    EXPECT_EQ(SxToolkitClock::now(), 1250);
    SxToolkitClock::reset();
    EXPECT_GT(SxToolkitClock::now(), 0);
}

TEST(SxToolkitHostTest, TheFakeHostIsInstalledForItsLifetime)
{
    EXPECT_EQ(SxToolkitHost::getInstance(), nullptr);
    {
        FakeToolkitHost host;
        ASSERT_NE(SxToolkitHost::getInstance(), nullptr);
        EXPECT_EQ(SxToolkitHost::getInstance()->getDocumentView()->getName(), "documentView");
    }
    EXPECT_EQ(SxToolkitHost::getInstance(), nullptr);
}
