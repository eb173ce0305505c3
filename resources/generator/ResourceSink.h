#pragma once
// Where generated resource entries go. An entry is one file of a group:
// an encoded image (PNG or JPEG), an atlas text or a copied preset file, addressed by group and
// file name exactly as the resource pack lists it.
#include <juce_graphics/juce_graphics.h>

namespace velumbra::resgen
{

enum class ResourceEntryKind
{
    image,
    atlasText,
    presetFile // a preset file copied as it is
};

struct ResourceEntry
{
    juce::String group;
    juce::String fileName;  // entry name with its extension, e.g. "Brushes_05.png"
    ResourceEntryKind kind = ResourceEntryKind::image;
    juce::MemoryBlock bytes; // the entry's file bytes
    juce::Image image;       // the decoded picture (images only), for previews

    // The entry name without extension, as the lookups also accept it.
    juce::String baseName() const { return fileName.upToLastOccurrenceOf(".", false, false); }
};

class ResourceSink
{
public:
    virtual ~ResourceSink() = default;
    // Entries arrive group by group, in the order the group lists them.
    virtual void addEntry(const ResourceEntry& entry) = 0;
};

// Keeps every entry in memory, in arrival order.
class MemoryResourceSink : public ResourceSink
{
public:
    void addEntry(const ResourceEntry& entry) override { entries.push_back(entry); }
    const std::vector<ResourceEntry>& getEntries() const { return entries; }
    const ResourceEntry* find(const juce::String& group, const juce::String& name) const;

private:
    std::vector<ResourceEntry> entries;
};

} // namespace velumbra::resgen
