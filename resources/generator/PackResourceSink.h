#pragma once
// Collects generated entries into a resource pack and writes it: the pack the
// application reads beside its executable.
#include "image/SxResourcePackWriter.h"
#include "resources/generator/ResourceSink.h"

namespace velumbra::resgen
{

class PackResourceSink : public ResourceSink
{
public:
    // A scrambled pack stores every entry XORed with the pack key (version 1).
    explicit PackResourceSink(bool scrambled = true) : writer(scrambled) {}

    // Entries keep their group and file name; a second entry of the same
    // group and name is refused and marks the sink as failed.
    void addEntry(const ResourceEntry& entry) override;

    // False when an entry was refused or the file could not be written (the
    // target is then left as it was).
    bool writeToFile(const juce::File& target) const;

    bool hadError() const { return failed; }
    int getNumEntries() const { return writer.getNumEntries(); }

private:
    SxResourcePackWriter writer;
    bool failed = false;
};

} // namespace velumbra::resgen
