/*
 * Stores settings as text pairs in the framework's arrays and finds them through a hash from key
 * to position. The typed setters turn their values into text and end in setValue, which updates
 * pair and hash together before it notifies; other changes mark the hash stale, and indexOfKey
 * rebuilds it on the next lookup. Lookups may therefore write to the hash, so even reads take the
 * set's lock. That lock covers the pairs and the hash, while the image lists and nested sets are
 * used without it. Images are shared by reference count, and nested sets are copied in full.
 */
#include "foundation/SxPropertySet.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "foundation/SxSmartPtr.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "platform/SxXmlReader.h"

namespace
{
// The colour and the alpha image lists keep their images the same way: one
// reference to each image, and its path at the same index of a parallel list.

// Lists the image under the path unless the path is listed (or the image is null).
template <typename Image>
void addEntry(std::vector<Image*>& images, juce::StringArray& paths, Image* image, const juce::String& path)
{
    // An image may be listed under several paths and then holds one reference for each of them.
    if (image == nullptr || paths.contains(path))
        return;
    image->retain();
    images.push_back(image);
    paths.add(path);
}

// Takes another reference to each image of the other list.
template <typename Image>
void copyEntries(std::vector<Image*>& images, juce::StringArray& paths,
                 const std::vector<Image*>& otherImages, const juce::StringArray& otherPaths)
{
    for (size_t i = 0; i < otherImages.size(); ++i)
    {
        otherImages[i]->retain();
        images.push_back(otherImages[i]);
        paths.add(otherPaths[(int) i]);
    }
}

// Removes the first entry for the image only; one listed under two paths stays listed under the
// second. An image that is not listed changes nothing.
template <typename Image>
void removeEntry(std::vector<Image*>& images, juce::StringArray& paths, Image* image)
{
    for (size_t i = 0; i < images.size(); ++i)
    {
        if (images[i] == image)
        {
            // Both lists lose the same index, or later paths would name the wrong images. The
            // release comes last, since it may give up the final reference.
            images.erase(images.begin() + (std::ptrdiff_t) i);
            paths.remove((int) i);
            image->release();
            return;
        }
    }
}

// The image at the index, or null when the index is outside the list.
template <typename Image>
Image* entryAt(const std::vector<Image*>& images, int index)
{
    // A path lookup that fails passes -1 here and so ends in null.
    return juce::isPositiveAndBelow(index, (int) images.size()) ? images[(size_t) index] : nullptr;
}

// Gives back the one reference held for each entry, then empties both lists so that they stay
// parallel.
template <typename Image>
void releaseEntries(std::vector<Image*>& images, juce::StringArray& paths)
{
    for (Image*& image : images)
        releaseAndClear(image);
    images.clear();
    paths.clear();
}
} // namespace

SxPropertySet::SxPropertySet()
    : juce::PropertySet(false)
{
}

// The base class copies the pairs in their order, so the other set's positions hold here too and a
// valid hash can be taken over, which spares the copy a rebuild on its first lookup.
SxPropertySet::SxPropertySet(const SxPropertySet& other)
    : juce::PropertySet(other)
{
    {
        const juce::ScopedLock lock(other.getLock());
        if (other.keyIndexValid)
        {
            keyIndex = other.keyIndex;
            indexedCount = other.indexedCount;
            keyIndexValid = true;
        }
    }
    copyEntries(images, imagePaths, other.images, other.imagePaths);
    copyEntries(alphaImages, alphaImagePaths, other.alphaImages, other.alphaImagePaths);

    for (size_t i = 0; i < other.propertySets.size(); ++i)
    {
        // Each nested set runs this constructor again, so the whole tree below it is duplicated
        // while its images stay shared.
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

    // After the swaps the local copy owns the old images and nested sets, and its destructor
    // releases them. The lists change before the base assignment so that its notification finds
    // them already in place.
    std::swap(images, copy.images);
    imagePaths.swapWith(copy.imagePaths);
    std::swap(alphaImages, copy.alphaImages);
    alphaImagePaths.swapWith(copy.alphaImagePaths);
    std::swap(propertySets, copy.propertySets);
    propertySetNames.swapWith(copy.propertySetNames);

    // Pairs, fallback set and the ignore-case flag; notifies once.
    juce::PropertySet::operator=(copy);
    // Set here as well because a subclass may override propertyChanged without calling this class.
    keyIndexValid = false;
    return *this;
}

SxPropertySet::~SxPropertySet()
{
    releaseAllEntries();
}

void SxPropertySet::releaseAllEntries()
{
    releaseEntries(images, imagePaths);
    releaseEntries(alphaImages, alphaImagePaths);

    propertySets.clear();
    propertySetNames.clear();
}

//==============================================================================
void SxPropertySet::propertyChanged()
{
    // A change made by the framework's own code (clear, assignment) or through
    // the writable pairs moves positions the hash does not know about.
    if (!updatingPairs)
        keyIndexValid = false;
}

juce::StringPairArray& SxPropertySet::getAllProperties() noexcept
{
    const juce::ScopedLock lock(getLock());
    keyIndexValid = false;
    return juce::PropertySet::getAllProperties();
}

// Three checks decide whether the hash can be used: its valid flag, the pair count and, on a hit,
// the key stored at that position. The last one catches keys that were moved or replaced without a
// change in their number.
int SxPropertySet::indexOfKey(const juce::String& key) const
{
    const auto& keys = getPairs().getAllKeys();
    const auto rebuild = [&] {
        keyIndex.clear();
        keyIndex.reserve((size_t) keys.size());
        for (int i = 0; i < keys.size(); ++i)
            keyIndex.emplace(keys[i], i); // the first of equal keys wins, as in a walk
        // This counts pairs, not distinct keys. Keys a, b, a give two hash entries but a count of
        // 3; comparing with the hash's own size would rebuild it on every lookup.
        indexedCount = keys.size();
        keyIndexValid = true;
    };
    if (!keyIndexValid || indexedCount != keys.size())
        rebuild();
    auto found = keyIndex.find(key);
    if (found != keyIndex.end() && keys[found->second] != key)
    {
        rebuild();
        found = keyIndex.find(key);
    }
    return found != keyIndex.end() ? found->second : -1;
}

void SxPropertySet::storePair(const juce::String& key, const juce::String& value)
{
    // The framework's StringPairArray::set walks every key; its arrays are
    // written directly instead, with the hash kept in step.
    auto& pairs = getPairs();
    // The framework exposes these arrays as const only. Keys and values must keep equal length and
    // order, since one position addresses both.
    auto& keys = const_cast<juce::StringArray&>(pairs.getAllKeys());
    auto& values = const_cast<juce::StringArray&>(pairs.getAllValues());
    const int index = indexOfKey(key);
    if (index >= 0)
    {
        values.set(index, value);
        return;
    }
    keys.add(key);
    values.add(value);
    // indexOfKey has just made the hash valid, and appending moves no existing position, so one
    // new entry keeps it valid. With three pairs stored, the new key gets position 3 and the count
    // becomes 4.
    keyIndex.emplace(key, keys.size() - 1);
    indexedCount = keys.size();
}

// Rebuilds both arrays without the listed keys, in their old order, so the cost grows with the
// number of pairs and not with pairs times keys. Repeated keys are all dropped. It does not call
// propertyChanged; a caller that needs the notification must send it.
void SxPropertySet::removeKeys(const juce::StringArray& doomed)
{
    if (doomed.isEmpty())
        return;
    const juce::ScopedLock lock(getLock());
    std::unordered_map<juce::String, bool> drop;
    for (const auto& key : doomed)
        drop.emplace(key, true);

    const auto& pairs = getPairs();
    juce::StringArray keptKeys, keptValues;
    for (int i = 0; i < pairs.size(); ++i)
    {
        if (drop.count(pairs.getAllKeys()[i]) != 0)
            continue;
        keptKeys.add(pairs.getAllKeys()[i]);
        keptValues.add(pairs.getAllValues()[i]);
    }
    const_cast<juce::StringArray&>(pairs.getAllKeys()).swapWith(keptKeys);
    const_cast<juce::StringArray&>(pairs.getAllValues()).swapWith(keptValues);
    keyIndexValid = false;
}

// A key present here wins even when its text is empty; the fallback set is asked only when the key
// is missing. The fallback is reached through the framework's type, so its own unhashed lookup
// runs. The other typed getters follow the same steps.
juce::String SxPropertySet::getValue(juce::StringRef key, const juce::String& defaultValue) const noexcept
{
    const juce::ScopedLock lock(getLock());
    const int index = indexOfKey(juce::String(key));
    if (index >= 0)
        return getPairs().getAllValues()[index];
    const auto* fallback = getFallbackPropertySet();
    return fallback != nullptr ? fallback->getValue(key, defaultValue) : defaultValue;
}

int SxPropertySet::getIntValue(juce::StringRef key, int defaultValue) const noexcept
{
    const juce::ScopedLock lock(getLock());
    const int index = indexOfKey(juce::String(key));
    if (index >= 0)
        return getPairs().getAllValues()[index].getIntValue();
    const auto* fallback = getFallbackPropertySet();
    return fallback != nullptr ? fallback->getIntValue(key, defaultValue) : defaultValue;
}

namespace
{
// The number a stored text starts with, as the framework reads it (leading
// spaces and a plus sign allowed, trailing text ignored, 0 when there is no
// number), but without its parser, whose exponent overflows on a long run of
// digits. A value beyond the range of a double reads as infinite, one too
// small for it as 0, as before.
double textToDouble(const juce::String& text)
{
    const char* start = text.toRawUTF8();
    const char* end = start + text.getNumBytesAsUTF8();
    while (start < end && juce::CharacterFunctions::isWhitespace(*start))
        ++start;
    // std::from_chars accepts no plus sign, so one is skipped: "+3" reads as 3. Before a minus it
    // is left in place, so "+-5" fails to parse and gives 0 instead of -5.
    if (start < end && *start == '+' && start + 1 < end && start[1] != '-')
        ++start;
    double value = 0.0;
    const auto result = std::from_chars(start, end, value);
    // On a range error from_chars leaves value untouched and does not tell too large from too
    // small. strtod does: "1e999" gives infinity and "1e-999" gives 0. It can run here because the
    // raw text is zero-terminated.
    if (result.ec == std::errc::result_out_of_range)
        return std::strtod(start, nullptr);
    if (result.ec != std::errc())
        return 0.0;
    return value;
}
} // namespace

double SxPropertySet::getDoubleValue(juce::StringRef key, double defaultValue) const noexcept
{
    const juce::ScopedLock lock(getLock());
    const int index = indexOfKey(juce::String(key));
    if (index >= 0)
        return textToDouble(getPairs().getAllValues()[index]);
    const auto* fallback = getFallbackPropertySet();
    return fallback != nullptr ? fallback->getDoubleValue(key, defaultValue) : defaultValue;
}

bool SxPropertySet::getBoolValue(juce::StringRef key, bool defaultValue) const noexcept
{
    const juce::ScopedLock lock(getLock());
    const int index = indexOfKey(juce::String(key));
    // The text is read as a number, so "1" is true, while "true" reads as 0 and gives false.
    if (index >= 0)
        return getPairs().getAllValues()[index].getIntValue() != 0;
    const auto* fallback = getFallbackPropertySet();
    return fallback != nullptr ? fallback->getBoolValue(key, defaultValue) : defaultValue;
}

bool SxPropertySet::containsKey(juce::StringRef key) const noexcept
{
    const juce::ScopedLock lock(getLock());
    return indexOfKey(juce::String(key)) >= 0;
}

// Every typed setter ends here. The value becomes text before the lock is taken, and storing the
// same text again returns early without a notification. Only this set's own pairs are compared, so
// a value equal to the fallback's is still stored.
void SxPropertySet::setValue(juce::StringRef key, const juce::var& value)
{
    jassert(key.isNotEmpty());
    if (key.isEmpty())
        return;
    const juce::String keyText(key);
    const juce::String text = value.toString();
    const juce::ScopedLock lock(getLock());
    const int index = indexOfKey(keyText);
    if (index >= 0 && getPairs().getAllValues()[index] == text)
        return;
    storePair(keyText, text);
    // The hash already matches the pairs, so the flag stops propertyChanged from discarding it;
    // without it each write would cost a full rebuild at the next lookup. The setter restores the
    // flag when the scope ends. The lock is still held during the notification, and being
    // re-entrant it lets an override call back into the set.
    const juce::ScopedValueSetter<bool> keepIndex(updatingPairs, true);
    propertyChanged();
}

void SxPropertySet::setValue(juce::StringRef key, const juce::XmlElement* xml)
{
    // A null element is stored as empty text, not removed: containsKey then answers true, while
    // getXmlValue gives null.
    setValue(key, xml == nullptr ? juce::var()
                                 : juce::var(xml->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader())));
}

void SxPropertySet::removeValue(juce::StringRef key)
{
    if (key.isEmpty())
        return;
    const juce::ScopedLock lock(getLock());
    const int index = indexOfKey(juce::String(key));
    if (index < 0)
        return;
    // Positions after the removed pair move down: the hash is rebuilt.
    const_cast<juce::StringPairArray&>(getPairs()).remove(index);
    // Marked directly and not left to propertyChanged, which skips this when the removal happens
    // inside a setValue notification.
    keyIndexValid = false;
    propertyChanged();
}

std::unique_ptr<juce::XmlElement> SxPropertySet::getXmlValue(juce::StringRef key) const
{
    const juce::String text = getValue(key);
    if (text.isEmpty())
        return nullptr;
    return sxParseXml(text);
}

//==============================================================================
juce::String SxPropertySet::floatToText(double value)
{
    // std::to_chars in general form with precision 6 is printf's "%g" without
    // the locale: the decimal separator is always a point.
    char text[64];
    // Six digits also hide the noise of widening a float: 0.1f becomes about 0.10000000149 as a
    // double and is still written as 0.1.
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
    // Written as digits because getBoolValue reads the text as an integer.
    setValue(key, juce::var(juce::String(value ? "1" : "0")));
}

// Each channel is a separate write with its own lock and notification, so a listener can see a
// colour that is only partly updated. Channels that keep their value send nothing.
void SxPropertySet::setColourValue(const juce::String& key, SxRgbaPixel colour)
{
    setIntValue(key + ".r", (int) colour.red);
    setIntValue(key + ".g", (int) colour.green);
    setIntValue(key + ".b", (int) colour.blue);
    setIntValue(key + ".a", (int) colour.alpha);
}

// Each channel falls back on its own: if only the ".a" key is missing, the default's alpha joins
// the stored red, green and blue. Only the low eight bits are kept, so a stored 300 reads as 44
// and -1 as 255.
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
    // The xml overload is chosen here, so the nested set goes in as one line of text and notifies
    // like any other value.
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
    // Debug builds stop here on null; in release builds addEntry ignores it.
    jassert(image != nullptr);
    addEntry(images, imagePaths, image, path);
}

void SxPropertySet::removeImage(SxImageRgbaBytes* image)
{
    removeEntry(images, imagePaths, image);
}

SxImageRgbaBytes* SxPropertySet::getImage(const juce::String& path) const
{
    return entryAt(images, imagePaths.indexOf(path));
}

SxImageRgbaBytes* SxPropertySet::getImageAt(int index) const
{
    return entryAt(images, index);
}

void SxPropertySet::addAlphaImage(SxImageAlphaByte* image, const juce::String& path)
{
    jassert(image != nullptr);
    addEntry(alphaImages, alphaImagePaths, image, path);
}

void SxPropertySet::removeAlphaImage(SxImageAlphaByte* image)
{
    removeEntry(alphaImages, alphaImagePaths, image);
}

SxImageAlphaByte* SxPropertySet::getAlphaImage(const juce::String& path) const
{
    return entryAt(alphaImages, alphaImagePaths.indexOf(path));
}

SxImageAlphaByte* SxPropertySet::getAlphaImageAt(int index) const
{
    return entryAt(alphaImages, index);
}

void SxPropertySet::addPropertySet(const SxPropertySet& set, const juce::String& name)
{
    if (propertySetNames.contains(name))
        return;
    // Stores an independent copy, so later changes to the caller's set do not reach it. The first
    // set under a name stays until the lists are replaced or released.
    propertySets.push_back(std::make_unique<SxPropertySet>(set));
    propertySetNames.add(name);
}

SxPropertySet SxPropertySet::getPropertySet(const juce::String& name) const
{
    const int index = propertySetNames.indexOf(name);
    // The result is a full copy, nested sets included; changing it leaves the stored set as it
    // was. An unknown name gives an empty set, which looks the same as a stored empty one.
    return index >= 0 ? *propertySets[(size_t) index] : SxPropertySet();
}
