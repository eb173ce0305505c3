/*
 * Checks where a framed panel puts its pieces, how its title behaves before and after the build,
 * and how two colour-filled components paint. A panel is sized and, where wanted, titled before
 * buildPanel runs. frameBounds then reads the pieces by index, so their order inside the container
 * is part of what the tests fix. Size changes after the build must move the pieces without a
 * second build.
 */
#include <gtest/gtest.h>

#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxPanelComponent.h"

namespace
{
// The frame pieces in the order the panel adds them: title bar, body,
// bottom bar, top inset, centre inset, well.
juce::Array<juce::Rectangle<int>> frameBounds(SxPanelComponent& panel)
{
    juce::Array<juce::Rectangle<int>> bounds;
    // The container has to be the panel's first child; the first test asserts its name before
    // relying on that.
    auto* container = panel.getChildComponent(0);
    for (auto* piece : container->getChildren())
        bounds.add(piece->getBounds());
    return bounds;
}
} // namespace

TEST(SxPanelComponentTest, BarsKeep27PixelsTheWellStretchesAndTheTitleStaysCentred)
{
    juce::Component parent;
    parent.setSize(800, 600);
    auto* panel = new SxPanelComponent(false);
    panel->setName("imageListPanel");
    parent.addAndMakeVisible(panel);
    panel->setBounds("0, 0, left + 256, top + 300");
    panel->setTitle("Brush Style");
    panel->buildPanel();

    ASSERT_EQ(panel->getChildComponent(0)->getName(), "mainContainer");
    using R = juce::Rectangle<int>;
    // At height 300 the bottom bar starts at 300 - 27 = 273, and the body fills the 246 pixels
    // between the bars. The title's x below is (256 - 190) / 2 = 33.
    EXPECT_EQ(frameBounds(*panel),
              (juce::Array<R>{R(0, 0, 256, 27), R(0, 27, 256, 246), R(0, 273, 256, 27), R(3, 30, 250, 27),
                              R(3, 27, 250, 246), R(5, 27, 246, 246)}));
    EXPECT_EQ(panel->titleLabel->getBounds(), R(33, 3, 190, 23));
    EXPECT_EQ(panel->titleLabel->getText(), "Brush Style");

    // Only the bounds change here: the bar moves to 200 - 27 = 173, the well widens to 400 - 10 =
    // 390 and the title moves to (400 - 190) / 2 = 105.
    panel->setBounds("0, 0, left + 400, top + 200");
    EXPECT_EQ(frameBounds(*panel)[2], R(0, 173, 400, 27));
    EXPECT_EQ(frameBounds(*panel)[5], R(5, 27, 390, 146));
    EXPECT_EQ(panel->titleLabel->getBounds(), R(105, 3, 190, 23));

    // Painted, it reads as one framed panel: the dark well inside a lighter frame.
    const auto image = paintedImage(*panel);
    EXPECT_EQ(image.getPixelAt(200, 100), juce::Colour(32, 32, 32));
    EXPECT_GT(image.getPixelAt(200, 14).getBrightness(), image.getPixelAt(200, 100).getBrightness());
    EXPECT_GT(image.getPixelAt(1, 100).getAlpha(), 200);
    sxDeleteChildrenLastFirst(parent);
}

TEST(SxPanelComponentTest, ShortBodyLeavesAStripOfBodyAboveTheBottomBar)
{
    SxPanelComponent panel(true);
    panel.setBounds(0, 0, 256, 300);
    panel.buildPanel();
    const auto bounds = frameBounds(panel);
    EXPECT_EQ(bounds[1].getBottom(), 273) << "the body still reaches the bottom bar";
    // Centre inset and well both end 10 pixels above the body's end at 273.
    EXPECT_EQ(bounds[4].getBottom(), 263);
    EXPECT_EQ(bounds[5].getBottom(), 263);
    EXPECT_EQ(panel.titleLabel->getText(), "");
}

TEST(SxPanelComponentTest, TitleBeforeBuildIsStoredAfterBuildShownAndEveryChildIsDeleted)
{
    juce::StringArray log;
    {
        SxDialogPanelComponent panel;
        panel.setSize(300, 120);
        panel.setTitle("Save Preset");
        // There is no label before buildPanel, so setTitle has to keep the text until one exists.
        EXPECT_EQ(panel.titleLabel, nullptr);
        panel.buildPanel();
        panel.setTitle("Rename");
        EXPECT_EQ(panel.titleLabel->getText(), "Rename");
        EXPECT_EQ(panel.getTitle(), "Rename");
        panel.addAndMakeVisible(new LoggingChild("control", log));
        panel.addTitleStrip();
    }
    // Read after the inner scope, once the panel's destructor has run; log is declared outside so
    // that it outlives the panel.
    EXPECT_EQ(log, juce::StringArray("control"));
}

TEST(ColorComponentTest, FillsWithItsColour)
{
    ColorComponent plain;
    plain.setSize(4, 4);
    // Without a colour set, nothing opaque is painted, whereas the SxColorComponent below starts
    // out white.
    EXPECT_EQ(paintedImage(plain).getPixelAt(1, 1).getAlpha(), 0);
    plain.colour = juce::Colour(32, 32, 32);
    EXPECT_EQ(paintedImage(plain).getPixelAt(1, 1), juce::Colour(32, 32, 32));

    SxColorComponent bar;
    bar.setSize(4, 4);
    EXPECT_EQ(paintedImage(bar).getPixelAt(2, 2), juce::Colours::white);
    bar.setColor(SxRgbaPixel::fromArgb(255, 77, 77, 77));
    EXPECT_EQ(paintedImage(bar).getPixelAt(2, 2), juce::Colour(77, 77, 77));
}
