/*
 * Plays guided tours of bubbles over a fake window and checks which bubbles appear, where they sit
 * and what is left afterwards. The fixture swaps the global modal wait for a lambda, which runs
 * inside show() for each bubble that is shown. It records the bubble, runs an optional hook and
 * presses Escape, so by the time show() returns the tour is over and the recorded lists are ready
 * to check. Because the wait is global, the fixture must put the old one back.
 */
#include <gtest/gtest.h>

#include "extras/controls/SxPopupWizardController.h"
#include "extras/controls/SxWizardController.h"
#include "tests/widgets/FakeToolkitHost.h"

namespace
{
// A fake main component (1280 x 800) with a scratch settings store and three
// targets: one in the middle, one on the bottom edge, one at the right edge.
// The tour's wait records each bubble as the user sees it and dismisses it
// with Escape.
struct TourFixture
{
    // Holds copies, because the bubble itself is gone by the time a test reads them.
    struct Seen
    {
        juce::Rectangle<int> box;
        juce::Point<float> arrow;
        juce::Rectangle<int> content;
        juce::String text;
    };

    TourFixture()
    {
        host.useScratchSettings();
        middle.setBounds(600, 380, 80, 40);
        bottom.setBounds(600, 770, 80, 30);
        right.setBounds(1230, 380, 50, 40);
        for (auto* c : {&middle, &bottom, &right})
            host.mainComponent.addAndMakeVisible(c);
        // Kept before the swap so that the destructor can restore it: the new lambda captures this
        // and must not outlive the fixture.
        savedLoop = sxWizardModalLoop();
        sxWizardModalLoop() = [this](juce::Component& modal) {
            auto& box = dynamic_cast<SxWizardCallOutBox&>(modal);
            auto* content = box.getContent();
            // Relies on the label being the content's first child; another order of children would
            // give null here.
            auto* label = dynamic_cast<juce::Label*>(content->getChildComponent(0));
            seen.push_back({box.getBounds(), box.getArrowTarget(), content->getBounds(), label->getText()});
            labels.push_back(label);
            // Turns null when the box is deleted. The hook may do that, and the key press below
            // must then not reach a dead object.
            juce::Component::SafePointer<juce::Component> alive(&box);
            if (beforeDismiss)
                beforeDismiss(box);
            if (alive != nullptr)
                box.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
        };
    }
    ~TourFixture() { sxWizardModalLoop() = savedLoop; }


    FakeToolkitHost host;
    juce::Component middle{"middle"}, bottom{"bottom"}, right{"right"};
    std::function<void(juce::Component&)> savedLoop;
    // Runs after the bubble has been recorded, so during the first bubble seen.size() is already
    // 1.
    std::function<void(juce::Component& bubble)> beforeDismiss;
    std::vector<Seen> seen;
    std::vector<juce::Component::SafePointer<juce::Component>> labels;
};
} // namespace

// seen grows across calls, so the counts are running totals: 2 after the first tour, still 2 after
// the unforced repeat, 4 after the forced one.
TEST(SxPopupWizardControllerTest, TourRunsOncePerNameUnlessForced)
{
    TourFixture f;
    const std::vector<SxPopupWizardTip> tips = {{"First", &f.middle, true}, {"Second", &f.middle, false}};
    SxPopupWizardController::show("start", tips, false);
    ASSERT_EQ(f.seen.size(), 2u);
    EXPECT_EQ(f.seen[0].text, "First");
    EXPECT_EQ(f.seen[1].text, "Second");
    EXPECT_TRUE(f.host.modal.empty());

    SxPopupWizardController::show("start", tips, false);
    EXPECT_EQ(f.seen.size(), 2u);
    SxPopupWizardController::show("start", tips, true);
    EXPECT_EQ(f.seen.size(), 4u);
    // An empty tour still marks its name as requested.
    SxPopupWizardController::show("empty", {}, false);
    EXPECT_EQ(f.host.settings->getValue(SxPopupWizardController::settingsKey("empty"), "absent"), "");
}

TEST(SxPopupWizardControllerTest, BubblesAvoidTheWindowEdges)
{
    TourFixture f;
    SxPopupWizardController::show("edges",
                                  {{"Below the middle", &f.middle, true},
                                   {"Above the bottom edge", &f.bottom, true},
                                   {"Left of the right edge", &f.right, false}},
                                  false);
    ASSERT_EQ(f.seen.size(), 3u);
    const auto middle = f.middle.getBounds(), bottom = f.bottom.getBounds(), right = f.right.getBounds();
    // The box may overlap its target by up to 20 pixels. The middle target ends at 380 + 40 = 420,
    // so the box may start at 400 or lower.
    EXPECT_GE(f.seen[0].box.getY(), middle.getBottom() - 20);
    EXPECT_EQ(f.seen[0].arrow, juce::Point<float>(640.0f, (float)middle.getBottom()));
    EXPECT_LE(f.seen[1].box.getBottom(), bottom.getY() + 20);
    EXPECT_EQ(f.seen[1].arrow, juce::Point<float>(640.0f, (float)bottom.getY()));
    EXPECT_LE(f.seen[2].box.getRight(), right.getX() + 20);
    // Beside the target the arrow meets the left edge at half height: (1230, 380 + 40 / 2) =
    // (1230, 400).
    EXPECT_EQ(f.seen[2].arrow, juce::Point<float>((float)right.getX(), (float)right.getCentreY()));
    for (const auto& s : f.seen)
        EXPECT_TRUE(juce::Rectangle<int>(0, 0, 1280, 800).contains(s.box)) << s.text;
}

TEST(SxPopupWizardControllerTest, LongTipWrapsAndGrowsInHeightOnly)
{
    TourFixture f;
    const juce::String shortText = "Brush size";
    const juce::String longText = "Drag across the canvas to paint with the chosen brush; the size and the pressure "
                                  "of the stroke follow the sliders beside this panel, and undo takes it back.";
    SxPopupWizardController::show("long", {{shortText, &f.middle, true}, {longText, &f.middle, true}}, false);
    ASSERT_EQ(f.seen.size(), 2u);
    EXPECT_LE(f.seen[1].content.getWidth(), 255);
    EXPECT_GT(f.seen[1].content.getWidth(), 200);
    // Measured against the short tip instead of a fixed height: if the short content were 25 high,
    // the long one would have to exceed 3 * (25 - 5) = 60.
    EXPECT_GT(f.seen[1].content.getHeight(), 3 * (f.seen[0].content.getHeight() - 5));
}

// Every dismissed bubble is deleted with its content and label, and a target
// that is gone by its turn is skipped (AddressSanitizer watches both).
TEST(SxPopupWizardControllerTest, DismissedBubblesGoWithTheirContentAndGoneTargetsAreSkipped)
{
    TourFixture f;
    auto* doomed = new juce::Component("doomed");
    f.host.documentView.addAndMakeVisible(doomed);
    doomed->setBounds(100, 100, 30, 30);
    // Deletes the second target while the first bubble waits. At the next bubble the count is 2,
    // so the delete can't run twice.
    f.beforeDismiss = [&](juce::Component&) {
        if (f.seen.size() == 1)
            delete doomed;
    };
    SxPopupWizardController::show("gone", {{"One", &f.middle, true}, {"Two", doomed, true}, {"Three", &f.right, false}},
                                  false);
    ASSERT_EQ(f.seen.size(), 2u);
    EXPECT_EQ(f.seen[1].text, "Three");
    EXPECT_EQ(f.seen[0].arrow, juce::Point<float>(640.0f, 420.0f));
    for (auto& label : f.labels)
        EXPECT_EQ(label.getComponent(), nullptr);
    EXPECT_EQ(f.host.mainComponent.getNumChildComponents(), 4); // the document view and the targets
}

// The main component may delete a bubble while it waits (its window closes):
// the tour deletes the content once and goes on.
TEST(SxPopupWizardControllerTest, BubbleDeletedByItsParentDuringTheWait)
{
    TourFixture f;
    f.beforeDismiss = [&](juce::Component& bubble) {
        // Leaves the wait's safe pointer null, so no Escape is sent to this bubble; the second one
        // is dismissed as usual.
        if (f.seen.size() == 1)
            delete &bubble;
    };
    SxPopupWizardController::show("closed", {{"One", &f.middle, true}, {"Two", &f.right, false}}, false);
    ASSERT_EQ(f.seen.size(), 2u);
    EXPECT_EQ(f.labels[0].getComponent(), nullptr);
    EXPECT_EQ(f.host.mainComponent.getNumChildComponents(), 4);
}
