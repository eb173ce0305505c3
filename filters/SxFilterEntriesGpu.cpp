// Registry entries of the GPU passes. Each run holds the GPU render lock,
// which makes the shared GL context on first use.
#include "filters/SxFilterEntries.h"

#include "gpu/GPURenderGlobals.h"
#include "gpu/ReliefLightPass.h"

void addGpuFilters(SxFilterList& list)
{
    list.add({"relief-light-gpu", "The picture lit as a raised surface, its own grey the height",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"azimuth", -45, -360, 360}, {"elevation", 55, 0, 90}, {"depth", 3, 0, 50}, {"light", 1, 0, 4},
               {"shadow", 0.8, 0, 4}},
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  const SxImageAlphaByte heights(image);
                  return applyReliefLightGpu(&image, &heights, 1.0f, v.number("azimuth"), v.number("elevation"),
                                             v.number("depth"), v.number("light"), v.number("shadow"));
              })});
}
