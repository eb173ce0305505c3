/*
 * Draws a linear slider as a strip of hues with two small triangles for a thumb, and wraps such a
 * slider in a captioned row. The row creates the look and gives it to the slider it inherits; when
 * the slider paints, JUCE calls the look's background and thumb methods. The thumb radius sets
 * both the inset of the strip and the size of the triangles. The look has to outlive the slider,
 * which governs the order of the row's destructor.
 */
#include "extras/controls/SxHueSelectionSlider.h"

#include "widgets/SxInterfaceImages.h"

SxHueSelectSliderLookAndFeel::SxHueSelectSliderLookAndFeel() = default;

void SxHueSelectSliderLookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int, int, int, int, float, float,
                                                              float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const int r = getSliderThumbRadius(slider);
    // clearColours drops the two reds the constructor asks for, but the end points stay. The
    // gradient spans the full width while the fill is inset by r: at width 200 and radius 10 the
    // strip begins at a hue of about 0.05, not 0.
    juce::ColourGradient hues(juce::Colours::red, 0.0f, (float)r, juce::Colours::red, (float)slider.getWidth(),
                              (float)(slider.getHeight() - r), false);
    hues.clearColours();
    // Stops every 0.02, summed in single precision as the track always was.
    for (float p = 0.0f; p <= 1.0f; p += 0.02f)
        hues.addColour(p, juce::Colour::fromHSV(p, 1.0f, 1.0f, 1.0f));
    g.setGradientFill(hues);
    g.fillRect(slider.getLocalBounds().reduced(r));
}

void SxHueSelectSliderLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int,
                                                         float sliderPos, float, float,
                                                         juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // With a radius of 10, s is 8. For sliderPos 100 on a horizontal slider kx is 92, so the
    // triangles span 92 to 108 and their tips are at 100.
    const float s = (float)(getSliderThumbRadius(slider) - 2);
    float kx, ky;
    if (style == juce::Slider::LinearHorizontal)
    {
        kx = sliderPos - s;
        ky = (float)y;
    }
    else if (style == juce::Slider::LinearVertical)
    {
        kx = (float)x + (float)width / 2.0f;
        ky = sliderPos;
    }
    else
        return;

    // The position is cut to whole pixels, so the thumb moves in steps of one pixel. On a
    // horizontal slider the upper triangle hangs from the top of the drawing area, while the lower
    // one stands on the slider's own bottom edge.
    const float ix = (float)(int)kx, iy = (float)(int)ky, h = (float)slider.getHeight();
    juce::Path triangles;
    triangles.addTriangle(ix, iy, ix + s, iy + s, ix + 2 * s, iy);
    triangles.addTriangle(ix, h, ix + s, h - s, ix + 2 * s, h);
    g.setColour(juce::Colours::white.withAlpha((juce::uint8)191));
    g.fillPath(triangles);
    g.setColour(juce::Colours::black.withAlpha((juce::uint8)191));
    g.strokePath(triangles, juce::PathStrokeType(1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

namespace
{
// Where a thumb is centred: along the track at the value, across it in the
// middle of the drawing area. False for styles other than linear.
bool thumbCentre(int x, int y, int width, int height, float sliderPos, juce::Slider::SliderStyle style,
                 float& position, float& centre)
{
    // In both branches position is the x coordinate and centre the y coordinate. When the result
    // is false neither is written, so callers return without drawing.
    if (style == juce::Slider::LinearHorizontal)
    {
        position = sliderPos;
        centre = (float)y + (float)height / 2.0f;
        return true;
    }
    if (style == juce::Slider::LinearVertical)
    {
        position = (float)x + (float)width / 2.0f;
        centre = sliderPos;
        return true;
    }
    return false;
}
} // namespace

void SxHueSelectSliderLookAndFeel::drawSmallPictureThumb(juce::Graphics& g, int x, int y, int width, int height,
                                                         float sliderPos, juce::Slider::SliderStyle style,
                                                         juce::Slider& slider)
{
    float position = 0, centre = 0;
    const auto thumb = sxInterfaceImage("ui_slider_thumb_phone");
    if (!thumbCentre(x, y, width, height, sliderPos, style, position, centre) || !thumb.isValid())
        return;
    // A picture of 90 by 90 gives p 30, and a value at x 100 is drawn from 85 to 115. The third of
    // the height serves both axes, so the centring is exact for a square picture.
    const int p = thumb.getHeight() / 3;
    g.setOpacity(slider.isEnabled() ? 1.0f : 0.5f);
    g.drawImage(thumb, (int)(position - (float)p / 2.0f), (int)(centre - (float)p / 2.0f), thumb.getWidth() / 3,
                thumb.getHeight() / 3, 0, 0, thumb.getWidth(), thumb.getHeight());
    // Put back so that later drawing on this context is not left half transparent.
    g.setOpacity(1.0f);
}

void SxHueSelectSliderLookAndFeel::drawLargePictureThumb(juce::Graphics& g, int x, int y, int width, int height,
                                                         float sliderPos, juce::Slider::SliderStyle style,
                                                         juce::Slider& slider)
{
    float position = 0, centre = 0;
    const auto thumb = sxInterfaceImage("ui_slider-thumb");
    if (!thumbCentre(x, y, width, height, sliderPos, style, position, centre) || !thumb.isValid())
        return;
    // The offsets do not depend on the picture's size: with a radius of 10, inset is 8 and the
    // picture's corner lies 12 left of the centre and 14 above it.
    const float inset = (float)(getSliderThumbRadius(slider) - 2);
    g.setOpacity(1.0f);
    g.drawImage(thumb, (int)(position - inset - 4.0f), (int)(centre - inset - 6.0f), thumb.getWidth() / 2,
                thumb.getHeight() / 2, 0, 0, thumb.getWidth(), thumb.getHeight());
}

void SxHueSelectSliderLookAndFeel::drawDarkTrack(juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPos, juce::Slider::SliderStyle style,
                                                 juce::Slider& slider)
{
    const float s = (float)(getSliderThumbRadius(slider) - 2);
    const auto track = slider.findColour(juce::Slider::trackColourId);
    const auto over = [&track](juce::uint8 grey) { return track.overlaidWith(juce::Colour(grey, grey, grey)); };
    const auto edge = juce::Colours::black.withAlpha((juce::uint8)0x4C);

    // A style that is neither linear horizontal nor linear vertical goes by the slider's own
    // orientation.
    if (style == juce::Slider::LinearHorizontal || (style != juce::Slider::LinearVertical && slider.isHorizontal()))
    {
        // For y 0, height 40 and s 8 the band starts at 16 and, being s - 1 high, ends at 23.
        const float iy = (float)y + (float)height / 2.0f - s / 2.0f;
        const juce::ColourGradient body(over(44), 0.0f, iy, over(52), 0.0f, iy + s, false);
        juce::Path whole;
        whole.addRoundedRectangle((float)x - s / 2.0f, iy, (float)width + s, s - 1.0f, 5.0f);
        g.setGradientFill(body);
        g.fillPath(whole);
        g.strokePath(whole, juce::PathStrokeType(0.5f));

        juce::Path filled;
        filled.addRoundedRectangle((float)x - s / 2.0f, iy, sliderPos - s / 2.0f, s - 1.0f, 5.0f);
        g.setGradientFill(juce::ColourGradient(over(200), 0.0f, iy, over(100), 0.0f, iy + s, false));
        g.fillPath(filled);
        g.setColour(edge);
        g.strokePath(filled, juce::PathStrokeType(0.5f));
        return;
    }
    // The same band turned upright: its gradient runs across the width, and no filled part is
    // drawn.
    const float ix = (float)x + (float)width / 2.0f - s / 2.0f;
    juce::Path whole;
    whole.addRoundedRectangle(ix, (float)y - s / 2.0f, s, (float)height + s, 5.0f);
    g.setGradientFill(juce::ColourGradient(over(44), ix, 0.0f, over(52), ix + s, 0.0f, false));
    g.fillPath(whole);
    g.setColour(edge);
    g.strokePath(whole, juce::PathStrokeType(0.5f));
}

// ---------------------------------------------------------------------------

SxHueSelectionSlider::SxHueSelectionSlider(const juce::String& name, juce::Component* popupParent,
                                           const juce::String& labelText)
    : SxSlider(name, popupParent), hueLook(std::make_unique<SxHueSelectSliderLookAndFeel>())
{
    // The slider gets plain pointers; hueLook stays the owner.
    slider->look = hueLook.get();
    slider->setLookAndFeel(hueLook.get());
    // From x 10 to the parent's right edge: as wide as the parent, the row
    // would overhang it by 10 and cut the thumb off at the top of the range.
    setBounds("10, 0, parent.width, top + 67");
    auto* caption = sxMakeRowCaption("SxHueSelectionSliderLabel", labelText);
    addAndMakeVisible(caption);
    caption->setTopLeftPosition(0, 0);
    // In a row 67 high the slider takes y 19 to 67, below the caption.
    sxSetBounds(*slider, "0, 19, left + parent.width, top + parent.height - 19");
}

SxHueSelectionSlider::~SxHueSelectionSlider()
{
    // The slider is deleted with the children while hueLook, a member, is still alive. The
    // inherited pointer is then cleared, because the base destructor has yet to run and the slider
    // is gone.
    sxDeleteChildrenLastFirst(*this);
    slider = nullptr;
}

void SxHueSelectionSlider::buttonClicked(juce::Button* button)
{
    // Without a callback the click is dropped. The button is passed on, so the receiver can tell
    // which one was pressed.
    if (controlCallback != nullptr)
        controlCallback->controlChanged(button);
}
