// Registry entries of the SUSAN edges, the line thinning and the warp field.
#include "filters/SxFilterEntries.h"

#include <algorithm>
#include <cmath>

#include "image/SxSusanEdges.h"
#include "image/SxWarpField.h"

namespace
{
// The warp's fixed stroke: two turns round a small circle in the middle of
// the picture, half its shorter side wide, so that the dabs pile up as under
// a brush held in place.
SxWarpStroke fixedWarpStroke(int width, int height, int mode)
{
    SxWarpStroke stroke;
    stroke.size = 0.5f * (float) std::min(width, height);
    const float radius = 0.2f * stroke.size;
    for (int k = 0; k <= 64; ++k)
    {
        const float angle = (float) k * 3.14159265f / 16.0f;
        stroke.points.emplace_back((float) width * 0.5f + radius * std::cos(angle),
                                   (float) height * 0.5f + radius * std::sin(angle));
    }
    stroke.mode = mode;
    stroke.opacity = 1.0f;
    return stroke;
}
} // namespace

void addSusanAndWarpFilters(SxFilterList& list)
{
    list.add({"susan-edges",
              "SUSAN edges (3 x 3 form, brightness threshold 20) as black one-pixel lines on white",
              SxFilterPlanes::mask,
              SxFilterPlanes::mask,
              {},
              maskFilter([](const auto&, auto& d, const auto&) { d.detectSusanEdges(); })});
    list.add({"susan-edges-large",
              "SUSAN edges of the 37-pixel disc as black one-pixel lines on white",
              SxFilterPlanes::mask,
              SxFilterPlanes::mask,
              {},
              maskFilter([](const auto&, auto& d, const auto&) { detectSusanEdgesLarge(d); })});
    list.add({"thin-lines",
              "Values of 200 and up thinned to connected one-pixel lines; removed pixels 0, the rest kept",
              SxFilterPlanes::mask,
              SxFilterPlanes::mask,
              {},
              maskFilter([](const auto&, auto& d, const auto&) { d.thinLines(); })});
    list.add({"warp",
              "A brush circling twice in the middle warps the picture: mode 0 restore, 1 push, 2 expand, "
              "3 contract, 4 twirl, 5 twirl back",
              SxFilterPlanes::colour,
              SxFilterPlanes::colour,
              {{"mode", 4, 0, 5, true}},
              colourFilter(
                  [](const auto& s, auto& d, const auto& v)
                  {
                      SxWarpField field(s.getWidth(), s.getHeight());
                      field.applyStroke(fixedWarpStroke(s.getWidth(), s.getHeight(), v.whole("mode")), 0);
                      d.warpFrom(s, field, 1.0f);
                  })});
}
