#pragma once
// Colour textures of the artistic finish. The finish overlays them on the
// colours the dabs pick up, so middle grey (0.5) leaves a colour unchanged,
// lighter values lighten and darker values darken.
#include "resources/generator/GenRaster.h"

#include <string>
#include <vector>

namespace velumbra::resgen
{

// The finish entry names in list order ("Artistic_01" first: the default).
const std::vector<std::string>& artisticOverlayNames();

GenRaster makeArtisticOverlay(int index, int size, std::uint64_t seed);

} // namespace velumbra::resgen
