#include "resources/generator/ResourceSink.h"

namespace velumbra::resgen
{

FolderResourceSink::FolderResourceSink(const juce::File& folder) : root(folder) {}

void FolderResourceSink::addEntry(const ResourceEntry& entry)
{
    // Group and entry names come from our own tables; refuse anything that
    // could leave the output folder all the same.
    for (const auto& part : { entry.group, entry.fileName })
        if (part.isEmpty() || part.containsAnyOf("/\\") || part == "." || part == "..")
        {
            failed = true;
            return;
        }
    const auto dir = root.getChildFile(entry.group);
    if (!dir.createDirectory())
    {
        failed = true;
        return;
    }
    if (!dir.getChildFile(entry.fileName).replaceWithData(entry.bytes.getData(), entry.bytes.getSize()))
        failed = true;
    const auto order = dir.getChildFile("entries.txt");
    if (!startedGroups.contains(entry.group))
    {
        startedGroups.add(entry.group);
        order.replaceWithText("");
    }
    if (!order.appendText(entry.fileName + "\n", false, false, "\n"))
        failed = true;
}

const ResourceEntry* MemoryResourceSink::find(const juce::String& group, const juce::String& name) const
{
    for (const auto& e : entries)
        if (e.group == group && (e.fileName == name || e.baseName() == name))
            return &e;
    return nullptr;
}

} // namespace velumbra::resgen
