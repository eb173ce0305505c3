/*
 * Turns drawing callbacks into named pictures, gathers them in one list and encodes images as PNG.
 * The group functions append to the list they are given, mostly by way of drawInterfacePicture,
 * which owns the canvas and calls the callback once before it returns. No state is kept between
 * calls.
 */
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{

InterfacePicture drawInterfacePicture(const juce::String& name, int width, int height,
                                      const std::function<void(juce::Graphics&)>& draw)
{
    // Drawn with a margin and cut out: paths filled up to the edge of an image
    // lose a little coverage in its last column, which would show as a seam
    // where slices meet.
    constexpr int margin = 4;
    // Cleared to transparent, in plain memory rather than the platform's own image type. A 48 x 48
    // picture gets a 56 x 56 canvas.
    juce::Image canvas(juce::Image::ARGB, width + 2 * margin, height + 2 * margin, true, juce::SoftwareImageType());
    {
        // The block ends the drawing before the pixels are read.
        juce::Graphics g(canvas);
        // Callbacks draw from (0, 0); what they paint beyond the size falls into the margin and is
        // cut away.
        g.setOrigin(margin, margin);
        draw(g);
    }
    // The clipped image still refers to the larger canvas, so the copy gives the picture its own
    // pixels.
    return {name, canvas.getClippedImage({margin, margin, width, height}).createCopy()};
}

juce::Path crossPath(float left, float top, float size)
{
    juce::Path cross;
    // Each diagonal is its own sub-path, so no line joins them.
    cross.startNewSubPath(left, top);
    cross.lineTo(left + size, top + size);
    cross.startNewSubPath(left + size, top);
    cross.lineTo(left, top + size);
    return cross;
}

InterfacePicture mirroredPicture(const juce::String& name, const InterfacePicture& source)
{
    const auto& from = source.image;
    juce::Image image(juce::Image::ARGB, from.getWidth(), from.getHeight(), true, juce::SoftwareImageType());
    const juce::Image::BitmapData in(from, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out(image, juce::Image::BitmapData::writeOnly);
    // Column x goes to width - 1 - x: with width 8, 0 goes to 7 and 7 to 0. Every pixel is
    // written, as the write-only access requires.
    for (int y = 0; y < from.getHeight(); ++y)
        for (int x = 0; x < from.getWidth(); ++x)
            out.setPixelColour(from.getWidth() - 1 - x, y, in.getPixelColour(x, y));
    return {name, image};
}

InterfacePictureList makeInterfacePictures()
{
    // The order of these calls sets the order of the list.
    InterfacePictureList pictures;
    addButtonPictures(pictures);
    addPanelPictures(pictures);
    addActivityPictures(pictures);
    addTabPictures(pictures);
    addSliderPictures(pictures);
    addSegmentPictures(pictures);
    addDialogPictures(pictures);
    addImageListPictures(pictures);
    addCustomImagePictures(pictures);
    addDocumentPictures(pictures);
    addToolPictures(pictures);
    addPlacementPictures(pictures);
    addLightPictures(pictures);
    addTopBarPictures(pictures);
    addAllaPrimaPictures(pictures);
    addCanvasControlPictures(pictures);
    addPalettePictures(pictures);
    addColourHistoryPictures(pictures);
    addPresetBrowserPictures(pictures);
    addSharePictures(pictures);
    addLayersPanelPictures(pictures);
    return pictures;
}

juce::MemoryBlock encodeInterfacePicture(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    // PNG keeps the alpha that shadows and rounded corners depend on.
    juce::PNGImageFormat png;
    png.writeImageToStream(image, out);
    return out.getMemoryBlock();
}

} // namespace velumbra::resgen
