#pragma once
// One picture of everything the generator made, for a person to judge:
// every brush sheet as ink on paper beside swatches painted with its dabs,
// the canvas height maps lit (whole and repeated across the tile seams),
// the finishes, the edge masks and the list thumbnails.
#include "resources/generator/ResourceSink.h"

namespace velumbra::resgen
{

juce::Image makeContactSheet(const MemoryResourceSink& entries, std::uint64_t seed);

} // namespace velumbra::resgen
