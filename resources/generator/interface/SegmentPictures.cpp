// The segment bars' slices, the scrolling bar's background, shades and arrows,
// the offset pad's handle and the pop-over list's hover band and separator.
//
// Segment slices come in two sets: "seg_phone_*" (12 x 54, shown 27 high) and
// "seg_small_*" (12 x 44, shown 22 high). A normal slice is transparent with
// a 2-pixel turquoise line along its top and its bottom (the last two rows
// stay empty, so the halved bar keeps a one-pixel gap under it); an active
// slice is filled. The first segment's left slices and the last segment's
// right slices round the bar off; the right slices of the first and middle
// segments end in a 2-pixel separator.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

constexpr float capRadius = 10.0f;

enum class Slice
{
    roundedLeft,
    straight,
    separated
};

InterfacePicture segmentSlice(const juce::String& name, int height, Slice kind, bool active)
{
    // The bar's outline occupies rows 0-1 and (height - 4)-(height - 3).
    const float barBottom = (float)(height - 2);
    return drawInterfacePicture(name, 12, height, [=](juce::Graphics& g) {
        g.setColour(C::turquoise);
        if (kind == Slice::roundedLeft)
        {
            if (active)
                g.fillRoundedRectangle(0.0f, 0.0f, 40.0f, barBottom, capRadius + 1.0f);
            else
                g.drawRoundedRectangle(1.0f, 1.0f, 40.0f, barBottom - 2.0f, capRadius, 2.0f);
            return;
        }
        if (active)
            g.fillRect(0.0f, 0.0f, 12.0f, barBottom);
        else
        {
            g.fillRect(0, 0, 12, 2);
            g.fillRect(0, height - 4, 12, 2);
        }
        if (kind == Slice::separated)
            g.fillRect(10.0f, 0.0f, 2.0f, barBottom);
    });
}

void addSegmentSet(InterfacePictureList& out, const juce::String& set, int height)
{
    const juce::String p = "seg_" + set + "_";
    for (bool active : {false, true})
    {
        // The names are the ones the bars look up; the first segment's active
        // slices are spelt with a hyphen, the others with an underscore.
        const juce::String lActive = active ? "-active" : "";
        const juce::String active_ = active ? "_active" : "";
        const auto left = segmentSlice(p + "L_left" + lActive, height, Slice::roundedLeft, active);
        out.push_back(left);
        out.push_back(segmentSlice(p + "L_right" + lActive, height, Slice::separated, active));
        out.push_back(segmentSlice(p + "C_left" + active_, height, Slice::straight, active));
        out.push_back(segmentSlice(p + "C_right" + active_, height, Slice::separated, active));
        out.push_back(segmentSlice(p + "R_left" + active_, height, Slice::straight, active));
        out.push_back(mirroredPicture(p + "R_right" + active_, left));
        out.push_back(segmentSlice(p + "center" + active_, height, Slice::straight, active));
    }
}

// The scrolling bar's arrow: a chevron on a round plate; hover lightens the
// plate, down fills it turquoise.
InterfacePicture barArrow(const juce::String& name, bool pointsLeft, int state)
{
    return drawInterfacePicture(name, 60, 60, [=](juce::Graphics& g) {
        if (state > 0)
        {
            g.setColour(state == 1 ? C::grey77 : C::turquoise);
            g.fillEllipse(8.0f, 8.0f, 44.0f, 44.0f);
        }
        juce::Path chevron;
        chevron.startNewSubPath(26.0f, 18.0f);
        chevron.lineTo(36.0f, 30.0f);
        chevron.lineTo(26.0f, 42.0f);
        if (pointsLeft)
            chevron.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f, 30.0f, 30.0f));
        g.setColour(state == 0 ? C::turquoise : C::text);
        g.strokePath(chevron, juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}

// A 4-pixel band of greys fading downwards (the top shade) or upwards.
InterfacePicture shade(const juce::String& name, bool top)
{
    return drawInterfacePicture(name, 224, 4, [top](juce::Graphics& g) {
        const juce::uint8 rows[4] = {45, 33, 22, 18};
        for (int y = 0; y < 4; ++y)
        {
            const auto v = rows[top ? y : 3 - y];
            g.setColour(juce::Colour(v, v, v));
            g.fillRect(0, y, 224, 1);
        }
    });
}
} // namespace

void addSegmentPictures(InterfacePictureList& out)
{
    addSegmentSet(out, "phone", 54);
    addSegmentSet(out, "small", 44);

    out.push_back(shade("ui_butn-bar_shadowtop", true));
    out.push_back(shade("ui_butn-bar_shadowbottom", false));
    out.push_back(drawInterfacePicture("ui_butn-bar_preset", 216, 48, [](juce::Graphics& g) {
        g.setGradientFill(juce::ColourGradient(juce::Colour(70, 70, 70), 0.0f, 0.0f, juce::Colour(40, 40, 40), 0.0f,
                                               48.0f, false));
        g.fillRect(0, 0, 216, 48);
    }));
    for (bool left : {true, false})
    {
        const juce::String base = left ? "tool_arrowL" : "tool_arrowR";
        out.push_back(barArrow(base, left, 0));
        out.push_back(barArrow(base + "-hover", left, 1));
        out.push_back(barArrow(base + "-down", left, 2));
    }

    // The pop-over list's row under the pointer and the line between rows.
    out.push_back(drawInterfacePicture("ShareTableButton_Down", 516, 72, [](juce::Graphics& g) {
        g.setColour(C::turquoise.withAlpha(0.55f));
        g.fillRect(0, 0, 516, 72);
    }));
    out.push_back(drawInterfacePicture("breaker-bar_share", 294, 2, [](juce::Graphics& g) {
        g.setColour(C::grey77);
        g.fillRect(0, 0, 294, 2);
    }));
}

} // namespace velumbra::resgen
