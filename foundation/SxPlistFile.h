#pragma once

#include <memory>

#include <juce_core/juce_core.h>

// A dictionary in the property-list style: a "dict" element whose children
// alternate between a "key" element and a typed value ("string", "integer",
// "float", "bool"). Entries are appended in the order they are set; setting a
// key twice appends a second entry and readers by key find the first.
//
// Readers by key compare only the key elements, never the values; readers by
// position count entries from 0 to the number of entries - 1. Any other key or
// position gives the type's default (empty text, 0, 0.0, false).
class SxPlistFile
{
public:
    SxPlistFile();
    ~SxPlistFile();

    SxPlistFile(const SxPlistFile&) = delete;
    SxPlistFile& operator=(const SxPlistFile&) = delete;

    // A dictionary is held (always: a failed load keeps the one before).
    bool isValid() const noexcept { return dictionary != nullptr; }

    // Takes the root when it is a "dict", else the root's first "dict" child.
    // Text that does not parse, or holds no such "dict", gives false and the
    // dictionary is kept as it was.
    bool loadFromText(const juce::String& text);
    // As loadFromText; false at once when path is not an existing file.
    // Relative paths are taken from the current folder.
    bool loadFromFile(const juce::String& path);
    // Writes the dictionary as the document element, with the property-list
    // document type, UTF-8, lines wrapped at 60. False when the file could not
    // be written.
    bool saveToFile(const juce::String& path) const;

    void setString(const juce::String& key, const juce::String& value);
    void setInteger(const juce::String& key, int value);
    void setFloat(const juce::String& key, float value); // six significant digits, as property sets store floats
    void setBool(const juce::String& key, bool value);   // "1" or "0"

    juce::String getString(const juce::String& key) const;
    int getInteger(const juce::String& key) const;
    float getFloat(const juce::String& key) const;
    // "1" and "true" in any case are true, "0" and "false" false; any other
    // text moves on to a later entry of the same key, and without one gives false.
    bool getBool(const juce::String& key) const;

    juce::String getStringAt(int index) const;
    int getIntegerAt(int index) const;
    float getFloatAt(int index) const;
    bool getBoolAt(int index) const; // other texts than the four above give false

    // The dictionary element as it stands (for callers that inspect it).
    const juce::XmlElement& getDictionary() const noexcept { return *dictionary; }

private:
    void addEntry(const juce::String& key, const juce::String& tag, const juce::String& valueText);
    bool takeDictionary(std::unique_ptr<juce::XmlElement> root);
    // The value element of the first entry under key at or after entry
    // firstEntry, with its entry's index; null when there is none.
    const juce::XmlElement* findValue(const juce::String& key, int firstEntry, int& entry) const;
    const juce::XmlElement* valueAt(int index) const;

    std::unique_ptr<juce::XmlElement> dictionary;
};
