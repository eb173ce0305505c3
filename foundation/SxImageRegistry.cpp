/*
 * Keeps names, sizes and data pointers in three parallel arrays and turns a name into a newly
 * decoded image. The start-up calls append table rows through registerTable; the two loaders then
 * ask the registry first and go on to their other sources when it gives null. Only the pointers to
 * the encoded bytes are stored, so the bytes must outlive the registry.
 */
#include "foundation/SxImageRegistry.h"

#include "foundation/SxProcessObject.h"
#include "foundation/SxResourceTables.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"

namespace
{
SxProcessObject<SxImageRegistry> imageRegistry;
} // namespace

void SxImageRegistry::addImage(const juce::String& name, const char* bytes, int size)
{
    names.add(name);
    // A null pointer or negative size is stored as 0, which the find methods test before decoding.
    // The row still takes part in the name search and hides later rows of the same name.
    sizes.add(bytes != nullptr ? juce::jmax(0, size) : 0);
    data.add(bytes);
}

int SxImageRegistry::indexOf(const juce::String& name) const
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].equalsIgnoreCase(name))
            return i;
    return -1;
}

SxImageRgbaBytes* SxImageRegistry::findColorImage(const juce::String& name) const
{
    const int index = indexOf(name);
    if (index < 0 || sizes[index] == 0)
        return nullptr;
    return decodeRgbaImage(data[index], sizes[index], nullptr);
}

SxImageAlphaByte* SxImageRegistry::findAlphaImage(const juce::String& name) const
{
    const int index = indexOf(name);
    if (index < 0 || sizes[index] == 0)
        return nullptr;
    return decodeAlphaImage(data[index], sizes[index], nullptr);
}

SxImageRegistry& getImageRegistry()
{
    return imageRegistry.get();
}

namespace
{
void registerTable(const SxResourceTable& table)
{
    SxImageRegistry& registry = getImageRegistry();
    for (int i = 0; i < table.getNumRows(); ++i)
    {
        const auto& row = table.getRow(i);
        registry.addImage(row.name, row.data, row.size);
    }
}
} // namespace

void registerResourceImages()
{
    registerTable(wizardPageTable());
}

void registerFunStuffResources()
{
    registerTable(funStuffImageTable());
}

void releaseImageRegistry()
{
    imageRegistry.destroy();
}

SxImageRgbaBytes* loadColorImageByName(const juce::String& name)
{
    if (SxImageRgbaBytes* image = getImageRegistry().findColorImage(name))
        return image;

    int size = 0;
    const char* bytes = getNamedResource(name.toRawUTF8(), size);
    // A resource that exists but does not decode falls through to the file path instead of ending
    // the search.
    if (bytes != nullptr && size > 0)
        if (SxImageRgbaBytes* image = decodeRgbaImage(bytes, size, nullptr))
            return image;

    // juce::File must be built from an absolute path, so a bare image name stops here.
    if (name.isEmpty() || !juce::File::isAbsolutePath(name))
        return nullptr;
    return loadImageFile(juce::File(name));
}

SxImageAlphaByte* loadAlphaImageByName(const juce::String& name)
{
    if (SxImageAlphaByte* image = getImageRegistry().findAlphaImage(name))
        return image;

    if (name.isEmpty() || !juce::File::isAbsolutePath(name))
        return nullptr;
    juce::FileInputStream in{juce::File(name)};
    if (!in.openedOk())
        return nullptr;
    // Without bytes the decoder reads from the stream, which lives only until this function
    // returns.
    return decodeAlphaImage(nullptr, 0, &in);
}
