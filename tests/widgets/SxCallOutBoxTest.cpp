/*
 * Checks where a call-out box places itself around its target, how it is dismissed and how its
 * bubble is painted. The tests build a box over a plain content component and a fake host's main
 * window, then read geometry, flags and pixels directly. Dismissal is observed from three sides:
 * the box's own flags, the owner's callback count and the host's modal list. The box does not own
 * its content, so the tests keep it in a smart pointer declared before the box, or release it and
 * delete it by hand.
 */
#include <gtest/gtest.h>

#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/SxCallOutBox.h"

namespace
{
class CountingOwner : public SxControlChangedCallback
{
public:
    void controlChanged(juce::Component*) override { ++told; }
    int told = 0;
};

// The default of 200 x 100 is what the 240-pixel width in the first test is derived from.
std::unique_ptr<SxComponent> content(int w = 200, int h = 100)
{
    auto component = std::make_unique<SxComponent>("content");
    component->setSize(w, h);
    return component;
}
} // namespace

TEST(SxCallOutBoxTest, VerticalOnlyBoxAtTheTopOpensBelowItsTarget)
{
    FakeToolkitHost host;
    auto inside = content();
    const juce::Rectangle<int> target(600, 0, 60, 30);
    SxCallOutBox box(inside.get(), target, &host.mainWindow, true);
    // The arrow points at the middle of the target's lower edge: x = 600 + 60 / 2 = 630, y = 0 +
    // 30 = 30.
    EXPECT_EQ(box.getArrowTarget(), juce::Point<float>(630.0f, 30.0f));
    EXPECT_GT(box.getBounds().getCentreY(), target.getBottom());
    // Content plus the 20-pixel border on each side.
    EXPECT_EQ(box.getBounds().getWidth(), 240);
    EXPECT_EQ(inside->getBounds(), juce::Rectangle<int>(20, 20, 200, 100));

    // Close to the bottom edge it opens above.
    SxCallOutBox low(content().release(), {600, 770, 60, 30}, &host.mainWindow, true);
    // Now the arrow meets the target's upper edge, y = 770, because a box below y = 800 would not
    // fit.
    EXPECT_EQ(low.getArrowTarget(), juce::Point<float>(630.0f, 770.0f));
    EXPECT_LT(low.getBottom(), 800);
    // The pointer was released from its smart pointer, so it must be freed here. A JUCE component
    // detaches itself from its parent when destroyed, so the box can still be destroyed
    // afterwards.
    delete low.getContent();
}

TEST(SxCallOutBoxTest, HorizontalBoxAtTheRightEdgeOpensToTheLeft)
{
    FakeToolkitHost host;
    auto inside = content(120, 120);
    const juce::Rectangle<int> target(1230, 400, 40, 30);
    SxHorizontalCallOutBox box(inside.get(), target, &host.mainWindow, false);
    // The position is computed in the constructor, so a changed arrow size takes effect in the
    // bounds after refreshPosition().
    box.setArrowSize(0.0f);
    box.refreshPosition();
    EXPECT_EQ(box.getArrowTarget(), juce::Point<float>(1230.0f, 415.0f));
    // The transparent border may overlap the target, so the right edge is allowed to pass x = 1230
    // by the border size.
    EXPECT_LE(box.getRight(), 1230 + box.getBorderSize());
    EXPECT_LT(box.getBounds().getCentreX(), target.getX());

    // With room on the right it opens to the right.
    SxHorizontalCallOutBox left(content(120, 120).release(), {100, 400, 40, 30}, &host.mainWindow, false);
    left.refreshPosition();
    EXPECT_EQ(left.getArrowTarget(), juce::Point<float>(140.0f, 415.0f));
    delete left.getContent();
}

TEST(SxCallOutBoxTest, DismissTellsTheOwnerOnceAndDeletingKeepsTheContent)
{
    FakeToolkitHost host;
    auto inside = content();
    CountingOwner owner;
    auto box = std::make_unique<SxCallOutBox>(inside.get(), juce::Rectangle<int>(100, 100, 40, 20), &host.mainWindow,
                                              false);
    box->owner = &owner;
    host.showModal(box.get(), false);

    box->dismiss();
    // The second call must change nothing: the owner's count and the host's modalEnds both stay at
    // 1.
    box->dismiss();
    EXPECT_EQ(owner.told, 1);
    EXPECT_TRUE(box->isDismissed());
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(host.modal.empty());
    EXPECT_EQ(host.modalEnds, 1);

    // Destroying the box has to unparent the content without deleting it; reading the name
    // afterwards shows that the component is still alive.
    box.reset();
    EXPECT_EQ(inside->getParentComponent(), nullptr);
    EXPECT_EQ(inside->getName(), "content");
}

TEST(SxCallOutBoxTest, OnlyEscapeClosesTheBox)
{
    FakeToolkitHost host;
    auto inside = content();
    CountingOwner owner;
    SxCallOutBox box(inside.get(), {100, 100, 40, 20}, &host.mainWindow, false);
    box.owner = &owner;
    // These keys must be returned as unhandled and leave the box open, even Return and Space,
    // which often trigger buttons.
    for (const auto& key : {juce::KeyPress('a'), juce::KeyPress(juce::KeyPress::returnKey),
                            juce::KeyPress(juce::KeyPress::spaceKey)})
        EXPECT_FALSE(box.keyPressed(key)) << key.getTextDescription();
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(owner.told, 0);

    EXPECT_TRUE(box.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(owner.told, 1);
}

TEST(SxCallOutBoxTest, WhileQuittingADismissalOnlyMarksTheBox)
{
    FakeToolkitHost host;
    // Must be set before dismiss(): with it, the dismissed flag is set but the box stays visible
    // and the owner hears nothing.
    host.quitting = true;
    auto inside = content();
    CountingOwner owner;
    SxCallOutBox box(inside.get(), {100, 100, 40, 20}, &host.mainWindow, false);
    box.owner = &owner;
    box.dismiss();
    EXPECT_TRUE(box.isDismissed());
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(owner.told, 0);
}

TEST(SxCallOutBoxTest, DisappearingDismissesOnceAndCanvasEventsPassOnlyWhenAllowed)
{
    FakeToolkitHost host;
    auto inside = content();
    CountingOwner owner;
    SxCallOutBox box(inside.get(), {100, 100, 40, 20}, &host.mainWindow, false);
    box.owner = &owner;
    // A window-less box is never showing: the watcher's report dismisses it.
    box.componentVisibilityChanged();
    // The second report finds the box already dismissed, so the owner's count stays at 1.
    box.componentVisibilityChanged();
    EXPECT_EQ(owner.told, 1);

    EXPECT_FALSE(box.canModalEventBeSentToComponent(&host.documentView));
    // The flag opens the document view alone; the main component stays blocked while it is set.
    box.allowCanvasEvents = true;
    EXPECT_TRUE(box.canModalEventBeSentToComponent(&host.documentView));
    EXPECT_FALSE(box.canModalEventBeSentToComponent(&host.mainComponent));
}

TEST(SxCallOutBoxTest, TheBubbleIsFilledGreyAtItsFillAlpha)
{
    FakeToolkitHost host;
    auto inside = content(100, 60);
    SxCallOutBox box(inside.get(), {400, 100, 40, 20}, &host.mainWindow, true);
    const auto centre = box.getLocalBounds().getCentre();
    EXPECT_EQ(paintedImage(box).getPixelAt(centre.x, centre.y), juce::Colour(58, 58, 58));
    box.fillAlpha = 0.5f;
    // Half of 255 is 127.5, which rounds to 128.
    EXPECT_EQ(paintedImage(box).getPixelAt(centre.x, centre.y).getAlpha(), 128);
}
