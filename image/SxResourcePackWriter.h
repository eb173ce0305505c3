#pragma once

#include <vector>

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;
class SxImageAlphaByte;
class SxPropertySet;

// Writes resource packs in the format SxResourcePack reads
// (image/SxResourcePack.h): the build's asset generator and the tests use it.
//
// Entries are grouped under names; groups appear in the index in the order
// their first entry or option was added, entries in the order they were
// added. Each group's entry list is written as the XML form of a property set
// ("Count", "Name<j>", "Location<j>", "Size<j>"); options go to the group
// group + "_optionData". A scrambled pack (version 1) stores every entry
// XORed with sxScrambleKey; a plain one (version 0) stores them as they are.
//
//     SxResourcePackWriter pack(true);
//     pack.addImage("Brushes_02", "Brushes_06.png", sheet);
//     pack.addText("Brushes_02", "Brushes_06_Atlas.xml", atlasText);
//     pack.setOption("Brushes_02", "size", "12");
//     pack.writeToFile(binFolder.getChildFile("Tessarine.bin"));
class SxResourcePackWriter
{
public:
    explicit SxResourcePackWriter(bool scrambled);

    bool isScrambled() const noexcept { return scrambled; }

    //==== Entries ============================================================
    // Entry names are stored as given ("\" separates folder parts). An entry
    // whose group already holds that exact name is refused (false).
    bool addBytes(const juce::String& group, const juce::String& name, const void* data, std::size_t size);
    bool addBytes(const juce::String& group, const juce::String& name, const juce::MemoryBlock& data);
    // UTF-8 text, no terminator (atlas descriptions and other texts).
    bool addText(const juce::String& group, const juce::String& name, const juce::String& text);
    // The image as an RGBA PNG (loadResourcePackRgba gives its pixels back).
    bool addImage(const juce::String& group, const juce::String& name, const SxImageRgbaBytes& image);
    // The values as a grey PNG (loadResourcePackAlpha gives them back).
    bool addAlphaImage(const juce::String& group, const juce::String& name, const SxImageAlphaByte& image);
    // The set's XML property-list form as text (its images go in as payloads).
    bool addPropertySet(const juce::String& group, const juce::String& name, const SxPropertySet& set);
    // A file's contents under the file's name (or under name when given).
    bool addFile(const juce::String& group, const juce::File& file, const juce::String& name = {});

    //==== Options ============================================================
    // Adds "option value" to the group's option text; a value holding spaces,
    // tabs or line breaks is written in double quotes (and so must not hold
    // a double quote itself: refused).
    bool setOption(const juce::String& group, const juce::String& option, const juce::String& value);

    int getNumEntries() const noexcept { return static_cast<int>(entries.size()); }

    //==== Output =============================================================
    // The whole pack. False when it would not fit the format (an entry or the
    // index past 2 GB).
    bool writeToMemory(juce::MemoryBlock& out) const;
    // Writes to a temporary file that then replaces target; the target is
    // left untouched on failure.
    bool writeToFile(const juce::File& target) const;

private:
    struct Entry
    {
        juce::String group;
        juce::String name;
        juce::MemoryBlock bytes;
    };
    struct Group
    {
        juce::String name;
        std::vector<std::size_t> entryIndexes;
        juce::StringArray options;
    };

    Group& groupNamed(const juce::String& name);
    bool writeTo(juce::OutputStream& out) const;

    bool scrambled;
    std::vector<Entry> entries;
    std::vector<Group> groups;
};
