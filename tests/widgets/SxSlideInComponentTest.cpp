/*
 * Plays the life of a slide-in panel on a controlled clock: it slides in from the right, anchors
 * itself to the panel area, reports how it was closed, slides out and deletes itself. show opens a
 * panel and returns the timeline that a test then runs forward in milliseconds. The fake host
 * supplies the panel area and the list of modal components, and the recording owner collects the
 * callbacks. Since a panel ends its own life, the fixture watches it through a pointer that turns
 * null.
 */
#include <gtest/gtest.h>

#include "tests/support/ComponentSearch.h"
#include "tests/widgets/DialogTimeline.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxSlideInComponent.h"

namespace
{
struct RecordingOwner : SxSlideInComponentCallback
{
    void panelClosed(SxSlideInComponent* panel) override { events.add("closed " + panel->getName()); }
    void panelDismissed(SxSlideInComponent* panel) override { events.add("dismissed " + panel->getName()); }
    juce::StringArray events;
};

class SlideInTest : public testing::Test
{
protected:
    void SetUp() override { SxToolkitClock::set(10000); }
    void TearDown() override
    {
        // Null if the panel has already deleted itself, which makes this a no-op. Otherwise the
        // panel goes here, while host and owner still exist.
        delete panel.getComponent();
        SxToolkitClock::reset();
    }

    // Shows a panel with a content component and plays it from then on.
    DialogTimeline show(SxSlideInComponent* created)
    {
        panel = created;
        auto* content = new juce::Component("content");
        content->setSize(50, 50);
        created->showPanel("Details", content, "Close");
        return DialogTimeline(created, created, &created->animator,
                              {SxSlideInComponent::slideInTimer, SxSlideInComponent::anchorTimer,
                               SxSlideInComponent::deleteTimer});
    }

    juce::Button* closeButton() const
    {
        // The button is found by name among the direct children; null means there is none, so
        // tests assert on it before using it.
        for (auto* child : panel->getChildren())
            if (child->getName() == "closeButton")
                return dynamic_cast<juce::Button*>(child);
        return nullptr;
    }

    FakeToolkitHost host;
    RecordingOwner owner;
    // A SafePointer becomes null when its component is deleted, so comparing it with null tells
    // whether the panel still exists.
    juce::Component::SafePointer<SxSlideInComponent> panel;
};
} // namespace

TEST_F(SlideInTest, StartsOutsideTheRightEdgeAndReachesXZeroAfter400Ms)
{
    auto timeline = show(new SxSlideInComponent("slideIn", &owner));
    EXPECT_EQ(describePlace(panel->getParentComponent()), describePlace(&host.panelArea));
    // The x equals the panel's own width, so it starts just beyond the right edge of the area.
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(256, 0, 256, 700));
    EXPECT_EQ(describePlaces(host.modal), juce::StringArray(describePlace(panel.getComponent())));
    EXPECT_FALSE(host.lastAlertSound);
    ASSERT_NE(panel->inside, nullptr);
    EXPECT_EQ(panel->inside->getName(), "PanelInsideComponent");
    // The inside leaves 33 pixels free above and below: 700 - 2 * 33 = 634. The button sits in the
    // lower strip, centred at (256 - 100) / 2 = 78.
    EXPECT_EQ(panel->inside->getBounds(), juce::Rectangle<int>(0, 33, 256, 634));
    EXPECT_EQ(panel->inside->getNumChildComponents(), 1);
    ASSERT_NE(closeButton(), nullptr);
    EXPECT_EQ(closeButton()->getBounds(), juce::Rectangle<int>(78, 670, 100, 23));

    timeline.run(100);
    EXPECT_EQ(panel->getX(), 256) << "nothing moves in the first 100 ms";
    timeline.run(40);
    EXPECT_GT(panel->getX(), 0);
    EXPECT_LT(panel->getX(), 256);
    // 100 + 40 + 260 makes 400 ms: the 100 ms wait and then the slide itself.
    timeline.run(260);
    EXPECT_EQ(panel->getX(), 0);

    // Anchored 350 ms after the slide began, it then follows the panel area.
    timeline.run(50);
    EXPECT_EQ(sxStoredBoundsExpression(*panel), "parent.width - 256, 0, left + parent.width, top+parent.height");
    // The anchored expression gives x = 256 - 256 = 0 and takes the new height. The panel follows
    // with no call of its own.
    host.panelArea.setSize(256, 500);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 256, 500));
}

TEST_F(SlideInTest, CloseButtonReportsOnceSlidesOutAndDeletesThePanel1000MsLater)
{
    auto timeline = show(new SxSlideInComponent("slideIn", &owner));
    timeline.run(500);
    panel->buttonClicked(closeButton());
    EXPECT_EQ(owner.events, juce::StringArray("closed slideIn"));
    // The panel stops being modal at once, while it is still on screen and sliding out.
    EXPECT_TRUE(host.modal.empty());
    panel->dismiss();
    EXPECT_EQ(owner.events.size(), 1) << "only the first close counts";

    timeline.run(500);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getX(), 257) << "slid out past the right edge";
    // 500 + 499 is one millisecond short of the delay, so the panel must still be there; the next
    // one deletes it.
    timeline.run(499);
    EXPECT_NE(panel, nullptr);
    timeline.run(1);
    EXPECT_EQ(panel, nullptr);
}

TEST_F(SlideInTest, DismissDuringTheSlideInReportsDismissalAndNeverComesBack)
{
    auto timeline = show(new SxSlideInComponent("slideIn", &owner));
    timeline.run(200);
    panel->dismiss();
    EXPECT_EQ(owner.events, juce::StringArray("dismissed slideIn"));
    // If the anchor timer kept running, it would fire at 450 ms and pull the panel back to x 0
    // during the slide-out.
    EXPECT_FALSE(panel->isTimerRunning(SxSlideInComponent::anchorTimer));
    timeline.run(500);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getX(), 257);
    timeline.run(500);
    EXPECT_EQ(panel, nullptr);
}

TEST_F(SlideInTest, TheDocumentActiveFormLetsOnlyTheDocumentViewTakeEvents)
{
    // Never shown and held on the stack, as only its answer about modal events is asked for.
    SxSlideInComponentDocumentActive active("active", nullptr);
    EXPECT_TRUE(active.canModalEventBeSentToComponent(&host.documentView));
    EXPECT_FALSE(active.canModalEventBeSentToComponent(&host.mainComponent));
    EXPECT_FALSE(active.canModalEventBeSentToComponent(nullptr));

    // Without a callback it still closes.
    auto timeline = show(new SxSlideInComponentDocumentActive("active2", nullptr));
    timeline.run(500);
    // The owner is null here, so closing has nobody to report to but must still lead to the
    // deletion.
    panel->closePanel();
    timeline.run(1000);
    EXPECT_EQ(panel, nullptr);
}
