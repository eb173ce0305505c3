/*
 * Stores colour lists as pairs of files, an XML property list and a JPEG swatch picture, and reads
 * them back within size limits. Saving runs from a name through paletteFileForName and the
 * overwrite question to writePalette, which prepares both files before replacing either. Reading
 * treats the contents as unreliable: sizes are checked before loading, and counts and channels are
 * clamped. The functions keep no state between calls apart from the replaceable question in
 * askOkCancel.
 */
#include "extras/controls/SxColorPaletteFiles.h"

#include <algorithm>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxAppServices.h"
#include "foundation/SxPropertySet.h"
#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"
#include "platform/SxOnlineAddress.h"
#include "platform/SxXmlReader.h"
#include "widgets/ColorHistoryAddon.h"

namespace SxColorPaletteFiles
{
namespace
{
const juce::String paletteExtension = ".dvc";

bool writeXml(const juce::File& target, const ColorHistoryAddon& history)
{
    SxPropertySet set;
    history.writeToPropertySet(set);
    auto xml = set.createXml();
    if (xml == nullptr)
        return false;
    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return xml->writeTo(target, format);
}

bool writePreview(const juce::File& target, const std::vector<SxRgbaPixel>& colours)
{
    auto* grid = new SxImageRgbaBytes(200, 200);
    grid->drawSwatchGrid(colours);
    // The image and the output stream end with this block, so neither is alive when the grid is
    // released below.
    bool ok = false;
    {
        // Premultiplied: empty places (alpha 0) come out black.
        const juce::Image image = grid->toImageSharingPixels();
        juce::FileOutputStream out(target, 16384);
        // JUCE opens an existing file for appending, so the stream is moved to the start and cut
        // there before anything is written.
        if (out.openedOk() && out.setPosition(0) && out.truncate().wasOk())
        {
            juce::JPEGImageFormat jpeg;
            jpeg.setQuality(0.8f);
            ok = jpeg.writeImageToStream(image, out);
            out.flush();
            // Flushing comes first because buffered bytes may fail only when they reach the disk,
            // and the status then shows it.
            ok = ok && out.getStatus().wasOk();
        }
    }
    grid->release();
    return ok;
}

std::uint8_t channel(const SxPropertySet& set, const juce::String& key)
{
    // A stored 300 becomes 255 and -5 becomes 0, so the cast to eight bits can't wrap.
    return (std::uint8_t)std::clamp(set.getIntValue(key, 255), 0, 255);
}
} // namespace

juce::File getPaletteFolder()
{
    auto folder = SxAppServices::getUserDataFolder().getChildFile("ColorPalettes");
    folder.createDirectory();
    return folder;
}

juce::File paletteFileForName(const juce::String& name)
{
    if (name.isEmpty() || name.containsAnyOf("/\\") || name.contains("..") || name.trim().isEmpty())
        return {};
    const auto file = getPaletteFolder().getChildFile(name);
    // "Sunset" and "Sunset.old" both give "Sunset.dvc"; a name that already ends in the extension,
    // in either case, is kept as it is.
    return file.hasFileExtension(paletteExtension) ? file : file.withFileExtension(paletteExtension);
}

juce::File previewFileOf(const juce::File& paletteFile)
{
    return paletteFile.withFileExtension(".jpg");
}

bool writePalette(const juce::File& paletteFile, const ColorHistoryAddon& history)
{
    if (paletteFile == juce::File() || !paletteFile.getParentDirectory().createDirectory())
        return false;
    // Each temporary deletes its file when it goes out of scope, so the early return below leaves
    // no half-written files behind.
    juce::TemporaryFile newPalette(paletteFile), newPreview(previewFileOf(paletteFile));
    if (!writeXml(newPalette.getFile(), history) || !writePreview(newPreview.getFile(), history.getColors()))
        return false;
    // The preview is replaced first, and if that fails the && stops before the palette file is
    // touched.
    return newPreview.overwriteTargetFileWithTemporary() && newPalette.overwriteTargetFileWithTemporary();
}

bool saveHistoryAsPalette(const juce::String& name, const ColorHistoryAddon& history)
{
    const auto file = paletteFileForName(name);
    if (file == juce::File())
        return false;
    if (file.exists() &&
        !askOkCancel()("Overwrite Color Palette?", "This palette already exists. Do you want to replace it?"))
        return false;
    return writePalette(file, history);
}

std::vector<SxRgbaPixel> readPalette(const juce::File& paletteFile)
{
    // A missing file has size 0 and ends here too. The size is tested again after loading, since
    // the file can grow between the two steps.
    const auto size = paletteFile.getSize();
    if (size <= 0 || size > maxPaletteFileBytes)
        return {};
    juce::MemoryBlock bytes;
    if (!paletteFile.loadFileAsData(bytes) || (std::int64_t)bytes.getSize() > maxPaletteFileBytes)
        return {};
    SxXmlLimits limits;
    limits.maxBytes = (std::size_t)maxPaletteFileBytes;
    limits.maxDepth = 16;
    auto xml = sxParseXml(bytes.getData(), bytes.getSize(), nullptr, limits);
    if (xml == nullptr)
        return {};
    SxPropertySet set;
    set.restoreFromXml(*xml);
    // A negative count gives an empty list, and a huge one can't make the reserve below ask for
    // excessive memory.
    const int total =
        std::clamp(set.getIntValue("totalColors", defaultColorCount), 0, ColorHistoryAddon::maxProjectColors);
    std::vector<SxRgbaPixel> colours;
    colours.reserve((size_t)total);
    for (int i = 0; i < total; ++i)
    {
        const juce::String n(i);
        // Colour 0 is read from ColorAlpha0, ColorRed0, ColorGreen0 and ColorBlue0. An entry with
        // no keys at all comes out as opaque white, since each channel falls back to 255.
        colours.push_back(SxRgbaPixel::fromArgb(channel(set, "ColorAlpha" + n), channel(set, "ColorRed" + n),
                                                channel(set, "ColorGreen" + n), channel(set, "ColorBlue" + n)));
    }
    return colours;
}

juce::Array<juce::File> findPaletteFiles()
{
    juce::Array<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator(getPaletteFolder(), false, "*" + paletteExtension,
                                                           juce::File::findFiles))
        files.add(entry.getFile());
    // Sorting before the cut makes the kept files the first ones in order, whatever order the
    // directory is read in. With 1200 files, the last 200 are dropped.
    files.sort();
    if (files.size() > maxListedPalettes)
        files.removeRange(maxListedPalettes, files.size() - maxListedPalettes);
    return files;
}

juce::Image readPreview(const juce::File& paletteFile)
{
    const auto preview = previewFileOf(paletteFile);
    const auto size = preview.getSize();
    if (size <= 0 || size > (std::int64_t)SxOnlineAddress::maxPictureBytes)
        return {};
    juce::MemoryBlock bytes;
    if (!preview.loadFileAsData(bytes))
        return {};
    return decodePictureWithinCaps(bytes.getData(), bytes.getSize(), SxOnlineAddress::maxPictureBytes,
                                   SxOnlineAddress::maxPicturePixels);
}

bool deletePalette(const juce::File& paletteFile)
{
    // If the palette file can't be deleted, its preview stays, so the pair is still complete and
    // can be listed.
    if (!paletteFile.deleteFile())
        return false;
    return previewFileOf(paletteFile).deleteFile();
}

std::function<bool(const juce::String& title, const juce::String& message)>& askOkCancel()
{
    // Made on the first call and returned by reference, so a replacement assigned by a caller
    // stays in force for later questions.
    static std::function<bool(const juce::String&, const juce::String&)> ask =
        [](const juce::String& title, const juce::String& message)
    {
#if JUCE_MODAL_LOOPS_PERMITTED
        return juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::QuestionIcon, title, message);
#else
        juce::ignoreUnused(title, message);
        return true;
#endif
    };
    return ask;
}
} // namespace SxColorPaletteFiles
