// Property-list dictionaries read from text or files and saved with the
// property-list document type.
#include "foundation/SxPlistFile.h"

#include "foundation/SxPropertySet.h"
#include "platform/SxXmlReader.h"

namespace
{
const char* const plistDocumentType =
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";

// 1 true, 0 false, -1 neither.
int boolFromText(const juce::String& text)
{
    if (text == "1" || text.equalsIgnoreCase("true"))
        return 1;
    if (text == "0" || text.equalsIgnoreCase("false"))
        return 0;
    return -1;
}
} // namespace

// Starting with an empty "dict" lets the setters, the readers and saveToFile use dictionary
// without a null test; takeDictionary only ever replaces it with another element.
SxPlistFile::SxPlistFile() : dictionary(std::make_unique<juce::XmlElement>("dict"))
{
}

SxPlistFile::~SxPlistFile() = default;

bool SxPlistFile::takeDictionary(std::unique_ptr<juce::XmlElement> root)
{
    if (root == nullptr)
        return false;
    if (root->hasTagName("dict"))
    {
        dictionary = std::move(root);
        return true;
    }
    // Only direct children are searched, which fits a "plist" root around one "dict"; a "dict"
    // nested deeper is not found.
    const juce::XmlElement* found = root->getChildByName("dict");
    if (found == nullptr)
        return false;
    // A copy is needed because root owns the child and is destroyed on return.
    dictionary = std::make_unique<juce::XmlElement>(*found);
    return true;
}

bool SxPlistFile::loadFromText(const juce::String& text)
{
    return takeDictionary(sxParseXml(text));
}

bool SxPlistFile::loadFromFile(const juce::String& path)
{
    if (path.isEmpty())
        return false;
    // getChildFile returns an absolute path as it is, so both kinds of path work here.
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(path);
    if (!file.existsAsFile())
        return false;
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes))
        return false;
    return takeDictionary(sxParseXml(bytes.getData(), bytes.getSize()));
}

bool SxPlistFile::saveToFile(const juce::String& path) const
{
    if (path.isEmpty())
        return false;
    juce::XmlElement::TextFormat format;
    format.dtd = plistDocumentType;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return dictionary->writeTo(juce::File::getCurrentWorkingDirectory().getChildFile(path), format);
}

void SxPlistFile::addEntry(const juce::String& key, const juce::String& tag, const juce::String& valueText)
{
    // Key and value have to be added as a pair and in this order, since the readers take child 2n
    // as the key and child 2n + 1 as its value. The texts are children of those two elements and
    // do not disturb the count.
    dictionary->createNewChildElement("key")->addTextElement(key);
    dictionary->createNewChildElement(tag)->addTextElement(valueText);
}

void SxPlistFile::setString(const juce::String& key, const juce::String& value)
{
    addEntry(key, "string", value);
}

void SxPlistFile::setInteger(const juce::String& key, int value)
{
    addEntry(key, "integer", juce::String(value));
}

void SxPlistFile::setFloat(const juce::String& key, float value)
{
    addEntry(key, "float", SxPropertySet::floatToText(value));
}

void SxPlistFile::setBool(const juce::String& key, bool value)
{
    addEntry(key, "bool", value ? "1" : "0");
}

const juce::XmlElement* SxPlistFile::findValue(const juce::String& key, int firstEntry, int& entry) const
{
    // The division drops a last key without a value: five children make two entries. Child 2 *
    // entry + 1 therefore exists for each entry visited.
    const int entries = dictionary->getNumChildElements() / 2;
    // The caller's entry is the loop counter itself, so on a match it holds the index from which
    // getBool can go on searching.
    for (entry = firstEntry; entry < entries; ++entry)
    {
        const juce::XmlElement* keyElement = dictionary->getChildElement(2 * entry);
        // The comparison is case-sensitive, and a pair whose first child is not a "key" element is
        // passed over.
        if (keyElement->hasTagName("key") && keyElement->getAllSubText() == key)
            return dictionary->getChildElement(2 * entry + 1);
    }
    return nullptr;
}

const juce::XmlElement* SxPlistFile::valueAt(int index) const
{
    // Works by position alone: index 1 reads child 3, without checking that child 2 is a "key"
    // element.
    if (index < 0 || index >= dictionary->getNumChildElements() / 2)
        return nullptr;
    return dictionary->getChildElement(2 * index + 1);
}

// The value's tag is not checked, so an entry set with setInteger can also be read as text.
juce::String SxPlistFile::getString(const juce::String& key) const
{
    int entry = 0;
    const juce::XmlElement* value = findValue(key, 0, entry);
    return value != nullptr ? value->getAllSubText() : juce::String();
}

int SxPlistFile::getInteger(const juce::String& key) const
{
    int entry = 0;
    const juce::XmlElement* value = findValue(key, 0, entry);
    // Text that does not start with a number also gives 0, so the result does not tell such a
    // value from a missing key.
    return value != nullptr ? value->getAllSubText().getIntValue() : 0;
}

float SxPlistFile::getFloat(const juce::String& key) const
{
    int entry = 0;
    const juce::XmlElement* value = findValue(key, 0, entry);
    return value != nullptr ? value->getAllSubText().getFloatValue() : 0.0f;
}

bool SxPlistFile::getBool(const juce::String& key) const
{
    int entry = 0;
    // Takes the first entry with a readable value: if a key holds "maybe" and later "1", the first
    // gives -1, the search resumes one entry further on, and the result is true. firstEntry is
    // passed by value, so reusing entry as the output is fine.
    for (const juce::XmlElement* value = findValue(key, 0, entry); value != nullptr;
         value = findValue(key, entry + 1, entry))
    {
        const int meaning = boolFromText(value->getAllSubText());
        if (meaning >= 0)
            return meaning == 1;
    }
    return false;
}

juce::String SxPlistFile::getStringAt(int index) const
{
    const juce::XmlElement* value = valueAt(index);
    return value != nullptr ? value->getAllSubText() : juce::String();
}

int SxPlistFile::getIntegerAt(int index) const
{
    const juce::XmlElement* value = valueAt(index);
    return value != nullptr ? value->getAllSubText().getIntValue() : 0;
}

float SxPlistFile::getFloatAt(int index) const
{
    const juce::XmlElement* value = valueAt(index);
    return value != nullptr ? value->getAllSubText().getFloatValue() : 0.0f;
}

bool SxPlistFile::getBoolAt(int index) const
{
    const juce::XmlElement* value = valueAt(index);
    // A position names a single entry, so an unreadable text (-1) counts as false with no further
    // search.
    return value != nullptr && boolFromText(value->getAllSubText()) == 1;
}
