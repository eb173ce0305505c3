// The application's icon (the named resource "icon_png", 1024 x 1024): a
// painted landscape seen through a rounded frame, a brush laying down its
// last stroke across it, in the interface palette.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;
} // namespace

// Paints from back to front, so later shapes cover earlier ones, and keeps only the image of the
// returned picture. The corners outside the rounded tile stay transparent.
juce::Image makeApplicationIcon()
{
    constexpr int size = 1024;
    return drawInterfacePicture("icon", size, size, [](juce::Graphics& g) {
        const juce::Rectangle<float> tile(48.0f, 48.0f, 928.0f, 928.0f);
        g.setColour(C::grey40);
        g.fillRoundedRectangle(tile, 180.0f);

        // The painting: sky, sun, two hills.
        const juce::Rectangle<float> canvas = tile.reduced(120.0f);
        // The canvas spans 168 to 856 both ways (48 + 120, then 688 wide). This one path is both
        // the clip for the painting and the line drawn round it, so the two match.
        juce::Path frame;
        frame.addRoundedRectangle(canvas, 64.0f);
        {
            // Limits the clip to this block. Without the restore at its end, the outline would
            // lose its outer half and the brush would be cut off at the frame.
            juce::Graphics::ScopedSaveState state(g);
            g.reduceClipRegion(frame);
            g.setGradientFill(juce::ColourGradient(juce::Colour(120, 190, 236), canvas.getX(), canvas.getY(),
                                                   juce::Colour(236, 214, 160), canvas.getX(), canvas.getBottom(),
                                                   false));
            g.fillRect(canvas);
            g.setColour(juce::Colour(250, 236, 170));
            g.fillEllipse(canvas.getRight() - 260.0f, canvas.getY() + 90.0f, 150.0f, 150.0f);
            // Two curves meeting in a dip at (638, 598). The control points lie above the ridge,
            // so the first hump passes y 543 halfway along, not y 468.
            juce::Path far;
            far.startNewSubPath(canvas.getX(), canvas.getY() + 470.0f);
            far.quadraticTo(canvas.getX() + 260.0f, canvas.getY() + 300.0f, canvas.getX() + 470.0f,
                            canvas.getY() + 430.0f);
            far.quadraticTo(canvas.getX() + 600.0f, canvas.getY() + 380.0f, canvas.getRight(),
                            canvas.getY() + 450.0f);
            // The shape runs down to the square corners of the canvas; the clip rounds them.
            far.lineTo(canvas.getRight(), canvas.getBottom());
            far.lineTo(canvas.getX(), canvas.getBottom());
            far.closeSubPath();
            g.setColour(C::turquoise.darker(0.35f));
            g.fillPath(far);
            // Filled after the far hill to cover its lower part: it starts at y 728 on the left,
            // the far one at y 638.
            juce::Path near;
            near.startNewSubPath(canvas.getX(), canvas.getY() + 560.0f);
            near.quadraticTo(canvas.getX() + 420.0f, canvas.getY() + 470.0f, canvas.getRight(),
                             canvas.getY() + 600.0f);
            near.lineTo(canvas.getRight(), canvas.getBottom());
            near.lineTo(canvas.getX(), canvas.getBottom());
            near.closeSubPath();
            g.setColour(juce::Colour(92, 150, 74));
            g.fillPath(near);
        }
        g.setColour(C::text);
        // The line is centred on the path, 8 pixels to each side, and hides the edge of the
        // clipped painting.
        g.strokePath(frame, juce::PathStrokeType(16.0f));

        // The brush: its last stroke, then the brush itself across the corner.
        juce::Path stroke;
        // The end point (640, 610) is where the brush tip is placed below, so the two have to move
        // together.
        stroke.startNewSubPath(250.0f, 760.0f);
        stroke.cubicTo(380.0f, 650.0f, 520.0f, 720.0f, 640.0f, 610.0f);
        g.setColour(C::turquoise);
        g.strokePath(stroke, juce::PathStrokeType(54.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        // The three brush parts share upright coordinates centred on x 0: handle from y -300 to 0,
        // ferrule to 70, tip to 170.
        juce::Path handle;
        handle.addRoundedRectangle(-28.0f, -300.0f, 56.0f, 300.0f, 28.0f);
        juce::Path ferrule;
        ferrule.addRectangle(-34.0f, 0.0f, 68.0f, 70.0f);
        juce::Path tip;
        tip.startNewSubPath(-34.0f, 70.0f);
        tip.quadraticTo(-30.0f, 140.0f, 0.0f, 170.0f);
        tip.quadraticTo(30.0f, 140.0f, 34.0f, 70.0f);
        tip.closeSubPath();
        // Turns first, then moves; the other way round the offset would be turned too. The tip (0,
        // 170) turns to about (-120, 120) and lands near (640, 590), inside the 54-pixel stroke.
        // The handle's far end lands near (972, 258), well outside the canvas.
        const auto place = juce::AffineTransform::rotation(juce::MathConstants<float>::pi * 0.25f)
                               .translated(760.0f, 470.0f);
        g.setColour(C::grey66.brighter(0.2f));
        g.fillPath(handle, place);
        g.setColour(C::text);
        g.fillPath(ferrule, place);
        g.setColour(C::turquoise);
        g.fillPath(tip, place);
    }).image;
}

} // namespace velumbra::resgen
