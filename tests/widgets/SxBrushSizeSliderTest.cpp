/*
 * Checks the brush size slider and the preview it opens beside itself in a call-out box. A change
 * of the inner slider reaches the owner at once and opens the preview, or updates the one already
 * shown; a timer closes it one second after the last change. The fixture puts the slider on a
 * panel inside a fake main component, and the tests move the clock and call the timer by hand. The
 * preview's disc is measured from a painted image.
 */
#include <gtest/gtest.h>

#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxBrushSizeSlider.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxToolkitClock.h"

namespace
{
class CountingListener : public juce::Slider::Listener
{
  public:
    void sliderValueChanged(juce::Slider* slider) override
    {
        ++calls;
        lastValue = slider->getValue();
    }
    int calls = 0;
    double lastValue = 0.0;
};

// Call-out boxes on the main component, dismissed or not.
int callOutChildren(juce::Component& main)
{
    int count = 0;
    for (auto* child : main.getChildren())
        count += dynamic_cast<SxCallOutBox*>(child) != nullptr ? 1 : 0;
    return count;
}

struct BrushFixture
{
    BrushFixture()
    {
        SxToolkitClock::set(0);
        host.mainComponent.addAndMakeVisible(panel);
        panel.setBounds(1000, 200, 256, 40);
        // Made with new and deleted by hand, so that a test can destroy it early while the panel
        // and host live on.
        slider = new SxBrushSizeSlider("manualBrushSizeSlider");
        panel.addAndMakeVisible(slider);
        slider->setBounds(65, 6, 150, 21);
        slider->slider->setRange(10.0, 250.0, 1.0);
        // Sets the starting value silently, so no preview is open and nothing has been counted
        // when a test begins.
        slider->slider->setValue(10.0, juce::dontSendNotification);
        slider->addListener(&owner);
    }
    ~BrushFixture()
    {
        // Runs before the panel and the host are destroyed. A test that has deleted the slider
        // must set the pointer to null, which makes this a no-op.
        delete slider;
        SxToolkitClock::reset();
    }
    // Notifies synchronously, so the owner has been called and the preview is up to date when this
    // returns.
    void change(double value) { slider->slider->setValue(value, juce::sendNotificationSync); }

    FakeToolkitHost host;
    juce::Component panel;
    SxBrushSizeSlider* slider = nullptr;
    CountingListener owner;
};

// The disc's width along the middle row of the painted preview, summing
// partly covered pixels.
double discWidth(SxBrushPreviewBox& box)
{
    // On black, the red value of a pixel is the share of it that the disc covers: a half-covered
    // edge pixel adds 0.5. Row 75 is the middle of the 150-pixel box, where the disc is widest.
    SxColorComponent background;
    background.setColor(SxRgbaPixel::fromArgb(255, 0, 0, 0));
    background.setSize(150, 150);
    box.setBounds(0, 0, 150, 150);
    background.addAndMakeVisible(box);
    const auto image = paintedImage(background);
    // The box belongs to the caller and outlives this background.
    background.removeChildComponent(&box);
    double width = 0.0;
    for (int x = 0; x < image.getWidth(); ++x)
        width += image.getPixelAt(x, 75).getFloatRed();
    return width;
}
} // namespace

TEST(SxBrushSizeSliderTest, PreviewDiscIsTheBrushAtTheCanvasZoom)
{
    struct Case
    {
        float zoom;
        int size;
        double width;
    };
    // 50 x 0.9 - 2 = 43; 50 x 2 x 0.9 - 2 = 88; 250 gives 223, clipped to the box.
    const Case cases[] = {{1.0f, 50, 43.0}, {2.0f, 50, 88.0}, {1.0f, 250, 150.0}};
    for (const auto& c : cases)
    {
        FakeToolkitHost host;
        // Set before the box is created and painted, as the disc is scaled by the canvas zoom.
        host.zoom = c.zoom;
        SxBrushPreviewBox box(c.size);
        EXPECT_NEAR(discWidth(box), c.width, 0.6) << c.zoom << " " << c.size;
    }
}

TEST(SxBrushSizeSliderTest, DragReportsEveryStepAndOpensOnePreview)
{
    BrushFixture f;
    auto& inner = *f.slider->slider;
    const float middle = inner.getHeight() * 0.5f;
    // Pressing at the current value changes nothing, so no preview opens before the first drag.
    inner.mouseDown(mouseEventAt(inner, {(float)inner.getPositionOfValue(10.0), middle}));
    EXPECT_EQ(openCallOuts(f.host.mainComponent), 0);
    for (double size : {20.0, 35.0, 50.0})
        inner.mouseDrag(mouseEventAt(inner, {(float)inner.getPositionOfValue(size), middle}));
    // Three drag steps give three calls while the button is still down, but the same preview
    // serves them all and ends up at size 50.
    EXPECT_EQ(f.owner.calls, 3) << "the owner hears every step, before the release";
    EXPECT_EQ(f.owner.lastValue, 50.0);
    EXPECT_EQ(openCallOuts(f.host.mainComponent), 1);
    ASSERT_TRUE(f.slider->isPreviewShown());
    EXPECT_EQ(f.slider->previewBox->getBrushSize(), 50);
    EXPECT_EQ(f.slider->previewBackground->getBounds().getWidth(), 150);
    // Beside the slider, to its left at the main component's right edge.
    EXPECT_LE(f.slider->callOutBox->getRight(), 1000 + 65 + f.slider->callOutBox->getBorderSize());
    inner.mouseUp(mouseEventAt(inner, {(float)inner.getPositionOfValue(50.0), middle}));
}

TEST(SxBrushSizeSliderTest, PreviewClosesASecondAfterTheLastChange)
{
    BrushFixture f;
    f.change(40.0);
    ASSERT_TRUE(f.slider->isPreviewShown());
    EXPECT_TRUE(f.slider->isTimerRunning(SxBrushSizeSlider::closeTimerId));

    // The changes come at 0 and 600 ms. The timer call at 1200 ms is 1200 after the first but 600
    // after the second, so the preview stays; the one at 1600 ms is a full 1000 after the second
    // and closes it.
    SxToolkitClock::advance(600);
    f.change(60.0);
    SxToolkitClock::advance(600);
    // Moving the clock fires no timer by itself; the callback has to be called.
    f.slider->timerCallback(SxBrushSizeSlider::closeTimerId);
    EXPECT_TRUE(f.slider->isPreviewShown()) << "600 ms after the last change";
    EXPECT_EQ(openCallOuts(f.host.mainComponent), 1);
    EXPECT_EQ(f.slider->previewBox->getBrushSize(), 60);

    f.slider->timerCallback(7);
    EXPECT_TRUE(f.slider->isPreviewShown()) << "other timers change nothing";

    SxToolkitClock::advance(400);
    f.slider->timerCallback(SxBrushSizeSlider::closeTimerId);
    EXPECT_FALSE(f.slider->isPreviewShown());
    // The pointer must be cleared along with the box, as a later change opens a new preview.
    EXPECT_EQ(f.slider->previewBox, nullptr);
    EXPECT_EQ(callOutChildren(f.host.mainComponent), 0) << "call-out deleted";

    f.change(70.0);
    EXPECT_TRUE(f.slider->isPreviewShown()) << "the next change opens a new preview";
    EXPECT_EQ(openCallOuts(f.host.mainComponent), 1);
}

TEST(SxBrushSizeSliderTest, DestroyingTheSliderClosesThePreview)
{
    BrushFixture f;
    f.change(80.0);
    ASSERT_EQ(openCallOuts(f.host.mainComponent), 1);
    delete f.slider;
    // Keeps the fixture's destructor from deleting the slider a second time.
    f.slider = nullptr;
    EXPECT_EQ(callOutChildren(f.host.mainComponent), 0) << "call-out deleted";
}
