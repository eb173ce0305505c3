// Project and preset files: the bytes as a file opened the way the application
// opens one (readStackFile, the preview read as the preset thumbnails read it),
// then the contents taken in: a project's photo and colours, and the layers
// loaded as a project or preset, or appended as a layer preset.
#include <cstdlib>

#include "app/StackFiles.h"
#include "app/VelumbraPaintingDocument.h"
#include "fuzz/FuzzStack.h"
#include "fuzz/FuzzSupport.h"
#include "layers/LayerStateOptions.h"
#include "panels/PresetThumbnailReader.h"
#include "widgets/ColorHistoryAddon.h"

namespace
{
juce::File scratch;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The colour history writes its file into the data folder: a scratch one.
    scratch = fuzz::scratchFolder("stack-file-fuzz");
    setenv("XDG_DATA_HOME", scratch.getFullPathName().toRawUTF8(), 1);
    fuzz::silenceLog();
    VelumbraPaintingDocument document;
    document.registerEffects();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const juce::File file = scratch.getChildFile("input.dovp");
    if (!file.replaceWithData(data, size))
        return 0;

    PresetThumbnailReader::loadStoredPicture(file);
    readStackPreviewJpeg(file);
    StackFileContents contents = readStackFile(file);
    if (!contents.isValid())
        return 0;

    // The project's photo: the image chunk after an older file's text, or the
    // image in the set.
    SxReadStatus status = SxReadStatus::failed;
    SxImageRgbaBytes* photo = nullptr;
    if (contents.kind == StackFileKind::xml)
    {
        juce::FileInputStream in(file);
        if (contents.imageChunkOffset > 0 && !in.failedToOpen() && in.setPosition(contents.imageChunkOffset))
            photo = SxImageRgbaBytes::readImageChunk(in, &status);
    }
    else
    {
        photo = SxImageRgbaBytes::createFromPropertySet(contents.set, "ORIG_IMAGE", false, &status);
    }
    if (photo != nullptr)
        photo->release();
    ColorHistoryAddon history;
    history.readFromPropertySet(contents.set);

    fuzz::withStackOverPhoto([&](LayerManager& manager) {
        if ((size & 1) != 0)
        {
            SxPropertySet layers = asLayerPreset(contents.set);
            manager.appendFromPropertySet(layers, nullptr);
        }
        else if (contents.set.containsKey("LayerCount"))
        {
            LayerStateOptions options;
            manager.loadFromPropertySet(contents.set, nullptr, &options, false);
        }
        LayerStateOptions options;
        SxPropertySet saved;
        manager.saveToPropertySet(saved, &options);
    });
    return 0;
}
