// The document view's pictures: the start placeholder (shown at 273 x 273
// until the first photo: an arrow dropping into a photo, in a dashed frame) and the eight pieces of the soft shadow around the
// painting (corners 16 x 16, edges 16 deep, stretched along the sides).
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

constexpr int shadowDepth = 32; // drawn size; shown at 16
const juce::Colour shadowDark = juce::Colours::black.withAlpha(0.5f);

// A corner whose darkest point is at (cx, cy), a corner of the picture.
InterfacePicture shadowCorner(const juce::String& name, float cx, float cy)
{
    return drawInterfacePicture(name, shadowDepth, shadowDepth, [cx, cy](juce::Graphics& g) {
        juce::ColourGradient gradient(shadowDark, cx, cy, shadowDark.withAlpha(0.0f), cx + (float)shadowDepth, cy,
                                      true);
        gradient.addColour(0.45, shadowDark.withAlpha(0.18f));
        g.setGradientFill(gradient);
        g.fillRect(0, 0, shadowDepth, shadowDepth);
    });
}

// An edge piece darkest along the side from (x0, y0) and fading towards (x1, y1).
InterfacePicture shadowEdge(const juce::String& name, int width, int height, float x0, float y0, float x1, float y1)
{
    return drawInterfacePicture(name, width, height, [=](juce::Graphics& g) {
        juce::ColourGradient gradient(shadowDark, x0, y0, shadowDark.withAlpha(0.0f), x1, y1, false);
        gradient.addColour(0.45, shadowDark.withAlpha(0.18f));
        g.setGradientFill(gradient);
        g.fillRect(0, 0, width, height);
    });
}

InterfacePicture placeholder()
{
    return drawInterfacePicture("drag-image-here", 546, 546, [](juce::Graphics& g) {
        const juce::Rectangle<float> box(8.0f, 8.0f, 530.0f, 530.0f);
        g.setColour(C::grey53.withAlpha(0.55f));
        g.fillRoundedRectangle(box, 36.0f);
        // A dashed frame.
        juce::Path frame;
        frame.addRoundedRectangle(box.reduced(14.0f), 28.0f);
        juce::Path dashed;
        const float dashes[] = {22.0f, 14.0f};
        juce::PathStrokeType(4.0f).createDashedStroke(dashed, frame, dashes, 2);
        g.setColour(C::text.withAlpha(0.75f));
        g.fillPath(dashed);

        // A picture: a frame with hills and a sun.
        const juce::Rectangle<float> photo(173.0f, 246.0f, 200.0f, 150.0f);
        g.setColour(C::text.withAlpha(0.9f));
        g.drawRoundedRectangle(photo, 10.0f, 6.0f);
        juce::Path hills;
        hills.startNewSubPath(photo.getX() + 6.0f, photo.getBottom() - 6.0f);
        hills.lineTo(photo.getX() + 70.0f, photo.getY() + 70.0f);
        hills.lineTo(photo.getX() + 110.0f, photo.getY() + 108.0f);
        hills.lineTo(photo.getX() + 140.0f, photo.getY() + 84.0f);
        hills.lineTo(photo.getRight() - 6.0f, photo.getBottom() - 6.0f);
        hills.closeSubPath();
        g.setColour(C::turquoise);
        g.fillPath(hills);
        g.setColour(C::text.withAlpha(0.9f));
        g.fillEllipse(photo.getRight() - 62.0f, photo.getY() + 22.0f, 30.0f, 30.0f);

        // An arrow pointing down into the box.
        juce::Path arrow;
        arrow.addArrow({273.0f, 104.0f, 273.0f, 222.0f}, 18.0f, 60.0f, 44.0f);
        g.setColour(C::turquoise);
        g.fillPath(arrow);

    });
}
} // namespace

void addDocumentPictures(InterfacePictureList& out)
{
    const float d = (float)shadowDepth;
    out.push_back(placeholder());
    out.push_back(shadowCorner("doc_shadow-up-L", d, d));
    out.push_back(shadowCorner("doc_shadow-up-R", 0.0f, d));
    out.push_back(shadowCorner("doc_shadow-low-L", d, 0.0f));
    out.push_back(shadowCorner("doc_shadow-low-R", 0.0f, 0.0f));
    out.push_back(shadowEdge("doc_shadow-cntr-T", 8, shadowDepth, 0.0f, d, 0.0f, 0.0f));
    out.push_back(shadowEdge("doc_shadow-cntr-B", 8, shadowDepth, 0.0f, 0.0f, 0.0f, d));
    out.push_back(shadowEdge("doc_shadow-cntr-L", shadowDepth, 8, d, 0.0f, 0.0f, 0.0f));
    out.push_back(shadowEdge("doc_shadow-cntr-R", shadowDepth, 8, 0.0f, 0.0f, d, 0.0f));
}

} // namespace velumbra::resgen
