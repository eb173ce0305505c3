// Registry entries of the filters of this library: local histogram
// equalisation and local contrast.
#include "filters/SxFilterEntries.h"

#include "filters/SxLocalContrastMask.h"
#include "filters/SxSeriesEqualizer.h"

// Adds local histogram equalisation and two forms of local contrast, one giving the mask and the
// other the picture put through it. The lambdas hold no state and forward the key values to the
// library's own routines.
void addExtraFilters(SxFilterList& list)
{
    list.add({"local-histogram-equalization", "Brightness replaced by its rank in a window around each pixel",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {{"strength", 0.5, 0, 2}, {"amount", 1, 0, 1.95}, {"terms", 3, 0, 10}, {"smoothing", 0.3, 0, 1},
               {"mix", 0.45, 0, 1}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  // The destination goes first and the source second here, the reverse of the two
                  // local contrast calls below. Keep this in mind when copying a call from one
                  // entry to another.
                  applyLocalHistogramEqualization(d, s, v.number("strength"), v.number("amount"), v.number("terms"),
                                                  v.number("smoothing"), v.number("mix"));
              })});
    list.add({"local-contrast-mask", "White where a pixel is not clearly darker than its surroundings",
              SxFilterPlanes::mask, SxFilterPlanes::mask,
              {{"radius", 40, 1, 2000}, {"sharpness", 0.95, 0, 1}, {"white-share", 0.15, 0, 1}},
              maskFilter([](const auto& s, auto& d, const auto& v) {
                  computeLocalContrastMask(s, d, v.number("radius"), v.number("sharpness"), v.number("white-share"));
              })});
    // Uses the keys and defaults of local-contrast-mask, so that entry can serve to preview the
    // mask for given settings.
    list.add({"local-contrast", "The picture through its local contrast mask", SxFilterPlanes::colour,
              SxFilterPlanes::colour, {{"radius", 40, 1, 2000}, {"sharpness", 0.95, 0, 1}, {"white-share", 0.15, 0, 1}},
              colourFilter([](const auto& s, auto& d, const auto& v) {
                  computeLocalContrastRgba(s, d, v.number("radius"), v.number("sharpness"), v.number("white-share"));
              })});
}
