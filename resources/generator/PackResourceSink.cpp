/*
 * Passes entries to the pack writer and remembers any refusal, so that one bad entry stops the
 * whole pack being written.
 */
#include "resources/generator/PackResourceSink.h"

namespace velumbra::resgen
{

void PackResourceSink::addEntry(const ResourceEntry& entry)
{
    if (entry.group.isEmpty() || entry.fileName.isEmpty() || !writer.addBytes(entry.group, entry.fileName, entry.bytes))
        failed = true;
}

bool PackResourceSink::writeToFile(const juce::File& target) const
{
    return !failed && writer.writeToFile(target);
}

} // namespace velumbra::resgen
