/*
 * Checks components that paint themselves, mostly by giving them a size, rendering them into an
 * image and comparing single pixels with the expected colour or alpha. The remaining tests cover
 * the modal overlay's life from construction to dismissal, the measuring of label text, the order
 * in which an update travels down a component tree, and the shrinking of a font to fit a box. Logs
 * and callbacks are handed over by address, so they are declared before the components that write
 * to them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/SxInputCloseComponent.h"
#include "widgets/SxLabel.h"
#include "widgets/SxPaintedComponents.h"
#include "widgets/SxRoundedComponent.h"

namespace
{
int alphaAt(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getAlpha();
}

// Writes its name to a shared log when updated, so the log's order is the order of the visit. The
// log is held by reference and must outlive the component.
class UpdateLog : public juce::Component, public SxUpdateComponent
{
public:
    UpdateLog(const juce::String& name, juce::StringArray& log) : juce::Component(name), log(log) {}
    // JUCE parents do not own their children; deleting them here frees those the test creates with
    // new and adds to this node.
    ~UpdateLog() override { deleteAllChildren(); }
    void update() override { log.add(getName()); }

private:
    juce::StringArray& log;
};
} // namespace

TEST(SxRoundedComponentTest, ShadowIsRenderedOnceAtTheFirstSizeAndStretchedLater)
{
    SxRoundedComponent box("aboutBoxRounded", 4.5f, false, false, true, false);
    EXPECT_TRUE(box.getShadowImage().isNull());

    box.setSize(400, 197);
    // A juce::Image is a counted handle, so these pixels stay available even if the box later
    // swaps its own image.
    const juce::Image first = box.getShadowImage();
    ASSERT_EQ(first.getBounds(), juce::Rectangle<int>(0, 0, 400, 197));

    // Soft and even: the shade fades outwards, the same on opposite sides.
    const int middle = 98;
    // Three points along the middle row, all left of the body at x = 30, must grow darker towards
    // it.
    EXPECT_LT(alphaAt(first, 4, middle), alphaAt(first, 15, middle));
    EXPECT_LT(alphaAt(first, 15, middle), alphaAt(first, 27, middle));
    // Columns run from 0 to 399, so 384 mirrors 15; two alpha levels are allowed for rounding.
    EXPECT_NEAR(alphaAt(first, 15, middle), alphaAt(first, 399 - 15, middle), 2);
    EXPECT_NEAR(alphaAt(first, 200, 15), alphaAt(first, 200, 196 - 15), 2);
    EXPECT_EQ(alphaAt(first, 0, 0), 0);

    // 800 is twice 400 and 396 nearly twice 197. A shadow rendered anew would have the new size,
    // so unchanged bounds show that the first one is kept.
    box.setSize(800, 396);
    EXPECT_EQ(box.getShadowImage().getBounds(), first.getBounds());
    const auto painted = paintedImage(box);
    // Outside the body the picture is the first shadow at twice the size.
    EXPECT_NEAR(alphaAt(painted, 24, 198), alphaAt(first, 12, 99), 12);
    // Row 20 of 396 falls on about row 10 of 197. Both sample points lie outside the body, which
    // begins at 30, and the tolerance of 12 leaves room for interpolation.
    EXPECT_NEAR(alphaAt(painted, 400, 20), alphaAt(first, 200, 10), 12);
}

TEST(SxRoundedComponentTest, BodyLiesTwoOrThirtyPixelsInsideAndEmptiesWhenTooSmall)
{
    struct Case
    {
        bool shadow;
        int width, height;
        // Expected x, y, width and height.
        juce::Rectangle<float> body;
    };
    // The inset applies on both sides: 200 - 2 * 2 = 196 without a shadow, 200 - 2 * 30 = 140 with
    // one. A width of 50 would give -10, which must become 0 while the left edge stays at 30.
    for (const auto& c : {Case{false, 200, 100, {2, 2, 196, 96}}, Case{true, 200, 100, {30, 30, 140, 40}},
                          Case{true, 50, 100, {30, 30, 0, 40}}})
    {
        SxRoundedComponent box("box", 4.5f, true, false, c.shadow, false);
        box.setSize(c.width, c.height);
        EXPECT_EQ(box.getBodyPath().getBounds(), c.body) << c.shadow << " " << c.width;
    }
}

TEST(SxRoundedComponentTest, FooterClipsTheOutlineToTheBody)
{
    for (bool footer : {false, true})
    {
        SxRoundedComponent box("box", 4.5f, true, false, false, footer);
        box.setSize(200, 120);
        const auto painted = paintedImage(box);
        // The outline straddles the body's left edge (x = 2); its outer half
        // shows only without the footer's clip.
        EXPECT_EQ(alphaAt(painted, 1, 60) > 150, !footer) << alphaAt(painted, 1, 60);
        // The inner half of the outline, at x = 2, stays bright with or without the clip.
        EXPECT_GT(painted.getPixelAt(2, 45).getBrightness(), 0.7f) << footer;
        // Body grey, header band lighter, footer band between them.
        EXPECT_EQ(painted.getPixelAt(100, 45), juce::Colour(53, 53, 53)) << footer;
        // Row 75 lies in the footer band when there is one and is plain body otherwise; row 45
        // above it is body in both cases.
        EXPECT_EQ(painted.getPixelAt(100, 75), footer ? juce::Colour(61, 61, 61) : juce::Colour(53, 53, 53));
        EXPECT_EQ(painted.getPixelAt(100, 15), juce::Colour(77, 77, 77)) << footer;
    }
}

TEST(SxInputCloseComponentTest, IsModalFromTheStartAndDismissEndsItAndDeletesItsChildren)
{
    // Must exist before the overlay, which enters the modal state in its constructor, before it
    // has a parent.
    FakeToolkitHost host;
    juce::StringArray deleted;
    CountingCallback callback;

    auto* overlay = new SxInputCloseComponent("aboutBox");
    ASSERT_EQ(host.modal.size(), 1u);
    EXPECT_EQ(host.modal[0]->getName(), "aboutBox");
    EXPECT_FALSE(host.lastAlertSound);

    host.mainComponent.addAndMakeVisible(overlay);
    overlay->addAndMakeVisible(new LoggingChild("rounded", deleted));
    overlay->modelInputCallback = &callback;
    // The overlay is not touched after this call; its effects are read from the host, the callback
    // and the log.
    overlay->dismiss();

    EXPECT_TRUE(host.modal.empty());
    EXPECT_EQ(host.modalEnds, 1);
    EXPECT_EQ(callback.names, juce::StringArray("aboutBox"));
    EXPECT_EQ(deleted, juce::StringArray("rounded"));
    EXPECT_EQ(host.mainComponent.getNumChildComponents(), 1); // the document view alone
}

TEST(SxLabelTest, TextWidthIsTheTextOnOneLinePlusTheLeftBorder)
{
    SxLabel label("caption", "");
    // With no text only the default left border of 5 remains.
    EXPECT_EQ(label.getTextWidth(), 5);

    label.setText("Brush Size", juce::dontSendNotification);
    label.setFont(juce::Font(12.0f));
    // Truncated to whole pixels, as the label's own result is expected to be.
    const int textWidth = (int)juce::Font(12.0f).getStringWidthFloat("Brush Size");
    // Guards the comparison below, which a font measuring zero would make meaningless.
    EXPECT_GT(textWidth, 20);
    EXPECT_EQ(label.getTextWidth(), textWidth + 5);

    // The order is top, left, bottom, right, so the left border grows from 5 to 8.
    label.setBorderSize(juce::BorderSize<int>(1, 8, 1, 8));
    EXPECT_EQ(label.getTextWidth(), textWidth + 8);
}

TEST(SxPaintedComponentsTest, FramesLieOnTheirEdgesInTheirColours)
{
    const auto turquoise = juce::Colour(78, 191, 208);
    const auto white = juce::Colours::white, black = juce::Colours::black, none = juce::Colour();
    struct Case
    {
        // The constructors differ, so each case carries a function that makes its component.
        std::function<std::unique_ptr<juce::Component>()> make;
        juce::Colour ring[4]; // the colours at (i, i) and (9 - i, 9 - i), i = 0..3
    };
    const Case cases[] = {
        {[] { return std::make_unique<SxBorderComponent>(juce::Colours::orange); },
         {juce::Colours::orange, black, none, none}},
        {[] { return std::make_unique<WhiteTurquoiseBorderComponent>("TempImageComp"); },
         {white, turquoise, none, none}},
        {[] { return std::make_unique<WhiteTurquoiseThickBorderComponent>("borderImageComp"); },
         {white, white, turquoise, turquoise}},
    };
    for (const auto& c : cases)
    {
        auto component = c.make();
        component->setSize(10, 10);
        const auto painted = paintedImage(*component);
        // Ring i is the set of pixels i steps in from the edge. For i = 1 the points are (1, 1),
        // (8, 8) and (1, 5): two opposite corners and the left side. A ring of "none" must stay
        // fully transparent.
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(painted.getPixelAt(i, i), c.ring[i]) << component->getName() << " " << i;
            EXPECT_EQ(painted.getPixelAt(9 - i, 9 - i), c.ring[i]) << component->getName() << " " << i;
            EXPECT_EQ(painted.getPixelAt(i, 5), c.ring[i]) << component->getName() << " " << i;
        }
    }
}

TEST(SxPaintedComponentsTest, UpdateReachesEveryDescendantChildrenBeforeGrandchildrenLastFirst)
{
    juce::StringArray log;
    SxUIComponent page("page");
    auto* a = new UpdateLog("a", log);
    auto* b = new SxDeleteChildrenComponent("b"); // cannot be reloaded, but its children can
    page.addAndMakeVisible(a);
    page.addAndMakeVisible(b);
    a->addAndMakeVisible(new UpdateLog("a1", log));
    b->addAndMakeVisible(new UpdateLog("b1", log));
    b->addAndMakeVisible(new UpdateLog("b2", log));
    // Child 0 is b1, the first one added to b.
    b->getChildComponent(0)->addAndMakeVisible(new UpdateLog("b1x", log));

    page.update();
    // The page updates its children last first, b (which logs nothing) and then a, and only then
    // descends in the same order: b gives b2 and b1, then b1x below b1, and finally a1 below a.
    EXPECT_EQ(log.joinIntoString(","), "a,b2,b1,b1x,a1");
}

TEST(SxPaintedComponentsTest, BadgeTextHeightShrinksUntilTheCountFits)
{
    const juce::Font font(26.0f);
    for (float side : {16.0f, 24.0f, 60.0f})
    {
        // For a side of 16 the box is 14.4 wide, and the text must stay under 95% of that, 13.68.
        const juce::Rectangle<float> box(0, 0, 0.9f * side, 0.9f * side);
        const float height = sxFittedFontHeight("13+", font, box);
        EXPECT_LT(font.withHeight(height).getStringWidthFloat("13+"), 0.95f * box.getWidth()) << side;
        // One step larger would not fit.
        const auto larger = font.withHeight(height / 0.95f * 1.001f);
        EXPECT_TRUE(larger.getStringWidthFloat("13+") >= 0.95f * box.getWidth() ||
                    larger.getHeight() >= 0.95f * box.getHeight())
            << side;
    }
    // A box too small for any text stops at the last height above 7.
    const float tiny = sxFittedFontHeight("13+", font, {0, 0, 2, 2});
    // The result lies above 7 but no higher than 7 / 0.95, about 7.37, since one more step would
    // reach 7 or less. The text may therefore still overflow such a box.
    EXPECT_GT(tiny, 7.0f);
    EXPECT_LE(tiny * 0.95f, 7.0f);
}
