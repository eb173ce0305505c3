#include <gtest/gtest.h>

#include "extras/controls/SxWizardController.h"
#include "tests/support/TestImages.h"
#include "tests/widgets/FakeToolkitHost.h"

namespace
{
// A fake main component (1280 x 800) with a scratch settings store; the
// wizards' wait is replaced by one that records the modal component and,
// when clickDuringWait is set, clicks it as the user would.
struct OnceOnlyWizardFixture
{
    OnceOnlyWizardFixture()
    {
        host.useScratchSettings();
        savedLoop = sxWizardModalLoop();
        sxWizardModalLoop() = [this](juce::Component& modal) {
            ++waits;
            waitedFor = modal.getBounds();
            if (clickDuringWait)
                modal.mouseDown(mouseEventAt(modal, {10.0f, 10.0f}));
        };
    }
    ~OnceOnlyWizardFixture()
    {
        sxWizardModalLoop() = savedLoop;
        // What a test leaves open goes with the fixture.
        for (auto* card : shown())
            delete card;
    }
    // The main component's children other than the document view.
    std::vector<juce::Component*> shown()
    {
        std::vector<juce::Component*> cards;
        for (auto* child : host.mainComponent.getChildren())
            if (child != &host.documentView)
                cards.push_back(child);
        return cards;
    }

    FakeToolkitHost host;
    std::function<void(juce::Component&)> savedLoop;
    int waits = 0;
    bool clickDuringWait = true;
    juce::Rectangle<int> waitedFor;
};
} // namespace

TEST(SxSingleWizardControllerTest, ShowsOncePerNameUnlessForced)
{
    OnceOnlyWizardFixture f;
    const auto picture = filledPicture(200, 100, juce::Colours::orange);
    juce::Component::SafePointer<juce::Component> first(
        SxSingleWizardController::show(picture, "intro", false, false, 40, true));
    ASSERT_NE(first.getComponent(), nullptr);
    EXPECT_EQ(f.host.modal, std::vector<juce::Component*>{first.getComponent()});
    EXPECT_TRUE(f.host.lastAlertSound);

    // A click outside while modal leaves it open; a click on it closes it.
    first->inputAttemptWhenModal();
    ASSERT_NE(first.getComponent(), nullptr);
    first->mouseUp(mouseEventAt(*first, {5.0f, 5.0f}));
    EXPECT_EQ(first.getComponent(), nullptr);
    EXPECT_TRUE(f.host.modal.empty());

    EXPECT_EQ(SxSingleWizardController::show(picture, "intro", false, false, 40, true), nullptr);
    EXPECT_TRUE(f.shown().empty());
    EXPECT_NE(SxSingleWizardController::show(picture, "other", false, false, 40, true), nullptr);
    juce::Component::SafePointer<SxSingleWizardController> forced(
        SxSingleWizardController::show(picture, "intro", true, true, 40, true));
    ASSERT_NE(forced.getComponent(), nullptr);
    // Closed while still fading in: the fade goes with the card.
    EXPECT_TRUE(forced->animator.isAnimating(forced.getComponent()));
    forced->dismiss();
    EXPECT_EQ(forced.getComponent(), nullptr);
}

TEST(SxSingleWizardControllerTest, CardIsHalfThePictureCentredOrAnchoredAboveTheBottom)
{
    OnceOnlyWizardFixture f;
    struct
    {
        int pictureW, pictureH, margin;
        bool centred;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {801, 120, 40, false, {640 - 200, 800 - 100, 400, 60}}, // odd width: W = 400; bottom 40 above the edge
        {400, 300, 40, true, {640 - 100, (800 - 150) / 2, 200, 150}},
        {0, 0, 10, true, {640, 400, 0, 0}}, // a picture that did not load
    };
    int n = 0;
    for (const auto& c : cases)
    {
        auto* card = SxSingleWizardController::show(filledPicture(c.pictureW, c.pictureH, juce::Colours::red),
                                                    "card" + juce::String(n++), false, false, c.margin, c.centred);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getBounds(), c.bounds) << c.pictureW << " x " << c.pictureH;
        card->dismiss();
    }
}

TEST(SxWizardControllerTest, CoverWaitsUntilClickedAndShowsOncePerName)
{
    OnceOnlyWizardFixture f;
    const auto picture = filledPicture(300, 200, juce::Colours::white);
    EXPECT_EQ(SxWizardController::show(picture, "tour", false), nullptr);
    EXPECT_EQ(f.waits, 1);
    EXPECT_EQ(f.waitedFor, juce::Rectangle<int>(0, 0, 1280, 800));
    EXPECT_FALSE(f.host.lastAlertSound);
    EXPECT_TRUE(f.host.modal.empty());
    EXPECT_TRUE(f.shown().empty());
    EXPECT_EQ(f.host.settings->getValue(SxWizardController::settingsKey("tour"), "absent"), "");

    EXPECT_EQ(SxWizardController::show(picture, "tour", false), nullptr);
    EXPECT_EQ(f.waits, 1);
    EXPECT_EQ(SxWizardController::show(picture, "tour", true), nullptr);
    EXPECT_EQ(f.waits, 2);
}

TEST(SxWizardControllerTest, CoverDarkensTheWindowAndFramesThePictureInItsMiddle)
{
    OnceOnlyWizardFixture f;
    f.clickDuringWait = false;
    auto* cover = SxWizardController::show(filledPicture(300, 200, juce::Colours::white), "frame", false);
    ASSERT_NE(cover, nullptr);
    juce::Image shot(juce::Image::ARGB, 1280, 800, true);
    {
        juce::Graphics g(shot);
        g.fillAll(juce::Colours::white);
        cover->paintEntireComponent(g, false);
    }
    // Black at 195 of 255 over white; the 150 x 100 picture at (565, 350).
    EXPECT_NEAR(shot.getPixelAt(10, 10).getRed(), 60, 2);
    EXPECT_EQ(shot.getPixelAt(640, 400), juce::Colours::white);
    EXPECT_EQ(shot.getPixelAt(565, 400).getRed(), 150); // the frame on the left edge
    cover->mouseDown(mouseEventAt(*cover, {1.0f, 1.0f}));
    EXPECT_TRUE(f.shown().empty());
}
