#pragma once
// Makes the resource entries of the first painting (brush sheets with their
// atlases and quarter-size copies, canvas height maps, paper textures,
// artistic finishes, edge masks and the thumbnails of their lists) and hands
// them to a sink.
// The same seed always gives the same bytes.
#include "resources/generator/ResourceSink.h"

#include <cstdint>
#include <string>

namespace velumbra::resgen
{

class ResourceGenerator
{
public:
    static constexpr std::uint64_t defaultSeed = 0x56656c756d627261ull;
    static constexpr int canvasSize = 1024;
    static constexpr int paperCanvasSize = 2048;
    static constexpr int fibreSize = 2048;
    static constexpr int reliefSize = 1024;
    static constexpr int overlaySize = 1024;
    static constexpr int edgeSize = 1024;
    static constexpr int thumbnailSize = 128;

    explicit ResourceGenerator(std::uint64_t seed = defaultSeed) : seed(seed) {}

    void generate(ResourceSink& sink) const;

    // The seed of one entry: entries do not depend on each other's draws.
    std::uint64_t entrySeed(const std::string& name) const;

private:
    std::uint64_t seed;
};

// Copies the factory presets of folder (the files its order.txt lists, in
// that order) into the group "Layer_Presets", where the random look picks
// from. False, naming the file, when the list is missing or a file cannot be
// read.
bool addLayerPresetCopies(ResourceSink& sink, const juce::File& folder, juce::String& problem);

} // namespace velumbra::resgen
