/*
 * Finds embedded image bytes by resource name and decodes them through the image cache; a failed
 * lookup, null data or a size of zero gives a null image.
 */
#include "widgets/SxInterfaceImages.h"

#include "foundation/SxResourceTables.h"

juce::Image sxInterfaceImage(const juce::String& name)
{
    const char* data = nullptr;
    int size = 0;
    if (!getNamedResourceData(name, data, size) || data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory(data, size);
}

juce::Image sxApplicationIcon()
{
    int size = 0;
    const char* data = getNamedResource("icon_png", size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory(data, size);
}
