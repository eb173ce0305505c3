/*
 * Looks up stored entries by linear scan; the earliest match wins.
 */
#include "resources/generator/ResourceSink.h"

namespace velumbra::resgen
{

// A later addEntry may reallocate the vector and invalidate the returned pointer.
const ResourceEntry* MemoryResourceSink::find(const juce::String& group, const juce::String& name) const
{
    for (const auto& e : entries)
        if (e.group == group && (e.fileName == name || e.baseName() == name))
            return &e;
    return nullptr;
}

} // namespace velumbra::resgen
