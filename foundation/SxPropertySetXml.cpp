// The XML property-list form of a property set, with its images as payload pairs.
#include "foundation/SxPropertySet.h"

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
const char* const colourCountKey = "propertyImageCount";
const char* const alphaCountKey = "propertyAlphaImageCount";

juce::String colourPrefix(int i) { return "propertyImage" + juce::String(i); }
juce::String colourPathKey(int i) { return "propertyPath" + juce::String(i); }
juce::String alphaPrefix(int i) { return "propertyAlphaImage" + juce::String(i); }
juce::String alphaPathKey(int i) { return "propertyAlphaPath" + juce::String(i); }
} // namespace

std::unique_ptr<juce::XmlElement> SxPropertySet::createXml() const
{
    // The images go into the pairs of a copy; the copy shares them, so no
    // pixels are duplicated.
    SxPropertySet copy(*this);

    if (!images.empty())
    {
        copy.setIntValue(colourCountKey, (int) images.size());
        for (int i = 0; i < (int) images.size(); ++i)
        {
            if (!images[(size_t) i]->writeToPropertySet(copy, colourPrefix(i), false))
                return nullptr;
            copy.setStringValue(colourPathKey(i), imagePaths[i]);
        }
    }

    if (!alphaImages.empty())
    {
        copy.setIntValue(alphaCountKey, (int) alphaImages.size());
        for (int i = 0; i < (int) alphaImages.size(); ++i)
        {
            if (!alphaImages[(size_t) i]->writeToPropertySet(copy, alphaPrefix(i), false))
                return nullptr;
            copy.setStringValue(alphaPathKey(i), alphaImagePaths[i]);
        }
    }

    auto root = std::make_unique<juce::XmlElement>("plist");
    const juce::ScopedLock lock(getLock());
    auto* dict = root->createNewChildElement("dict");
    const auto& pairs = copy.getAllProperties();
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
        auto& pairs = getAllProperties();
        const int numChildren = dict->getNumChildElements();
        for (int i = 0; i < numChildren; i += 2)
        {
            const auto key = dict->getChildElement(i)->getAllSubText();
            const auto* valueElement = dict->getChildElement(i + 1);
            const auto value = valueElement != nullptr ? valueElement->getAllSubText() : juce::String();
            if (key.isNotEmpty())
                pairs.set(key, value);
        }
    }

    auto worst = SxReadStatus::complete;
    const auto note = [&worst](SxReadStatus s)
    {
        if (s != SxReadStatus::complete)
            worst = SxReadStatus::truncated;
    };

    // The counts come from outside: never trust them beyond the pairs present,
    // so a huge count costs nothing.
    // Every stored image has at least one pair, so no more than that many.
    const int colourCount = juce::jmin(getIntValue(colourCountKey, 0), getAllProperties().size());
    for (int i = 0; i < colourCount; ++i)
    {
        const auto dataKey = colourPrefix(i) + "_data";

        SxReadStatus imageStatus = SxReadStatus::complete;
        auto* image = SxImageRgbaBytes::createFromPropertySet(*this, colourPrefix(i), false, &imageStatus);
        note(image == nullptr ? SxReadStatus::failed : imageStatus);
        const auto path = getValue(colourPathKey(i));
        if (image != nullptr)
        {
            addImage(image, path);
            image->release();
        }
        removeValue(dataKey);
        removeValue(colourPathKey(i));
    }

    const int alphaCount = juce::jmin(getIntValue(alphaCountKey, 0), getAllProperties().size());
    for (int i = 0; i < alphaCount; ++i)
    {
        const auto dataKey = alphaPrefix(i) + "_data";

        SxReadStatus imageStatus = SxReadStatus::complete;
        auto* image = SxImageAlphaByte::createFromPropertySet(*this, alphaPrefix(i), false, &imageStatus);
        note(image == nullptr ? SxReadStatus::failed : imageStatus);
        const auto path = getValue(alphaPathKey(i));
        if (image != nullptr)
        {
            addAlphaImage(image, path);
            image->release();
        }
        removeValue(dataKey);
        removeValue(alphaPathKey(i));
    }

    if (getAllProperties().size() > 0)
        propertyChanged();

    sxSetReadStatus(status, worst);
}
