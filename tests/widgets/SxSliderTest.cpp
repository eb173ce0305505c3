/*
 * Checks the slider widgets by calling their mouse handlers directly and reading back values,
 * bound variables, bounds and painted pixels. A gesture has to run press, drags, release, because
 * the bound value is written at release and the listeners hear of it only when the message loop
 * next runs, which passMessageLoop() provides. SliderFixture supplies a row standing at 0.5 but
 * bound to a float of 0.2, and the gap between the two numbers shows whether anything was copied
 * from one to the other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/SxSlider.h"

namespace
{
// Records which listener heard the slider, in order, with the bound value it found.
struct Heard
{
    // The two vectors grow together, so entry i of boundSeen belongs to the listener at entry i of
    // order.
    std::vector<int> order;
    std::vector<float> boundSeen;
};

class RecordingListener : public juce::Slider::Listener
{
  public:
    RecordingListener(Heard& heard, int id, const float* bound) : heard(heard), id(id), bound(bound) {}
    void sliderValueChanged(juce::Slider*) override
    {
        heard.order.push_back(id);
        // The bound value is read during the callback, not afterwards, so a write that came too
        // late would show up here. A listener without a bound value records -1.
        heard.boundSeen.push_back(bound != nullptr ? *bound : -1.0f);
    }

  private:
    // Held by reference so that several listeners can share one log, which is what makes their
    // order visible.
    Heard& heard;
    int id;
    const float* bound;
};

void passMessageLoop()
{
    // Runs the loop for 30 ms, long enough for a notification that was posted rather than sent to
    // be delivered.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
}

juce::Point<float> thumbAt(juce::Slider& slider, double value)
{
    // The point is in the slider's own coordinates, at the x where the thumb stands for that value
    // and halfway down.
    return {(float)slider.getPositionOfValue(value), slider.getHeight() * 0.5f};
}

void press(juce::Slider& slider, double value)
{
    slider.mouseDown(mouseEventAt(slider, thumbAt(slider, value)));
}
void dragTo(juce::Slider& slider, double value)
{
    slider.mouseDrag(mouseEventAt(slider, thumbAt(slider, value)));
}
void release(juce::Slider& slider, double value)
{
    slider.mouseUp(mouseEventAt(slider, thumbAt(slider, value)));
}

int bubblesOn(juce::Component& parent)
{
    // Only direct children count, and a bubble that was hidden but not removed counts as gone.
    int count = 0;
    for (auto* child : parent.getChildren())
        if (dynamic_cast<juce::BubbleComponent*>(child) != nullptr && child->isVisible())
            ++count;
    return count;
}

// A slider row placed in the fake main component.
struct SliderFixture
{
    SliderFixture()
    {
        host.mainComponent.addAndMakeVisible(row);
        row.setBounds(20, 100, 200, 44);
        // Binding does not move the slider: it stays at 0.5 until update() fetches the 0.2.
        row.bindFloatValue(&bound);
    }
    // Declared before the row so that it is destroyed after it; the row is a child of the host's
    // main component.
    FakeToolkitHost host;
    SxSlider row{"canvasSlider", nullptr};
    float bound = 0.2f;
};
} // namespace

TEST(SxSliderTest, ReportsOnceAtReleaseAfterWritingTheBoundValue)
{
    SliderFixture f;
    auto& slider = *f.row.slider;
    EXPECT_EQ(slider.getName(), "canvasSlider");
    EXPECT_EQ(slider.getValue(), 0.5);
    EXPECT_EQ(slider.getWidth(), 195);
    Heard heard;
    // Both listeners write to the same log, and the ids 1 and 2 tell them apart.
    RecordingListener first(heard, 1, &f.bound), second(heard, 2, &f.bound);
    f.row.addListener(&first);
    f.row.addListener(&second);

    // A new slider's bubble reads 50 while it is held; nothing is reported.
    press(slider, 0.5);
    EXPECT_EQ(bubblesOn(f.host.mainComponent), 1);
    EXPECT_EQ(slider.getTextFromValue(slider.getValue()), "50");
    release(slider, 0.5);
    passMessageLoop();
    EXPECT_TRUE(heard.order.empty());
    EXPECT_EQ(bubblesOn(f.host.mainComponent), 0);

    // From here the slider and the bound float agree on 0.2, so the drag to 0.7 is a real change
    // for both.
    f.row.update();
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.2);
    press(slider, 0.2);
    dragTo(slider, 0.45);
    dragTo(slider, 0.7);
    EXPECT_EQ(bubblesOn(f.host.mainComponent), 1);
    EXPECT_FLOAT_EQ(f.bound, 0.2f) << "nothing is written during the drag";
    release(slider, 0.7);
    EXPECT_FLOAT_EQ(f.bound, 0.7f) << "written at release";
    EXPECT_TRUE(heard.order.empty()) << "listeners wait for the next pass of the message loop";
    passMessageLoop();
    EXPECT_EQ(heard.order, (std::vector<int>{2, 1})) << "last registered first";
    // Both listeners find 0.7, so the write comes before the first of them is called.
    EXPECT_EQ(heard.boundSeen, (std::vector<float>{0.7f, 0.7f}));
}

TEST(SxSliderTest, GestureEndingWhereItStartedReportsNothing)
{
    SliderFixture f;
    auto& slider = *f.row.slider;
    Heard heard;
    RecordingListener listener(heard, 1, &f.bound);
    f.row.addListener(&listener);
    // update() has not run, so the slider is at 0.5 and the float at 0.2. Had the release written
    // its value, the float would end at 0.5.
    press(slider, 0.5);
    dragTo(slider, 0.9);
    dragTo(slider, 0.5);
    release(slider, 0.5);
    passMessageLoop();
    EXPECT_TRUE(heard.order.empty());
    EXPECT_FLOAT_EQ(f.bound, 0.2f);

    // update() and the wheel move the slider silently, or not at all.
    f.bound = 0.3f;
    f.row.update();
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.3);
    // One full notch upwards, neither reversed, smooth nor inertial.
    juce::MouseWheelDetails wheel{0.0f, 1.0f, false, false, false};
    slider.mouseWheelMove(mouseEventAt(slider, thumbAt(slider, 0.3)), wheel);
    // Gives a notification queued by update() or the wheel the chance to arrive before the log is
    // checked.
    passMessageLoop();
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.3);
    EXPECT_TRUE(heard.order.empty());
}

TEST(SxSliderTest, ValueTextIsAWholeNumberTimes100ForNarrowRanges)
{
    struct Case
    {
        double minimum, maximum, value;
        const char* suffix;
        const char* text;
    };
    // Ranges of width 1 and 2 show the value times 100, so 0.5 reads 50 and -1 reads -100. Widths
    // of 3 and 240 show it unchanged, so 2 reads 2.
    const Case cases[] = {{0, 1, 0.5, "", "50"},     {-1, 1, -1, "", "-100"}, {-1, 1, 0, "", "0"},
                          {10, 250, 120, "", "120"}, {0, 3, 2, "", "2"},      {0, 1, 0.9, "%", "90%"}};
    for (const auto& c : cases)
    {
        SxSliderBase slider("bar");
        slider.setRange(c.minimum, c.maximum, 0.01);
        slider.setTextValueSuffix(c.suffix);
        EXPECT_EQ(slider.getTextFromValue(c.value), c.text) << c.text;
    }
}

TEST(SxSliderTest, TypedTextParsesTheLeadingNumber)
{
    struct Case
    {
        const char* typed;
        double value;
    };
    // Typed numbers are divided by 100 for this 0 to 1 range, so 75 becomes 0.75. A gap after the
    // plus sign and leading spaces are accepted, text without a number gives 0, and -40 ends at
    // the bottom of the range.
    const Case cases[] = {{"75%", 0.75}, {"+50", 0.5}, {"+ 20", 0.2},
                          {"  30", 0.3}, {"abc", 0.0}, {"-40", 0.0}};
    for (const auto& c : cases)
    {
        SxSliderBase slider("opacityBar");
        slider.setRange(0.0, 1.0, 0.01);
        slider.setTextValueSuffix("%");
        // Starting at 0.5 means the cases that expect 0 must actually move the slider.
        slider.setValue(0.5, juce::dontSendNotification);
        slider.setValue(slider.getValueFromText(c.typed), juce::dontSendNotification);
        EXPECT_NEAR(slider.getValue(), c.value, 1e-9) << c.typed;
    }
    // A value between two steps is snapped to one of them.
    SxSliderBase slider("opacityBar");
    slider.setRange(0.0, 1.0, 0.01);
    // 33.3 stands for 0.333, which the 0.01 step turns into 0.33.
    slider.setValue(slider.getValueFromText("33.3"), juce::dontSendNotification);
    EXPECT_NEAR(slider.getValue(), 0.33, 1e-9);
}

TEST(SxSliderTest, ByteBindingStoresTheTruncatedValue)
{
    SxSliderBase slider("byteSlider");
    // An interval of 0 means no snapping, so 200.9 reaches the binding with its fraction.
    slider.setRange(0.0, 255.0, 0.0);
    float ignoredFloat = 0.0f;
    unsigned char byte = 0;
    slider.bindFloatValue(&ignoredFloat);
    slider.bindByteValue(&byte);
    // Sent synchronously, so the byte is already written when the next line reads it. Rounding
    // would have given 201.
    slider.setValue(200.9, juce::sendNotificationSync);
    EXPECT_EQ(byte, 200);
    EXPECT_EQ(ignoredFloat, 0.0f) << "binding a byte drops the float";
    byte = 17;
    // The other direction: the slider takes its value from the byte, not from the float bound
    // earlier.
    slider.readBoundValue();
    EXPECT_EQ(slider.getValue(), 17.0);
}

TEST(SxSliderTest, DisabledTrackIsDarkerAndEnablingRestoresIt)
{
    SliderFixture f;
    auto& slider = *f.row.slider;
    const int trackRow = slider.getHeight() / 2 - 2;
    // With the slider at 0.5, the point at 0.25 lies on the filled part of the track and the one
    // at 0.75 on the unfilled part.
    const int left = (int)slider.getPositionOfValue(0.25);
    const int right = (int)slider.getPositionOfValue(0.75);
    // Disabled comes first, so the second pass also proves that enabling brings the normal colours
    // back.
    for (bool enabled : {false, true})
    {
        f.row.setSliderEnabled(enabled);
        const auto image = paintedImage(slider);
        EXPECT_EQ(image.getPixelAt(left, trackRow),
                  enabled ? SxSliderLookAndFeel::filledTrack : SxSliderLookAndFeel::filledTrackDisabled);
        EXPECT_EQ(image.getPixelAt(right, trackRow + 1),
                  enabled ? SxSliderLookAndFeel::unfilledTrack : SxSliderLookAndFeel::unfilledTrackDisabled);
        // The thumb covers the track at the value, at half opacity when disabled.
        const auto thumbCentre =
            image.getPixelAt((int)slider.getPositionOfValue(0.5), slider.getHeight() / 2);
        // The tolerance is needed because an 8-bit alpha cannot hold exactly one half.
        EXPECT_NEAR(thumbCentre.getFloatAlpha(), enabled ? 1.0f : 0.5f, 0.02f);
    }
}

TEST(SxSliderTest, CaptionedRowsPlaceTheirSliders)
{
    FakeToolkitHost host;
    juce::Component column;
    // The column has its size before the rows join it, and the rows are expected to be laid out
    // straight after that.
    column.setBounds(0, 0, 256, 200);
    SxLabelSlider below("strengthSlider", nullptr, "Canvas Strength", false);
    SxLabelSlider inlined("inlineSlider", nullptr, "Size", true);
    SxNegativeToOneLabelSlider hue("hueShiftSlider", nullptr, "Overall Color Tone", "");
    for (juce::Component* row :
         {(juce::Component*)&below, (juce::Component*)&inlined, (juce::Component*)&hue})
        column.addAndMakeVisible(row);

    EXPECT_EQ(below.getHeight(), 44);
    // 5 + 251 reaches the column's right edge at 256, and 10 + 34 fills the row's height of 44.
    EXPECT_EQ(below.slider->getBounds(), juce::Rectangle<int>(5, 10, 251, 34));
    EXPECT_EQ(below.label->getBounds(), juce::Rectangle<int>(0, 0, 190, 23));
    EXPECT_EQ(inlined.getHeight(), 34);
    EXPECT_EQ(inlined.label->getY(), 5);
    // The inline slider begins where the caption's text ends and takes the rest of the width.
    EXPECT_EQ(inlined.slider->getX(), inlined.label->getTextWidth());
    EXPECT_EQ(inlined.slider->getRight(), 256);

    EXPECT_EQ(hue.getWidth(), 251);
    EXPECT_EQ(hue.slider->getMinimum(), -1.0);
    EXPECT_EQ(hue.slider->getValue(), 0.0);
    int captions = 0;
    juce::Component* tick = nullptr;
    for (auto* child : hue.getChildren())
    {
        if (dynamic_cast<juce::Label*>(child) != nullptr)
            ++captions;
        if (dynamic_cast<juce::ImageComponent*>(child) != nullptr)
            tick = child;
    }
    EXPECT_EQ(captions, 1);
    ASSERT_NE(tick, nullptr);
    // In whole numbers 251 / 2 is 125, so the tick starts at x = 127.
    EXPECT_EQ(tick->getBounds(), juce::Rectangle<int>(251 / 2 - 1 + 3, 26, 2, 18));
    // Children with a lower index are painted first, so the slider is drawn over the tick.
    EXPECT_LT(hue.getIndexOfChildComponent(tick), hue.getIndexOfChildComponent(hue.slider))
        << "behind the slider";
}
