// Registry entries of the edge, line and local-contrast masks.
#include "filters/SxFilterEntries.h"

#include "image/SxEdgeMasks.h"

// Adds the entries for edge maps, line masks and local contrast to the list. An entry joins a name
// and a description to the planes it reads and writes, its keys, and a run wrapped by maskFilter
// or colourFilter. When run, the lambda gets the source, the destination and the key values, and
// passes them on to one image routine. Values are looked up by text, so a key renamed in its brace
// list must be renamed in the lambda too.
void addEdgeFilters(SxFilterList& list)
{
    // With an empty key list there is nothing to look up, so the lambda leaves its values
    // parameter unnamed.
    list.add({"sobel-mask",
              "Sobel edge magnitude of a mask, |gx| + |gy| clamped to 255",
              SxFilterPlanes::mask,
              SxFilterPlanes::mask,
              {},
              maskFilter([](const auto& s, auto& d, const auto&) { sobelEdgesAlpha(&s, &d); })});
    list.add({"sobel-edges",
              "Sobel edge magnitude of red, green and blue, alpha kept",
              SxFilterPlanes::colour,
              SxFilterPlanes::colour,
              {},
              colourFilter([](const auto& s, auto& d, const auto&) { sobelEdgesRgba(&s, &d); })});
    list.add({"edge-glow",
              "Edges amplified by gain and blurred, worked out within a size x size square",
              SxFilterPlanes::mask,
              SxFilterPlanes::mask,
              {{"gain", 1, 0, 20}, {"size", 500, 16, 4000}},
              maskFilter([](const auto& s, auto& d, const auto& v)
                         { edgeGlowAtReducedSize(&s, &d, v.number("gain"), v.number("size")); })});
    // keep-tone is a switch: its range is 0 to 1, it carries the whole-number mark, and it is read
    // with v.flag instead of v.number.
    list.add({"stylize-mask",
              "Median, Sobel edges times gain, contrast curve and blur; dark areas screened over",
              SxFilterPlanes::mask,
              SxFilterPlanes::mask,
              {{"gain", 1, 0, 20},
               {"softness", 0.5, 0, 2},
               {"dark", 0, 0, 9.4},
               {"keep-tone", 1, 0, 1, true},
               {"scale", 1, 0.1, 20}},
              maskFilter(
                  [](const auto& s, auto& d, const auto& v)
                  {
                      // The routine takes its first mask through a pointer it may write to, while
                      // s is const here, so it gets a work mask built from s.
                      SxImageAlphaByte work(&s);
                      stylizeAlphaMask(&work, &d, v.number("gain"), v.number("softness"), v.number("dark"),
                                       v.flag("keep-tone"), v.number("scale"));
                  })});
    list.add({"stylize-mask-at-size",
              "The mask stylisation worked out within a size x size square",
              SxFilterPlanes::mask,
              SxFilterPlanes::mask,
              {{"gain", 1, 0, 20}, {"strength", 0.5, 0, 1}, {"size", 1000, 16, 4000}},
              maskFilter(
                  [](const auto&, auto& d, const auto& v) {
                      // The source is not passed on: the routine finds its input in d and leaves
                      // its result there. This relies on d already holding the mask when the
                      // lambda is called.
                      stylizeAlphaMaskAtSize(&d, v.number("gain"), v.number("strength"), v.number("size"));
                  })});
    // By the formula in the description, the default sensitivity of 0.2 asks for a pixel 0.8 x
    // 12.75 = 10.2 levels darker than its surroundings. At sensitivity 1 the margin shrinks to 0.
    list.add({"local-mean-threshold",
              "Pencil lines: 0 where darker than the blurred mask by (1 - sensitivity) x 12.75",
              SxFilterPlanes::mask,
              SxFilterPlanes::mask,
              {{"radius", 4, 0, 200}, {"sensitivity", 0.2, 0, 1}},
              maskFilter([](const auto& s, auto& d, const auto& v)
                         { s.thresholdAgainstLocalMean(&d, v.number("radius"), v.number("sensitivity")); })});
    // By the formula in the description, level 1 gives a gamma of 0.4 and the top level of 4 gives
    // 1.9.
    list.add({"normalize-local-contrast",
              "Each value over its blurred surroundings, then levels from 120 with gamma level x 0.5 - 0.1",
              SxFilterPlanes::mask,
              SxFilterPlanes::mask,
              {{"radius", 8, 0, 200}, {"level", 1, 0, 4}},
              maskFilter([](const auto& s, auto& d, const auto& v)
                         { s.normalizeLocalContrast(&d, v.number("radius"), v.number("level")); })});
    // Takes the same keys, ranges and defaults as local-mean-threshold, so settings can be carried
    // from one to the other.
    list.add({"local-mean-threshold-colour",
              "Pencil lines from the colours' luma against their blurred luma",
              SxFilterPlanes::colour,
              SxFilterPlanes::colour,
              {{"radius", 4, 0, 200}, {"sensitivity", 0.2, 0, 1}},
              colourFilter(
                  [](const auto& s, auto& d, const auto& v)
                  { thresholdRgbaAgainstLocalMean(&s, &d, v.number("radius"), v.number("sensitivity")); })});
    // The extra width of the second blur is fixed and not a key, so radius moves both blurs
    // together.
    list.add({"difference-of-blurs",
              "Narrow gaussian less one wider by 2, stretched to 255",
              SxFilterPlanes::mask,
              SxFilterPlanes::mask,
              {{"radius", 2, 0, 19}},
              maskFilter([](const auto& s, auto& d, const auto& v)
                         { differenceOfBlursMask(&s, &d, v.number("radius")); })});
}
