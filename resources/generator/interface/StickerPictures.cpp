// The sticker tool's alignment icons "align_left", "align_center" and
// "align_right" (32 x 32, shown stretched at 16 x 16 over the segments of the
// alignment bar): four lines of text, ragged on the side they are not
// aligned to. Like the interface pictures they are drawn at twice the size
// they are shown at with every edge on even pixels, so they stay crisp at
// 16 x 16 and on a display of twice the density.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

constexpr int stickerWidth = 32, stickerHeight = 32;
constexpr float unitX = stickerWidth / 16.0f, unitY = stickerHeight / 16.0f;

enum class Alignment
{
    left,
    centre,
    right
};

InterfacePicture alignmentPicture(const juce::String& name, Alignment alignment)
{
    return drawInterfacePicture(name, stickerWidth, stickerHeight, [alignment](juce::Graphics& g) {
        g.setColour(C::text);
        // Lines two display pixels high with one between them; lengths in display pixels.
        const int lengths[] = { 14, 10, 14, 8 };
        for (int line = 0; line < 4; ++line)
        {
            const int length = lengths[line];
            const int left = alignment == Alignment::left ? 1 : (alignment == Alignment::right ? 15 - length : (16 - length) / 2);
            const float top = static_cast<float>(2 + 3 * line);
            g.fillRect(juce::Rectangle<float>(static_cast<float>(left) * unitX, top * unitY,
                                              static_cast<float>(length) * unitX, 2.0f * unitY));
        }
    });
}
} // namespace

InterfacePictureList makeStickerPictures()
{
    InterfacePictureList out;
    out.push_back(alignmentPicture("align_center", Alignment::centre));
    out.push_back(alignmentPicture("align_left", Alignment::left));
    out.push_back(alignmentPicture("align_right", Alignment::right));
    return out;
}

} // namespace velumbra::resgen
