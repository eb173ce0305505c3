/*
 * Exercises the slider row as a link between a bound float, a slider, a number box and a listener,
 * then the brush-size variant that adds a timed preview. Values enter by refresh, typing, dragging
 * or setValue, and the tests check what is shown, what is written to the float and how often the
 * owner hears of it. Mouse and key handlers are called directly, and the preview's timer is run by
 * hand against a clock that the test moves.
 */
#include <gtest/gtest.h>

#include "extras/controls/SxLabelSliderPro.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxToolkitClock.h"

namespace
{
struct CountingListener : juce::Slider::Listener
{
    void sliderValueChanged(juce::Slider* slider) override
    {
        ++calls;
        lastValue = slider->getValue();
    }
    int calls = 0;
    double lastValue = 0.0;
};

// A row of a 256-pixel panel, bound to value, with the owner listening.
struct RowFixture
{
    // Takes ownership of made, which must come from new; null builds the plain row.
    explicit RowFixture(SxLabelSliderPro* made = nullptr)
    {
        panel.setBounds(0, 0, 256, 40);
        row.reset(made != nullptr ? made : new SxLabelSliderPro("proSlider", nullptr, "Amount", false));
        panel.addAndMakeVisible(row.get());
        row->bindFloatValue(&value);
        row->setListener(&owner);
    }
    // Types text into the number box and presses Return.
    void typeNumber(const juce::String& text)
    {
        auto& box = *row->numberBox;
        // The click opens the editor, which must happen before text is put into it. setText then
        // sends no change message, so the commit comes from the Return handler alone.
        box.mouseUp(mouseEventAt(box, {10.0f, 5.0f}));
        box.editor->setText(text, false);
        box.textEditorReturnKeyPressed(*box.editor);
    }
    juce::String shown() const { return row->numberBox->label->getText(); }

    juce::Component panel;
    float value = 0.5f;
    CountingListener owner;
    // Declared last so that it is destroyed first, while the float and the listener it points to
    // are still there.
    std::unique_ptr<SxLabelSliderPro> row;
};

} // namespace

TEST(SxLabelSliderProTest, RowLayoutAndFirstRefresh)
{
    RowFixture f;
    EXPECT_EQ(f.row->getBounds(), juce::Rectangle<int>(0, 0, 256, 34));
    EXPECT_EQ(f.row->captionLabel->getBounds(), juce::Rectangle<int>(0, 0, 80, 23));
    // The slider starts where the caption ends and is 256 - 41 - 80 = 135 wide, so it stops at
    // 215, four pixels short of the number box at 219.
    EXPECT_EQ(f.row->slider->getBounds(), juce::Rectangle<int>(80, -4, 256 - 41 - 80, 34));
    EXPECT_EQ(f.row->numberBox->getBounds(), juce::Rectangle<int>(256 - 37, 2, 36, 18));
    EXPECT_FALSE(f.row->numberBox->background->isVisible());
    // Binding the float does not refresh the box; update() reads 0.5 and shows it as 50 percent.
    EXPECT_EQ(f.shown(), "+0") << "until the first refresh";
    f.row->update();
    EXPECT_EQ(f.shown(), "50");
    EXPECT_EQ(f.row->numberBox->editor->getText(), "50");
}

// What the box shows for a value, and what a typed number commits, by range.
TEST(SxLabelSliderProTest, NumberShownAndCommittedByRange)
{
    struct Case
    {
        const char* what;
        double minimum, maximum;
        bool scaleOnly; // setRangeAndScale(minimum, maximum, true) instead of setRange
        double value;
        const char* shown;
        const char* typed;
        double committed;
    };
    // In the percent rows the typed number is divided by 100 before it is clamped: 7 commits 0.07,
    // and 80 becomes 0.8, which the half range cuts to 0.5. In the others it is taken as it
    // stands, so 300 is cut to 250.
    const Case cases[] = {
        {"brush sizes show whole numbers", 5, 250, false, 120, "120", "300", 250},
        {"brush sizes clamp below", 5, 250, false, 5, "5", "2", 5},
        {"unit range shows percent", 0, 1, false, 0.42, "42", "7", 0.07},
        {"negative percent", -1, 1, false, -0.5, "-50", "-75", -0.75},
        {"channels", 0, 255, false, 200, "200", "17", 17},
        // Fractional bounds are scaled before rounding: 0 to 0.5 takes 0 to 50.
        {"half range keeps its fraction", 0, 0.5, true, 0.25, "25", "42", 0.42},
        {"half range clamps at its end", 0, 0.5, true, 0.25, "25", "80", 0.5},
        {"text that is no number commits the lower end", 5, 250, false, 40, "40", "+-", 5},
    };
    for (const auto& c : cases)
    {
        RowFixture f;
        if (c.scaleOnly)
            f.row->setRangeAndScale(c.minimum, c.maximum, true);
        else
            f.row->setRange(c.minimum, c.maximum, 0.01);
        f.value = (float)c.value;
        // Pulls the float into the row without telling the owner; the count of exactly 1 after
        // Return depends on that.
        f.row->update();
        EXPECT_EQ(f.shown(), c.shown) << c.what;
        // An interval of 0 means a JUCE slider does not snap, even though setRange was given 0.01
        // above.
        EXPECT_EQ(f.row->slider->getInterval(), 0.0) << c.what;

        f.typeNumber(c.typed);
        EXPECT_NEAR(f.row->slider->getValue(), c.committed, 1e-6) << c.what;
        EXPECT_NEAR(f.value, c.committed, 1e-6) << c.what << ": the bound float is written at once";
        EXPECT_EQ(f.owner.calls, 1) << c.what << ": Return tells the owner once";
        // Leaving the box after Return reports nothing more.
        f.row->numberBox->textEditorFocusLost(*f.row->numberBox->editor);
        EXPECT_EQ(f.owner.calls, 1) << c.what;
    }
}

TEST(SxLabelSliderProTest, DragUpdatesTheNumberAtEveryStepAndTellsTheOwnerOnce)
{
    RowFixture f;
    f.row->setRange(0, 255, 0);
    f.row->setValue(0, juce::dontSendNotification);
    auto& inner = *f.row->slider;
    const float middle = inner.getHeight() * 0.5f;
    // Mouse positions come from the slider's own mapping, so the test does not depend on where the
    // track begins.
    inner.mouseDown(mouseEventAt(inner, {(float)inner.getPositionOfValue(0.0), middle}));
    for (double v : {50.0, 120.0, 200.0})
    {
        inner.mouseDrag(mouseEventAt(inner, {(float)inner.getPositionOfValue(v), middle}));
        EXPECT_EQ(f.shown(), juce::String((int)inner.getValue()));
        // The track is at most 135 pixels for 255 values, so one pixel is worth about 1.9 or more,
        // hence the tolerance of 2.
        EXPECT_NEAR(inner.getValue(), v, 2.0);
    }
    EXPECT_EQ(f.owner.calls, 0) << "nothing before the drag ends";
    inner.mouseUp(mouseEventAt(inner, {(float)inner.getPositionOfValue(200.0), middle}));
    EXPECT_EQ(f.owner.calls, 1);
    EXPECT_NEAR(f.owner.lastValue, 200.0, 2.0);
    // A float near 200 has steps of about 0.000015, so the bound value can differ slightly from
    // the slider's double.
    EXPECT_NEAR(f.value, f.owner.lastValue, 1e-4);
}

TEST(SxLabelSliderProTest, HoverLightsTheCaptionAndTheBox)
{
    RowFixture f;
    // The event belongs to the inner slider but is handled by the row, so hovering over a child
    // lights the whole row.
    f.row->mouseMove(mouseEventAt(*f.row->slider, {20.0f, 10.0f}));
    EXPECT_EQ(f.row->captionLabel->findColour(juce::Label::textColourId), juce::Colour(87, 195, 211));
    EXPECT_TRUE(f.row->numberBox->background->isVisible());
    f.row->mouseExit(mouseEventAt(*f.row, {300.0f, 10.0f}));
    EXPECT_EQ(f.row->captionLabel->findColour(juce::Label::textColourId), juce::Colour(250, 250, 250));
    EXPECT_FALSE(f.row->numberBox->background->isVisible());
}

TEST(SxLabelSliderProTest, WithoutAListenerCommitsTellNoOne)
{
    RowFixture f;
    f.row->setListener(nullptr);
    f.typeNumber("30");
    // The typed 30 percent still reaches the bound float; writing it does not depend on having a
    // listener.
    EXPECT_FLOAT_EQ(f.value, 0.3f);
    EXPECT_EQ(f.owner.calls, 0);
}

TEST(SxProBrushSizeSliderTest, PreviewStaysOpenWhileChangesComeAndClosesASecondAfterTheLast)
{
    FakeToolkitHost host;
    // The test moves the time itself from here, so no real waiting is needed.
    SxToolkitClock::set(0);
    host.mainComponent.addAndMakeVisible(host.panelArea);
    // The fixture owns the slider; this pointer just keeps the derived type within reach.
    auto* brush = new SxProBrushSizeSlider("brushSizeSlider", nullptr, "Brush Size", false);
    RowFixture f(brush);
    host.panelArea.addAndMakeVisible(f.panel);
    f.row->setRange(5, 250, 0);
    EXPECT_FALSE(f.row->showsPercent);
    EXPECT_FALSE(brush->isPreviewShown()) << "construction opens nothing";

    // The synchronous notification runs the change handler before the call returns, so the preview
    // can be checked at once.
    f.row->setValue(40, juce::sendNotificationSync);
    ASSERT_TRUE(brush->isPreviewShown());
    EXPECT_EQ(f.shown(), "40");
    EXPECT_EQ(brush->previewBox->getBrushSize(), 40);
    for (int size : {60, 80})
    {
        SxToolkitClock::advance(400);
        brush->timerCallback(SxBrushPreviewPopup::closeTimerId);
        f.row->setValue(size, juce::sendNotificationSync);
        EXPECT_EQ(openCallOuts(host.mainComponent), 1) << "changes 400 ms apart keep one call-out";
        EXPECT_EQ(brush->previewBox->getBrushSize(), size);
    }
    // The last change came at 800 ms. At 1799 the preview is still open, although more than a
    // second has passed since the first change, and at 1800 it closes.
    SxToolkitClock::advance(999);
    brush->timerCallback(SxBrushPreviewPopup::closeTimerId);
    EXPECT_TRUE(brush->isPreviewShown());
    SxToolkitClock::advance(1);
    brush->timerCallback(SxBrushPreviewPopup::closeTimerId);
    EXPECT_FALSE(brush->isPreviewShown());
    EXPECT_EQ(openCallOuts(host.mainComponent), 0);

    // A typed size opens a fresh preview too, once the slider's change
    // message arrives.
    f.typeNumber("120");
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    ASSERT_TRUE(brush->isPreviewShown());
    EXPECT_EQ(brush->previewBox->getBrushSize(), 120);
    // Deletes the slider, so brush must not be used after this.
    f.row.reset();
    for (auto* child : host.mainComponent.getChildren())
        EXPECT_EQ(dynamic_cast<SxCallOutBox*>(child), nullptr) << "the row's end deletes its preview";
    SxToolkitClock::reset();
}

TEST(SxProBrushSizeSliderTest, PreviewDiscFollowsTheCanvasZoom)
{
    // 40 x 0.5 x 0.9 - 2 = 16; 40 x 2 x 0.9 - 2 = 70.
    for (auto [zoom, width] : {std::pair{0.5f, 16.0}, std::pair{2.0f, 70.0}})
    {
        FakeToolkitHost host;
        host.zoom = zoom;
        SxColorComponent background;
        // Black adds nothing to the red channel, so what is summed below comes from the disc.
        background.setColor(SxRgbaPixel::fromArgb(255, 0, 0, 0));
        background.setSize(150, 150);
        SxBrushSizeComponent disc(40);
        disc.setBounds(0, 0, 150, 150);
        background.addAndMakeVisible(disc);
        const auto image = paintedImage(background);
        double painted = 0.0;
        // Adds up the red along the middle line: a fully painted pixel counts 1 and a soft edge
        // pixel a fraction, so the sum is the disc's width in pixels.
        for (int x = 0; x < image.getWidth(); ++x)
            painted += image.getPixelAt(x, 75).getFloatRed();
        EXPECT_NEAR(painted, width, 0.6) << zoom;
    }
}
