#pragma once
// Grey edge masks of the painted edge: white where the painting shows,
// black where the bare canvas shows.
#include "resources/generator/GenRaster.h"

#include <string>
#include <vector>

namespace velumbra::resgen
{

// Edge entry names in list order; "aNone" (all white) first.
const std::vector<std::string>& edgeMaskNames();

GenPlane makeEdgeMask(const std::string& name, int width, int height, std::uint64_t seed);

} // namespace velumbra::resgen
