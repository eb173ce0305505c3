// The pictures of the dialogs and alerts: the fade message's translucent
// backdrop (shown at 236 x 169), the black dialog button (97 x 31) and the
// long black button with its pressed look (193 x 31).
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

// A rounded bar with a 2-pixel rim, drawn like the blue dialog buttons.
InterfacePicture dialogBar(const juce::String& name, int width, juce::Colour fill, juce::Colour rim)
{
    return drawInterfacePicture(name, width, 62,
                                [=](juce::Graphics& g)
                                {
                                    g.setColour(fill);
                                    g.fillRoundedRectangle(2.0f, 2.0f, (float)width - 4.0f, 58.0f, 12.0f);
                                    g.setColour(rim);
                                    g.drawRoundedRectangle(1.0f, 1.0f, (float)width - 2.0f, 60.0f, 13.0f, 2.0f);
                                });
}
} // namespace

void addDialogPictures(InterfacePictureList& out)
{
    // Dark grey at 40 %, transparent outside its rounded corners.
    out.push_back(drawInterfacePicture("activity-window2", 472, 338,
                                       [](juce::Graphics& g)
                                       {
                                           g.setColour(C::grey53.withAlpha(0.4f));
                                           g.fillRoundedRectangle(0.0f, 0.0f, 472.0f, 338.0f, 24.0f);
                                       }));
    out.push_back(dialogBar("butn_blk-dialog-r", 194, C::grey40, C::grey77));
    out.push_back(dialogBar("butn_blk-dialog-long", 386, C::grey40, C::grey77));
    out.push_back(dialogBar("butn_blk-dialog-long-down", 386, C::grey32, C::turquoise));
}

} // namespace velumbra::resgen
