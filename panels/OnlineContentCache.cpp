/*
 * Turns downloaded or cached bytes into property sets and pictures, and back again. Reading goes
 * from a file or memory block through the XML parser into a set, and from the set's base64 text
 * through the capped decoder into an image; writing runs the same path backwards. The functions
 * share no state.
 */
#include "panels/OnlineContentCache.h"

#include "foundation/SxPropertySet.h"
#include "image/SxImageDecoding.h"
#include "image/SxImagePayload.h"
#include "image/SxImageRgbaBytes.h"
#include "platform/SxOnlineAddress.h"
#include "platform/SxXmlReader.h"

std::unique_ptr<SxPropertySet> OnlineContentCache::parseSet(const juce::MemoryBlock& bytes)
{
    auto xml = sxParseXml(bytes.getData(), bytes.getSize());
    if (xml == nullptr)
        return nullptr;
    auto set = std::make_unique<SxPropertySet>();
    set->restoreFromXml(*xml);
    return set;
}

std::unique_ptr<SxPropertySet> OnlineContentCache::readSetFile(const juce::File& file)
{
    juce::MemoryBlock bytes;
    // Checked before loading, so an oversized file is not read into memory. Base64 needs four
    // characters for three bytes, so twice the picture cap leaves room for a full picture and the
    // rest of the set.
    if (file.getSize() > (juce::int64) (2 * SxOnlineAddress::maxPictureBytes) || !file.loadFileAsData(bytes))
        return nullptr;
    return parseSet(bytes);
}

void OnlineContentCache::writeSet(const SxPropertySet& set, const juce::File& file)
{
    if (auto xml = set.createXml())
    {
        juce::XmlElement::TextFormat format;
        format.lineWrapLength = 60;
        xml->writeTo(file, format);
    }
}

juce::Image OnlineContentCache::decodePicture(const void* data, size_t size)
{
    return decodePictureWithinCaps(data, size, SxOnlineAddress::maxPictureBytes, SxOnlineAddress::maxPicturePixels);
}

void OnlineContentCache::readPicture(const SxPropertySet& set, juce::Image& image)
{
    if (!set.containsKey("image"))
        return;
    // The byte count in front of the text is checked before anything is
    // allocated for it.
    juce::MemoryBlock bytes;
    if (sxDecodeBase64Text(set.getValue("image"), bytes))
        image = decodePicture(bytes.getData(), bytes.getSize());
}

void OnlineContentCache::writePicture(SxPropertySet& set, const juce::Image& image)
{
    if (image.getWidth() < 1 || image.getHeight() < 1)
        return;
    juce::MemoryOutputStream stream((size_t) (image.getWidth() * image.getHeight() / 4 + 1));
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality(0.8f);
    if (jpeg.writeImageToStream(image, stream))
        set.setValue("image", stream.getMemoryBlock().toBase64Encoding());
}

bool OnlineContentCache::listMatches(const juce::String& list, const juce::String& appId)
{
    juce::StringArray parts;
    parts.addTokens(list, ",", {});
    const juce::String id = appId.trim().toLowerCase();
    // The search runs one way: a part "photo" matches the identifier "com.example.photoapp", while
    // a part longer than the identifier cannot match.
    for (const auto& part : parts)
        if (id.contains(part.trim().toLowerCase()))
            return true;
    return false;
}
