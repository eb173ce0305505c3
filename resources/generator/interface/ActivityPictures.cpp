// The busy box: its background (shown at 236 x 169), and the spinner and
// its still form (130 x 130, shown at 100 x 100). The spinner has sixteen
// spokes, one per 22.5-degree step it turns by, fading behind the brightest,
// so each step moves the bright spoke on by one.
#include "resources/generator/interface/InterfacePictureMaker.h"

#include <cmath>

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

constexpr int spokes = 16;

InterfacePicture spinner(const juce::String& name, bool still)
{
    return drawInterfacePicture(name, 130, 130, [still](juce::Graphics& g) {
        const float centre = 65.0f;
        for (int i = 0; i < spokes; ++i)
        {
            const float angle = juce::MathConstants<float>::twoPi * (float)i / (float)spokes;
            const float dx = std::sin(angle), dy = -std::cos(angle);
            juce::Path spoke;
            spoke.startNewSubPath(centre + dx * 32.0f, centre + dy * 32.0f);
            spoke.lineTo(centre + dx * 54.0f, centre + dy * 54.0f);
            // Clockwise turning: the spoke at the top leads, those before it fade.
            const float alpha = still ? 0.55f : 1.0f - 0.85f * (float)((spokes - i) % spokes) / (float)(spokes - 1);
            g.setColour(C::turquoise.withAlpha(alpha));
            g.strokePath(spoke, juce::PathStrokeType(9.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    });
}
} // namespace

void addActivityPictures(InterfacePictureList& out)
{
    out.push_back(drawInterfacePicture("activity-box", 472, 338, [](juce::Graphics& g) {
        g.setColour(C::grey40.withAlpha(0.94f));
        g.fillRoundedRectangle(2.0f, 2.0f, 468.0f, 334.0f, 22.0f);
        g.setColour(C::grey77);
        g.drawRoundedRectangle(1.0f, 1.0f, 470.0f, 336.0f, 23.0f, 2.0f);
    }));
    out.push_back(spinner("activity-spinner", false));
    out.push_back(spinner("activity-still", true));
}

} // namespace velumbra::resgen
