#include "foundation/SxPropertySet.h"

#include <charconv>
#include <cmath>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

SxPropertySet::SxPropertySet()
    : juce::PropertySet(false)
{
}

SxPropertySet::SxPropertySet(const SxPropertySet& other)
    : juce::PropertySet(other)
{
    for (size_t i = 0; i < other.images.size(); ++i)
    {
        other.images[i]->retain();
        images.push_back(other.images[i]);
        imagePaths.add(other.imagePaths[(int) i]);
    }

    for (size_t i = 0; i < other.alphaImages.size(); ++i)
    {
        other.alphaImages[i]->retain();
        alphaImages.push_back(other.alphaImages[i]);
        alphaImagePaths.add(other.alphaImagePaths[(int) i]);
    }

    for (size_t i = 0; i < other.propertySets.size(); ++i)
    {
        propertySets.push_back(std::make_unique<SxPropertySet>(*other.propertySets[i]));
        propertySetNames.add(other.propertySetNames[(int) i]);
    }
}

SxPropertySet& SxPropertySet::operator=(const SxPropertySet& other)
{
    if (this == &other)
        return *this;

    // Copy first: the source may be one of our own nested sets, which the
    // swap below hands to the copy and frees with it.
    SxPropertySet copy(other);

    std::swap(images, copy.images);
    imagePaths.swapWith(copy.imagePaths);
    std::swap(alphaImages, copy.alphaImages);
    alphaImagePaths.swapWith(copy.alphaImagePaths);
    std::swap(propertySets, copy.propertySets);
    propertySetNames.swapWith(copy.propertySetNames);

    // Pairs, fallback set and the ignore-case flag; notifies once.
    juce::PropertySet::operator=(copy);
    return *this;
}

SxPropertySet::~SxPropertySet()
{
    releaseAllEntries();
}

void SxPropertySet::releaseAllEntries()
{
    for (auto* image : images)
        image->release();
    images.clear();
    imagePaths.clear();

    for (auto* image : alphaImages)
        image->release();
    alphaImages.clear();
    alphaImagePaths.clear();

    propertySets.clear();
    propertySetNames.clear();
}

//==============================================================================
juce::String SxPropertySet::floatToText(double value)
{
    // std::to_chars in general form with precision 6 is printf's "%g" without
    // the locale: the decimal separator is always a point.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 6);
    if (result.ec != std::errc())
        return "0";
    return juce::String(text, (size_t) (result.ptr - text));
}

void SxPropertySet::setStringValue(const juce::String& key, const juce::String& value)
{
    setValue(key, juce::var(value));
}

void SxPropertySet::setIntValue(const juce::String& key, int value)
{
    setValue(key, juce::var(juce::String(value)));
}

void SxPropertySet::setFloatValue(const juce::String& key, float value)
{
    setValue(key, juce::var(floatToText((double) value)));
}

void SxPropertySet::setBoolValue(const juce::String& key, bool value)
{
    setValue(key, juce::var(juce::String(value ? "1" : "0")));
}

void SxPropertySet::setColourValue(const juce::String& key, SxRgbaPixel colour)
{
    setIntValue(key + ".r", (int) colour.red);
    setIntValue(key + ".g", (int) colour.green);
    setIntValue(key + ".b", (int) colour.blue);
    setIntValue(key + ".a", (int) colour.alpha);
}

SxRgbaPixel SxPropertySet::getColourValue(const juce::String& key, SxRgbaPixel defaultColour) const
{
    const auto channel = [this, &key](const char* suffix, int fallback)
    { return (std::uint8_t) (getIntValue(key + suffix, fallback) & 0xff); };

    return SxRgbaPixel::fromArgb(channel(".a", defaultColour.alpha), channel(".r", defaultColour.red),
                                 channel(".g", defaultColour.green), channel(".b", defaultColour.blue));
}

bool SxPropertySet::setPropertySetValue(const juce::String& key, const SxPropertySet& value)
{
    auto xml = value.createXml();
    if (xml == nullptr)
        return false;
    setValue(key, xml.get());
    return true;
}

SxPropertySet SxPropertySet::getPropertySetValue(const juce::String& key) const
{
    SxPropertySet result;
    if (auto xml = getXmlValue(key))
        result.restoreFromXml(*xml);
    return result;
}

//==============================================================================
void SxPropertySet::addImage(SxImageRgbaBytes* image, const juce::String& path)
{
    jassert(image != nullptr);
    if (image == nullptr || imagePaths.contains(path))
        return;
    image->retain();
    images.push_back(image);
    imagePaths.add(path);
}

void SxPropertySet::removeImage(SxImageRgbaBytes* image)
{
    for (size_t i = 0; i < images.size(); ++i)
    {
        if (images[i] == image)
        {
            images.erase(images.begin() + (std::ptrdiff_t) i);
            imagePaths.remove((int) i);
            image->release();
            return;
        }
    }
}

SxImageRgbaBytes* SxPropertySet::getImage(const juce::String& path) const
{
    const int index = imagePaths.indexOf(path);
    return index >= 0 ? images[(size_t) index] : nullptr;
}

SxImageRgbaBytes* SxPropertySet::getImageAt(int index) const
{
    return juce::isPositiveAndBelow(index, (int) images.size()) ? images[(size_t) index] : nullptr;
}

void SxPropertySet::addAlphaImage(SxImageAlphaByte* image, const juce::String& path)
{
    jassert(image != nullptr);
    if (image == nullptr || alphaImagePaths.contains(path))
        return;
    image->retain();
    alphaImages.push_back(image);
    alphaImagePaths.add(path);
}

void SxPropertySet::removeAlphaImage(SxImageAlphaByte* image)
{
    for (size_t i = 0; i < alphaImages.size(); ++i)
    {
        if (alphaImages[i] == image)
        {
            alphaImages.erase(alphaImages.begin() + (std::ptrdiff_t) i);
            alphaImagePaths.remove((int) i);
            image->release();
            return;
        }
    }
}

SxImageAlphaByte* SxPropertySet::getAlphaImage(const juce::String& path) const
{
    const int index = alphaImagePaths.indexOf(path);
    return index >= 0 ? alphaImages[(size_t) index] : nullptr;
}

SxImageAlphaByte* SxPropertySet::getAlphaImageAt(int index) const
{
    return juce::isPositiveAndBelow(index, (int) alphaImages.size()) ? alphaImages[(size_t) index]
                                                                      : nullptr;
}

void SxPropertySet::addPropertySet(const SxPropertySet& set, const juce::String& name)
{
    if (propertySetNames.contains(name))
        return;
    propertySets.push_back(std::make_unique<SxPropertySet>(set));
    propertySetNames.add(name);
}

SxPropertySet SxPropertySet::getPropertySet(const juce::String& name) const
{
    const int index = propertySetNames.indexOf(name);
    return index >= 0 ? *propertySets[(size_t) index] : SxPropertySet();
}
