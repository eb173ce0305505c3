#pragma once
// The interface pictures built into the executable (buttons, check boxes,
// panel slices, the activity box). Each is drawn at twice the size it is
// shown at, with its edges on even pixels, so that the halved picture stays
// sharp; all share the colours below. The build writes them as
// "<name>.png" into a generated folder of the build tree, which the interface
// table embeds beside the committed files of resources/interface.
//
// A new picture: a draw function in one of the *Pictures.cpp files (or a new
// one called from makeInterfacePictures), and its row in resources/manifest.tsv
// (kind "embedded picture", group "interface", made "yes").
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace velumbra::resgen
{

struct InterfacePicture
{
    juce::String name; // the lookup name; the file is name + ".png"
    juce::Image image;
};

// The palette every interface picture draws with.
namespace InterfaceColours
{
const juce::Colour turquoise(81, 196, 212);
const juce::Colour text(250, 250, 250);
const juce::Colour grey32(32, 32, 32);
const juce::Colour grey40(40, 40, 40);
const juce::Colour grey45(45, 45, 46);
const juce::Colour grey53(53, 53, 53);
const juce::Colour grey58(58, 58, 58);
const juce::Colour grey61(61, 61, 61);
const juce::Colour grey66(66, 66, 67);
const juce::Colour grey77(77, 77, 77);
const juce::Colour badgeRed(214, 52, 52);
} // namespace InterfaceColours

using InterfacePictureList = std::vector<InterfacePicture>;

// Makes a transparent ARGB picture of the size and lets draw paint it.
InterfacePicture drawInterfacePicture(const juce::String& name, int width, int height,
                                      const std::function<void(juce::Graphics&)>& draw);
// The two diagonals of the square (left, top, size): the cross of close and
// delete buttons, to be stroked.
juce::Path crossPath(float left, float top, float size);
// The same picture flipped left to right (the right slice of a left slice).
InterfacePicture mirroredPicture(const juce::String& name, const InterfacePicture& source);

// The groups of pictures, each in its own file.
void addButtonPictures(InterfacePictureList& out);
void addPanelPictures(InterfacePictureList& out);
void addActivityPictures(InterfacePictureList& out);
void addTabPictures(InterfacePictureList& out);
void addSliderPictures(InterfacePictureList& out);
void addSegmentPictures(InterfacePictureList& out);
void addDialogPictures(InterfacePictureList& out);
void addImageListPictures(InterfacePictureList& out);
void addCustomImagePictures(InterfacePictureList& out);
void addDocumentPictures(InterfacePictureList& out);

// The application icon, embedded as the named resource "icon_png" (the file
// icon.png of the named table), 1024 x 1024.
juce::Image makeApplicationIcon();
void addToolPictures(InterfacePictureList& out);
void addPlacementPictures(InterfacePictureList& out);
void addLightPictures(InterfacePictureList& out);
void addTopBarPictures(InterfacePictureList& out);
void addAllaPrimaPictures(InterfacePictureList& out);
void addCanvasControlPictures(InterfacePictureList& out);
void addPalettePictures(InterfacePictureList& out);
void addColourHistoryPictures(InterfacePictureList& out);
void addPresetBrowserPictures(InterfacePictureList& out);
// The share panel's and the tips wizard's pictures.
void addSharePictures(InterfacePictureList& out);
void addLayersPanelPictures(InterfacePictureList& out);

// Every interface picture, in a fixed order; the same bytes on every run.
InterfacePictureList makeInterfacePictures();

// The sticker tool's pictures our generator draws, embedded in the sticker
// table (resources/funstuff) as "<name>.png", in a fixed order.
InterfacePictureList makeStickerPictures();

// The tips wizard's four pages, "velumbraWizardPage_01" .. "04", 680 x 477,
// embedded in the wizard table (resources/wizard).
InterfacePictureList makeWizardPages();

// PNG bytes of a picture.
juce::MemoryBlock encodeInterfacePicture(const juce::Image& image);

} // namespace velumbra::resgen
