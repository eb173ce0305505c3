// Registry entries of outline tracing and of the local contrast masks the
// stroke generators trace.
#include "filters/SxFilterEntries.h"

#include "filters/SxLocalContrastMask.h"
#include "filters/SxOutlineTracing.h"

// Each key list must name just the keys that its code reads: a lookup of a key that is not there
// asserts and gives 0, so a renamed key has to change in both places.
void addTracingFilters(SxFilterList& list)
{
    list.add({"trace-and-fill",
              "The mask's shapes traced into smooth outlines and filled, holes open; low=-1 takes values above 75, "
              "else the band low..high (then one pixel inside the border)",
              SxFilterPlanes::mask,
              SxFilterPlanes::mask,
              {{"turd-size", 5, 0, 100000, true},
               {"low", -1, -1, 255, true},
               {"high", 255, 0, 255, true},
               {"smoothing", 0.2, 0, 1}},
              maskFilter(
                  [](const auto& s, auto& d, const auto& v)
                  {
                      // Cleared before the trace, so nothing the mask held earlier is left around
                      // the filled shapes.
                      d.clear();
                      // Three of the keys are marked whole, so the cast to int inside whole()
                      // loses nothing, and low arrives as exactly -1 when the default is kept.
                      traceAndFill(s, d, v.whole("turd-size"), v.whole("low"), v.whole("high"),
                                   v.number("smoothing"));
                  })});
    list.add({"contrast-mask",
              "Black where the picture is clearly darker than its surroundings (radius per 1024 pixels), through "
              "the contrast curve: the mask the sketch strokes trace",
              SxFilterPlanes::colour,
              SxFilterPlanes::mask,
              {{"radius", 24, 0, 2000},
               {"sharpness", 0.95, 0, 1},
               {"white-share", 0.05, 0, 1},
               {"brightness", -0.25, -1, 1},
               {"contrast", 0.95, -1, 1}},
              colourToMaskFilter(
                  [](const auto& s, auto& d, const auto& v)
                  {
                      // The radius is scaled by the picture's size unit, so that one setting means
                      // the same share of a small and a large picture.
                      computeLocalContrastMaskFromRgba(s, d, v.number("radius") * filterSizeUnit(s),
                                                       v.number("sharpness"), v.number("white-share"));
                      // The curve reads and writes the same mask, so it has to come after the
                      // contrast step has filled it.
                      d.applyContrastCurve(&d, v.number("brightness"), v.number("contrast"));
                  })});
    list.add({"contrast-rgba",
              "The picture's local contrast mask in red, green and blue, alpha kept (radius per 1024 pixels), as "
              "the edge strokes trace it",
              SxFilterPlanes::colour,
              SxFilterPlanes::colour,
              {{"radius", 12, 0, 2000}, {"sharpness", 1, 0, 1}, {"white-share", 0.3625, 0, 1}},
              colourFilter(
                  [](const auto& s, auto& d, const auto& v)
                  {
                      // No contrast curve follows here, unlike in contrast-mask.
                      computeLocalContrastRgba(s, d, v.number("radius") * filterSizeUnit(s), v.number("sharpness"),
                                               v.number("white-share"));
                  })});
}
