// Registry entries of the GPU brush renderers, the brush mask generator and
// the stroke drivers: round dabs on a seeded jittered grid or along seeded
// strokes, in the photo's colours, on white paper. Each run holds the GPU
// render lock, which makes the shared GL context on first use.
#include "filters/SxFilterEntries.h"

#include <cmath>
#include <memory>

#include "gpu/GPURenderGlobals.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteSheet.h"
#include "gpu/sprites/BrushMaskGenerator.h"
#include "gpu/sprites/BrushRenderer.h"
#include "gpu/sprites/StrokeRenderDrivers.h"
#include "image/SxFloatPlane.h"
#include "image/SxWarpField.h"

namespace
{
// Paints pictures and masks from round dabs, and adds a mask drawn from the photo's lightness.
// Points come from a seeded jittered grid; they become sprites in GridDabs, strokes in
// seededStrokes, or dabs fed one by one to the mask generator. Where paper is laid down, the
// photo's colours, and its copy if one is needed, must be taken first, because the paper is filled
// into the same picture. Sheets and renderers are made after the GPU lock is taken and, being
// locals, go before it is released.
constexpr int roundDabSheetSize = 250;
// Opaque and slightly warm: blue is the lowest of the three colours.
const SxRgbaPixel paper = SxRgbaPixel::fromArgb(255, 250, 248, 242);

SxRgbaPixel colourUnder(const SxImageRgbaBytes& picture, const SxStrokePoint& p)
{
    // Points may lie outside the picture, so each coordinate is cut to a whole pixel and then
    // limited: in a picture 1000 wide, x = 1003.7 reads column 999 and x = -5 reads column 0. The
    // picture must have at least one pixel.
    return picture.getPixel(juce::jlimit(0, picture.getWidth() - 1, static_cast<int>(p.x)),
                            juce::jlimit(0, picture.getHeight() - 1, static_cast<int>(p.y)));
}

// Round dabs of the given size, one on every point of a seeded jittered grid,
// in the picture's colour under them.
struct GridDabs
{
    // Owns the sprites, while list holds plain pointers to the same ones for the renderers. Each
    // sprite has its own allocation, so those pointers stay good when this vector grows.
    std::vector<std::unique_ptr<Sprite>> owned;
    std::vector<Sprite*> list;

    GridDabs(const SxImageRgbaBytes& picture, SpriteSheet& sheet, const SxFilterValues& v)
    {
        const float size = v.number("size");
        for (const SxStrokePoint& p :
             makeJitteredGrid(picture.getWidth(), picture.getHeight(), v.whole("spacing"), v.whole("seed")))
        {
            auto dab = std::make_unique<Sprite>();
            dab->setSheetFrame(sheet, 0);
            dab->setSize(size, size);
            // The position is the dab's corner, so half the size is taken off to centre it: size
            // 36 at point (100, 60) goes to (82, 42).
            dab->setPosition(p.x - size * 0.5f, p.y - size * 0.5f);
            dab->setColor(colourUnder(picture, p));
            dab->setOpacity(v.number("opacity"));
            // The plain pointer is taken before the move below, which leaves dab empty.
            list.push_back(dab.get());
            owned.push_back(std::move(dab));
        }
    }
};

// A stroke of count points from every point of a seeded jittered grid, each
// in a seeded direction, a third of a diameter apart, in the picture's colour
// under its middle point.
SxStrokeList seededStrokes(const SxImageRgbaBytes& picture, const SxFilterValues& v)
{
    const int seed = v.whole("seed"), count = v.whole("points");
    // A diameter of 20 puts points about 6.67 pixels apart. Below a diameter of 3 the step stays
    // at 1, so tiny brushes do not crowd their points.
    const float diameter = v.number("diameter"), step = std::max(1.0f, diameter / 3.0f);
    // Uses the same seed as the grid, so one seed value repeats both the places and the directions
    // of the strokes.
    juce::Random random(seed);
    SxStrokeList strokes;
    for (const SxStrokePoint& p : makeJitteredGrid(picture.getWidth(), picture.getHeight(), v.whole("spacing"), seed))
    {
        // Half a turn covers all directions, because a stroke runs both ways from its grid point.
        const float angle = random.nextFloat() * juce::MathConstants<float>::pi;
        SxStrokePointList line;
        for (int i = 0; i < count; ++i)
        {
            // Centres the stroke on its grid point: 6 points lie at -2.5 to 2.5 steps, and a
            // single point gets offset 0 and lands on the grid point itself.
            const float t = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f) * step;
            line.emplace_back(p.x + t * std::cos(angle), p.y + t * std::sin(angle));
        }
        // The white is a placeholder that sampleStrokeColors replaces below.
        strokes.emplace_back(line, SxRgbaPixel{255, 255, 255, 255}, v.number("opacity"));
        strokes.back().setDiameter(diameter);
    }
    // Reads the picture as it is now, so callers must build the strokes before they fill it with
    // paper.
    sampleStrokeColors(&picture, strokes);
    return strokes;
}

// Shared by the dab entries, the brush mask and the region entry. GridDabs looks these names up,
// so an entry that builds one needs them all.
const std::vector<SxFilterKey> gridKeys{{"spacing", 24, 4, 400, true}, {"size", 36, 2, 400}, {"opacity", 0.9, 0, 1},
                                        seedFilterKey()};
const std::vector<SxFilterKey> strokeKeys{{"spacing", 24, 4, 400, true}, {"points", 6, 1, 50, true},
                                          {"diameter", 20, 1, 200}, {"opacity", 0.9, 0, 1}, seedFilterKey()};
} // namespace

void addGpuBrushFilters(SxFilterList& list)
{
    list.add({"brush-dabs-gpu", "Round dabs on a seeded jittered grid in the photo's colours, on paper",
              SxFilterPlanes::colour, SxFilterPlanes::colour, gridKeys,
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  auto sheet = makeRoundDabSheet(roundDabSheetSize);
                  // The dabs pick up their colours here, so this has to come before the fill. The
                  // sheet is declared first and so outlives the dabs that refer to it.
                  const GridDabs dabs(image, *sheet, v);
                  image.fill(paper);
                  BrushRenderer renderer(sheet.get());
                  return renderer.renderSprites(&image, &dabs.list, &image, true, true);
              })});
    list.add({"brush-dabs-src-copy-gpu", "Round dabs on a seeded jittered grid copying the photo through them, on paper",
              SxFilterPlanes::colour, SxFilterPlanes::colour, gridKeys,
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  auto sheet = makeRoundDabSheet(roundDabSheetSize);
                  const GridDabs dabs(image, *sheet, v);
                  // A separate copy of the photo for the dabs to draw from, taken before the paper
                  // covers the original.
                  SxImageRgbaBytes photo(image);
                  image.fill(paper);
                  BrushRendererSrcCopy renderer(sheet.get());
                  return renderer.renderSprites(&image, &photo, &dabs.list, &image, true, true);
              })});
    list.add({"brush-mask-gpu",
              "A mask of round dabs on a seeded jittered grid, as large as the photo is dark under them",
              SxFilterPlanes::colour, SxFilterPlanes::mask, gridKeys,
              colourToMaskFilter([](const auto& s, auto& d, const auto& v) {
                  const ScopedGpuRender render;
                  // The generator is given this plane's address, so the plane is declared first
                  // and destroyed last.
                  SxFloatPlane field(1, 1);
                  BrushMaskGenerator generator(&field);
                  // release() gives up ownership, so unlike the other entries this one keeps no
                  // holder of the sheet and does not free it.
                  generator.setSpriteSheet(makeRoundDabSheet(roundDabSheetSize).release());
                  generator.renderMask(&d, false);
                  for (const SxStrokePoint& p : makeJitteredGrid(s.getWidth(), s.getHeight(), v.whole("spacing"),
                                                                 v.whole("seed")))
                  {
                      const SxRgbaPixel c = colourUnder(s, p);
                      // 0 for white and 1 for black. The size factor below then runs from 0.25 to
                      // 1.25, so at size 36 a dab is 9 across on white and 45 on black.
                      const float dark = 1.0f - float(c.red + c.green + c.blue) / (3.0f * 255.0f);
                      generator.addDab(&p, &d, v.number("size") * (0.25f + dark), v.number("opacity"), false,
                                       nullptr);
                  }
                  // Called once after the loop, so the whole grid of dabs is committed as one
                  // stroke.
                  generator.commitStroke();
              })});
    list.add({"paint-strokes-gpu", "Seeded strokes of round dabs in the photo's colours, on paper",
              SxFilterPlanes::colour, SxFilterPlanes::colour, strokeKeys,
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  // Built before the fill for their colours, then moved into the paint call, after
                  // which the list must not be used here.
                  SxStrokeList strokes = seededStrokes(image, v);
                  image.fill(paper);
                  return paintStrokeListGpu(&image, std::move(strokes), true, nullptr);
              })});
    list.add({"paint-strokes-from-source-gpu", "Seeded strokes of round dabs copying the photo, on paper",
              SxFilterPlanes::colour, SxFilterPlanes::colour, strokeKeys,
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  SxStrokeList strokes = seededStrokes(image, v);
                  // The strokes copy from this picture, so like the stroke list it must be made
                  // before the paper goes down.
                  SxImageRgbaBytes photo(image);
                  image.fill(paper);
                  return paintStrokeListFromSourceGpu(&image, &photo, std::move(strokes), true, nullptr);
              })});
    list.add({"sprites-into-region-gpu",
              "Round dabs on a seeded jittered grid in the photo's colours over the photo's middle half",
              SxFilterPlanes::colour, SxFilterPlanes::colour, gridKeys,
              colourInPlaceFilter([](auto& image, const auto& v) {
                  const ScopedGpuRender render;
                  auto sheet = makeRoundDabSheet(roundDabSheetSize);
                  GridDabs dabs(image, *sheet, v);
                  std::vector<Sprite*> handed;
                  // release() passes each sprite on as a plain pointer, so GridDabs no longer
                  // deletes it. From here on dabs.owned holds nulls, and the sprites belong with
                  // the call that receives them.
                  for (auto& dab : dabs.owned)
                      handed.push_back(dab.release());
                  const float w = float(image.getWidth()), h = float(image.getHeight());
                  // The corners lie at a quarter and three quarters of each side: a 400 x 200
                  // photo gives 100, 50, 300, 150. No paper is filled in this entry, so the dabs
                  // go over the photo.
                  const SxFloatRect middle(w * 0.25f, h * 0.25f, w * 0.75f, h * 0.75f);
                  return renderSpritesIntoRegionGpu(&image, std::move(handed), sheet.get(), &middle);
              })});
    list.add({"lab-tone-mask-gpu", "A mask of the photo's L* through a tone curve: 0 dark, 1 middle, 2 light",
              SxFilterPlanes::colour, SxFilterPlanes::mask, {{"amount", 0.5, 0, 1}, {"curve", 1, 0, 2, true}},
              colourToMaskFilter([](const auto& s, auto& d, const auto& v) {
                  const ScopedGpuRender render;
                  // The source is const while the routine takes a pointer it may write to, so it
                  // works on a copy.
                  SxImageRgbaBytes picture(s);
                  makeLabToneMaskGpu(&picture, &d, v.number("amount"), v.whole("curve"));
              })});
}
