// The XML property-list form of a property set, with its images as payload pairs.
#include "foundation/SxPropertySet.h"

#include "foundation/SxSmartPtr.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The pair keys of one image list: its count, and per image the prefix of its
// payload pairs and the key of its path.
struct ImageListKeys
{
    const char* count;
    const char* prefix;
    const char* path;

    juce::String prefixAt(int i) const { return prefix + juce::String(i); }
    juce::String pathAt(int i) const { return path + juce::String(i); }
};

constexpr ImageListKeys colourKeys{"propertyImageCount", "propertyImage", "propertyPath"};
constexpr ImageListKeys alphaKeys{"propertyAlphaImageCount", "propertyAlphaImage", "propertyAlphaPath"};

// Writes one list's images and paths as pairs of set; false when an image
// cannot be written.
template <typename Image>
bool writeImageList(SxPropertySet& set, const ImageListKeys& keys, const std::vector<Image*>& images,
                    const juce::StringArray& paths)
{
    if (images.empty())
        return true;
    set.setIntValue(keys.count, (int) images.size());
    for (int i = 0; i < (int) images.size(); ++i)
    {
        if (!images[(size_t) i]->writeToPropertySet(set, keys.prefixAt(i), false))
            return false;
        set.setStringValue(keys.pathAt(i), paths[i]);
    }
    return true;
}

// Takes one list's images out of the pairs of set: each image that decodes is
// listed under its path by add, and its payload and path pairs are removed.
// False when an announced image could not be decoded completely.
template <typename Image>
bool readImageList(SxPropertySet& set, const ImageListKeys& keys,
                   void (SxPropertySet::*add)(Image*, const juce::String&), juce::StringArray& usedKeys)
{
    bool complete = true;
    // The count comes from outside: never trust it beyond the pairs present,
    // so a huge count costs nothing. Every stored image has at least one
    // pair, so no more than that many.
    const int count = juce::jmin(set.getIntValue(keys.count, 0), set.getPairs().size());
    for (int i = 0; i < count; ++i)
    {
        SxReadStatus imageStatus = SxReadStatus::complete;
        const SxHeld<Image> image(Image::createFromPropertySet(set, keys.prefixAt(i), false, &imageStatus));
        if (image == nullptr || imageStatus != SxReadStatus::complete)
            complete = false;
        const auto path = set.getValue(keys.pathAt(i));
        if (image != nullptr)
            (set.*add)(image.get(), path);
        usedKeys.add(keys.prefixAt(i) + "_data");
        usedKeys.add(keys.pathAt(i));
    }
    return complete;
}
} // namespace

std::unique_ptr<juce::XmlElement> SxPropertySet::createXml() const
{
    // The images go into the pairs of a copy; the copy shares them, so no
    // pixels are duplicated.
    SxPropertySet copy(*this);

    if (!writeImageList(copy, colourKeys, images, imagePaths)
        || !writeImageList(copy, alphaKeys, alphaImages, alphaImagePaths))
        return nullptr;

    auto root = std::make_unique<juce::XmlElement>("plist");
    const juce::ScopedLock lock(getLock());
    auto* dict = root->createNewChildElement("dict");
    const auto& pairs = copy.getPairs();
    for (int i = 0; i < pairs.size(); ++i)
    {
        dict->createNewChildElement("key")->addTextElement(pairs.getAllKeys()[i]);
        dict->createNewChildElement("string")->addTextElement(pairs.getAllValues()[i]);
    }
    return root;
}

void SxPropertySet::restoreFromXml(const juce::XmlElement& root, SxReadStatus* status)
{
    const juce::ScopedLock lock(getLock());
    clear();

    // Pairs: the first child is the dictionary, read as alternating keys and
    // values whatever the tags say.
    if (const auto* dict = root.getFirstChildElement())
    {
        for (const auto* keyElement = dict->getFirstChildElement(); keyElement != nullptr;)
        {
            const auto* valueElement = keyElement->getNextElement();
            const auto key = keyElement->getAllSubText();
            const auto value = valueElement != nullptr ? valueElement->getAllSubText() : juce::String();
            if (key.isNotEmpty())
                storePair(key, value);
            keyElement = valueElement != nullptr ? valueElement->getNextElement() : nullptr;
        }
    }

    // The payload and path pairs of the images are taken out in one pass.
    juce::StringArray usedKeys;
    const bool coloursComplete = readImageList(*this, colourKeys, &SxPropertySet::addImage, usedKeys);
    const bool alphasComplete = readImageList(*this, alphaKeys, &SxPropertySet::addAlphaImage, usedKeys);
    removeKeys(usedKeys);

    if (getPairs().size() > 0)
        propertyChanged();

    // An image that is missing or cut off makes the whole read a truncated one.
    sxSetReadStatus(status,
                    coloursComplete && alphasComplete ? SxReadStatus::complete : SxReadStatus::truncated);
}
