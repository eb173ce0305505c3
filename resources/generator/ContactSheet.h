#pragma once
// One picture of everything the generator made, for a person to judge:
// every brush sheet as ink on paper beside swatches painted with its dabs,
// the canvas height maps lit (whole and repeated across the tile seams),
// the finishes, the edge masks and the list thumbnails.
#include "resources/generator/ResourceSink.h"

namespace velumbra::resgen
{

juce::Image makeContactSheet(const MemoryResourceSink& entries, std::uint64_t seed);

// One picture of an artist brush set (by its sheet name): the average colour
// of every frame, range by range, a colour wheel and a grey ramp painted with
// the frames picked by nearest average colour and tinted a quarter of the way,
// and the sheet itself over a checkerboard. Invalid when the set was not made.
juce::Image makeArtistSetContactSheet(const MemoryResourceSink& entries, const std::string& setName, std::uint64_t seed);

} // namespace velumbra::resgen
