// Snapshots of the toolkit's painted components, the caption label, the
// scroller's bars and the easing curves.
#include "demos/snapshots/WidgetSnapshots.h"
#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxLabel.h"
#include "widgets/SxPaintedComponents.h"
#include "widgets/SxRoundedComponent.h"
#include "widgets/SxScroller.h"

namespace
{
// Lists pictures of single toolkit components in a few sizes and states. The helper functions
// create a component, set it up and pass it with its final size to onBackdrop, which returns the
// component to be painted; simple ones are made directly in the list at the end. The easing chart
// is the exception, a component of its own that plots computeEasing and needs no backdrop. The
// order of calls matters for the shadowed box and the scroller, whose look depends on what was set
// before.
const juce::Colour windowGrey(0xffc8c8c8);
const juce::Colour panelGrey(53, 53, 53);

std::unique_ptr<juce::Component> rounded(bool header, bool topOnly, bool shadow, bool footer, int w, int h,
                                         bool square = false)
{
    auto* box = new SxRoundedComponent("box", 4.5f, header, topOnly, shadow, footer);
    box->squareCorners = square;
    // The box first gets 400 by 197 and then its real size in onBackdrop, so "shadowStretched"
    // shows that shadow on a box of 800 by 396 and "tooSmall" on one of 50 by 40. A box that ends
    // at 400 by 197 needs no extra step.
    if (shadow && (w != 400 || h != 197))
        box->setSize(400, 197); // the shadow is rendered at the first size
    return onBackdrop(windowGrey, box, w, h, 10);
}

std::unique_ptr<juce::Component> caption(const juce::String& text, bool enabled, int width)
{
    auto* label = new SxLabel("caption", text);
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    // The label takes no clicks, neither for itself nor for child components.
    label->setInterceptsMouseClicks(false, false);
    label->setEnabled(enabled);
    // The width is fixed by the caller and does not follow the text, so the long caption has to
    // cope with the same 120 pixels as the short one.
    return onBackdrop(panelGrey, label, width, 20, 4);
}

// A strip of numbered tiles in a scroller with bars of the given thickness.
std::unique_ptr<juce::Component> scroller(bool vertical, int offset)
{
    auto* view = new SxScroller("scroller");
    auto* strip = new juce::Component("strip");
    const int count = 12;
    for (int i = 0; i < count; ++i)
    {
        auto* tile = new juce::Label(juce::String(i), juce::String(i + 1));
        tile->setJustificationType(juce::Justification::centred);
        // The cast makes this a floating-point division; with integers the hue would be 0 for all
        // twelve tiles.
        tile->setColour(juce::Label::backgroundColourId, juce::Colour::fromHSV((float)i / count, 0.35f, 0.75f, 1.0f));
        tile->setColour(juce::Label::outlineColourId, panelGrey);
        strip->addAndMakeVisible(tile);
        if (vertical)
            tile->setBounds(0, i * 40, 190, 40);
        else
            tile->setBounds(i * 60, 0, 60, 70);
    }
    // The strip is 190 by 480 when vertical and 720 by 70 when horizontal. Across the scrolling
    // direction it is 10 pixels smaller than the view, which is exactly the thickness of the bar,
    // so a second bar is not needed.
    strip->setSize(vertical ? 190 : count * 60, vertical ? count * 40 : 70);
    // Passing true hands the strip to the view, which deletes it.
    view->setViewedComponent(strip, true);
    view->setScrollBarThickness(10);
    view->setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xffbdbdbd));
    view->setSize(200, vertical ? 160 : 80);
    // The position comes last because its range follows from the sizes of strip and view: up to
    // 480 - 160 = 320 vertically and 720 - 200 = 520 horizontally. Set before them, the offset
    // would be cut back to 0.
    view->setViewPosition(vertical ? 0 : offset, vertical ? offset : 0);
    return onBackdrop(panelGrey, view, 200, vertical ? 160 : 80, 6);
}

// The eighteen easing curves, one small chart each.
class EasingChart : public juce::Component
{
public:
    // Six columns and three rows of 96 pixels, 576 by 288 in total.
    EasingChart() { setSize(6 * cell, 3 * cell); }
    void paint(juce::Graphics& g) override
    {
        g.fillAll(panelGrey);
        for (int type = 0; type < 18; ++type)
        {
            // Charts run row by row: type 8 is in column 2 of row 1, with its cell at (192, 96).
            // The inset leaves a plot of 80 by 80.
            auto area = juce::Rectangle<int>((type % 6) * cell, (type / 6) * cell, cell, cell).reduced(8);
            // The curve's 0 to 1 range takes the middle half of the plot, which leaves a quarter
            // above and below for curves that go outside it. In the first cell 1 is at y 28 and 0
            // at y 68.
            const float top = (float)area.getY() + 0.25f * (float)area.getHeight();
            const float span = 0.5f * (float)area.getHeight();
            g.setColour(juce::Colour(77, 77, 77));
            g.drawHorizontalLine((int)top, (float)area.getX(), (float)area.getRight());
            g.drawHorizontalLine((int)(top + span), (float)area.getX(), (float)area.getRight());
            juce::Path curve;
            // The end is included, so the curve is drawn from the start to the full duration, 81
            // points for a width of 80.
            for (int i = 0; i <= area.getWidth(); ++i)
            {
                const float v = computeEasing(type, (float)i, 0.0f, 1.0f, (float)area.getWidth());
                // Screen y grows downwards, so the value is subtracted from the lower line: in the
                // first cell 0.5 lands at 68 - 20 = 48.
                const juce::Point<float> p((float)(area.getX() + i), top + span - v * span);
                if (i == 0)
                    curve.startNewSubPath(p);
                else
                    curve.lineTo(p);
            }
            g.setColour(juce::Colour(78, 191, 208));
            g.strokePath(curve, juce::PathStrokeType(1.5f));
            g.setColour(juce::Colour(250, 250, 250));
            g.setFont(11.0f);
            // removeFromBottom shortens the area, so it has to stay the last use of it.
            g.drawText(juce::String(type), area.removeFromBottom(14), juce::Justification::centredRight);
        }
    }

private:
    static constexpr int cell = 96;
};

// Takes any callable, so a lambda may return a pointer to a derived component, as the easing
// chart's does, and still be stored in the entry.
template <typename Make>
WidgetSnapshot entry(const char* group, const char* name, Make make)
{
    return {group, name, make};
}

const SnapshotRegistration paintedComponentSnapshotsRegistration([](std::vector<WidgetSnapshot>& list) {
    list.push_back(entry("roundedBox", "plain", [] { return rounded(false, false, false, false, 300, 160); }));
    list.push_back(entry("roundedBox", "header", [] { return rounded(true, false, false, false, 300, 160); }));
    list.push_back(entry("roundedBox", "headerFooter", [] { return rounded(true, false, false, true, 300, 160); }));
    list.push_back(entry("roundedBox", "topCornersOnly", [] { return rounded(true, true, false, false, 300, 160); }));
    list.push_back(
        entry("roundedBox", "squareCorners", [] { return rounded(false, false, false, false, 300, 160, true); }));
    list.push_back(entry("roundedBox", "shadow", [] { return rounded(false, false, true, false, 400, 197); }));
    list.push_back(entry("roundedBox", "shadowHeader", [] { return rounded(true, false, true, false, 400, 197); }));
    list.push_back(entry("roundedBox", "shadowStretched", [] { return rounded(false, false, true, false, 800, 396); }));
    list.push_back(entry("roundedBox", "tooSmall", [] { return rounded(true, false, true, false, 50, 40); }));

    list.push_back(entry("borders", "border", [] {
        return onBackdrop(panelGrey, new SxBorderComponent(juce::Colour(78, 191, 208)), 48, 48, 8);
    }));
    list.push_back(entry("borders", "whiteTurquoise", [] {
        return onBackdrop(panelGrey, new WhiteTurquoiseBorderComponent("TempImageComp"), 48, 48, 8);
    }));
    list.push_back(entry("borders", "whiteTurquoiseThick", [] {
        return onBackdrop(panelGrey, new WhiteTurquoiseThickBorderComponent("borderImageComp"), 48,
                                          48, 8);
    }));
    list.push_back(entry("borders", "verticalBar", [] {
        auto* bar = new ScColorVerticalBar();
        bar->setColor(SxRgbaPixel::fromArgb(255, 250, 250, 250));
        return onBackdrop(panelGrey, bar, 2, 48, 8);
    }));

    list.push_back(entry("label", "normal", [] { return caption("Brush Size", true, 120); }));
    list.push_back(entry("label", "disabled", [] { return caption("Brush Size", false, 120); }));
    list.push_back(entry("label", "longText", [] {
        return caption("Amount of detail kept in the brighter areas of the painting", true, 120);
    }));

    list.push_back(entry("badge", "notification", [] {
        auto* badge = new SxNotificationCircleComponent();
        badge->setColor(SxRgbaPixel::fromArgb(255, 53, 53, 53));
        return onBackdrop(panelGrey, badge, 22, 22, 4);
    }));
    list.push_back(entry("badge", "notificationLarge", [] {
        auto* badge = new SxNotificationCircleComponent();
        badge->setColor(SxRgbaPixel::fromArgb(255, 53, 53, 53));
        return onBackdrop(panelGrey, badge, 60, 60, 4);
    }));
    // Leaves out setColor, so it shows the badge's own starting colour at the same size as the
    // first one.
    list.push_back(entry("badge", "notificationDefault", [] {
        return onBackdrop(panelGrey, new SxNotificationCircleComponent(), 22, 22, 4);
    }));

    list.push_back(entry("scroller", "horizontal", [] { return scroller(false, 0); }));
    // An offset of 300 is five tiles of 60, so the tile numbered 6 stands at the left edge.
    list.push_back(entry("scroller", "horizontalScrolled", [] { return scroller(false, 300); }));
    // An offset of 160 is four tiles of 40, so the view starts at the tile numbered 5 and shows
    // four.
    list.push_back(entry("scroller", "vertical", [] { return scroller(true, 160); }));

    list.push_back(entry("animator", "easingCurves", [] { return std::make_unique<EasingChart>(); }));
});
} // namespace
