// The light tool's bulbs (220 x 232, drawn at 110 x 116 centred on the light's
// handle): a glass globe over a screw base, dark and clear when normal, lit
// with a warm glow and rays when selected; the large forms fill more of the
// box. The reset button (76 x 42, shown at 38 x 21): a circular arrow on a
// dark pill, turquoise under the pointer.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

const juce::Colour warmLight(255, 214, 92);
const juce::Colour warmGlow(255, 236, 170);

// A bulb whose globe (radius r) is centred on the picture's centre, so the
// handle point is the middle of the glass; the base hangs below it.
InterfacePicture bulbPicture(const juce::String& name, float r, bool lit)
{
    return drawInterfacePicture(name, 220, 232, [=](juce::Graphics& g) {
        const float cx = 110.0f, cy = 116.0f;
        const float line = juce::jmax(3.0f, r * 0.09f);
        if (lit)
        {
            // The glow and eight rays around the globe.
            g.setGradientFill(juce::ColourGradient(warmGlow.withAlpha(0.85f), cx, cy, warmLight.withAlpha(0.0f),
                                                   cx + r * 1.75f, cy, true));
            g.fillEllipse(cx - r * 1.75f, cy - r * 1.75f, r * 3.5f, r * 3.5f);
            g.setColour(warmLight);
            for (int i = 0; i < 8; ++i)
            {
                const float a = juce::MathConstants<float>::pi * (float)i / 4.0f;
                g.drawLine(cx + std::cos(a) * r * 1.3f, cy + std::sin(a) * r * 1.3f, cx + std::cos(a) * r * 1.65f,
                           cy + std::sin(a) * r * 1.65f, line * 1.2f);
            }
        }
        // The neck and screw base below the globe.
        const float neckTop = cy + r * 0.7f;
        const float neckWidth = r * 0.9f;
        juce::Path neck;
        neck.startNewSubPath(cx - r * 0.62f, cy + r * 0.55f);
        neck.lineTo(cx + r * 0.62f, cy + r * 0.55f);
        neck.lineTo(cx + neckWidth / 2.0f, neckTop + r * 0.15f);
        neck.lineTo(cx - neckWidth / 2.0f, neckTop + r * 0.15f);
        neck.closeSubPath();
        const auto glass = lit ? warmLight : juce::Colour(200, 204, 208);
        g.setColour(glass);
        g.fillPath(neck);
        const juce::Rectangle<float> base(cx - neckWidth / 2.0f, neckTop + r * 0.15f, neckWidth, r * 0.55f);
        g.setColour(C::grey77);
        g.fillRoundedRectangle(base, line);
        g.setColour(C::text);
        for (int i = 1; i <= 2; ++i)
            g.drawLine(base.getX() + line * 0.5f, base.getY() + base.getHeight() * (float)i / 3.0f,
                       base.getRight() - line * 0.5f, base.getY() + base.getHeight() * (float)i / 3.0f, line * 0.8f);
        g.setColour(C::grey32);
        g.fillEllipse(cx - r * 0.18f, base.getBottom() - r * 0.06f, r * 0.36f, r * 0.2f);
        // The globe: glass with a dark rim, a filament inside.
        g.setColour(lit ? warmGlow : juce::Colour(226, 230, 234).withAlpha(0.9f));
        g.fillEllipse(cx - r, cy - r, r * 2.0f, r * 2.0f);
        g.setColour(C::grey32);
        g.drawEllipse(cx - r, cy - r, r * 2.0f, r * 2.0f, line);
        juce::Path filament;
        filament.startNewSubPath(cx - r * 0.3f, cy + r * 0.6f);
        filament.lineTo(cx - r * 0.3f, cy);
        filament.lineTo(cx - r * 0.15f, cy - r * 0.2f);
        filament.lineTo(cx, cy);
        filament.lineTo(cx + r * 0.15f, cy - r * 0.2f);
        filament.lineTo(cx + r * 0.3f, cy);
        filament.lineTo(cx + r * 0.3f, cy + r * 0.6f);
        g.setColour(lit ? juce::Colour(214, 120, 20) : C::grey58);
        g.strokePath(filament, juce::PathStrokeType(line * 0.8f, juce::PathStrokeType::curved,
                                                    juce::PathStrokeType::rounded));
        // A highlight on the glass.
        g.setColour(juce::Colours::white.withAlpha(0.8f));
        g.drawEllipse(cx - r * 0.62f, cy - r * 0.62f, r * 0.5f, r * 0.5f, line * 0.7f);
    });
}

InterfacePicture resetButton(const juce::String& name, bool hover)
{
    return drawInterfacePicture(name, 76, 42, [=](juce::Graphics& g) {
        const juce::Rectangle<float> body(2.0f, 2.0f, 72.0f, 38.0f);
        g.setColour(hover ? C::turquoise : C::grey53);
        g.fillRoundedRectangle(body, 19.0f);
        g.setColour(hover ? C::text : C::grey77);
        g.drawRoundedRectangle(body.reduced(1.0f), 18.0f, 2.0f);
        // Three quarters of a circle, its arrow head at the top.
        const float cx = 38.0f, cy = 21.0f, radius = 10.0f;
        juce::Path arc;
        arc.addCentredArc(cx, cy, radius, radius, 0.0f, 0.35f, juce::MathConstants<float>::twoPi - 0.2f, true);
        g.setColour(C::text);
        g.strokePath(arc, juce::PathStrokeType(3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        juce::Path head;
        head.addTriangle(cx - 6.0f, cy - radius - 6.0f, cx - 6.0f, cy - radius + 6.0f, cx + 3.0f, cy - radius);
        g.fillPath(head);
    });
}
} // namespace

void addLightPictures(InterfacePictureList& out)
{
    out.push_back(bulbPicture("tool_light-bulb", 36.0f, false));
    out.push_back(bulbPicture("tool_light-bulb_active", 36.0f, true));
    out.push_back(bulbPicture("tool_M_light-bulb", 52.0f, false));
    out.push_back(bulbPicture("tool_M_light-bulb_active", 52.0f, true));
    out.push_back(resetButton("tool_reset", false));
    out.push_back(resetButton("tool_reset-hover", true));
}
} // namespace velumbra::resgen
