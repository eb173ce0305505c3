// Registry entries of the sprite renderers: brush dabs on a seeded jittered
// grid (one per 24 pixels) in the photo's colours, each turned along the
// photo's edges, drawn over primed canvas. Each run holds the GPU render lock,
// which makes the shared GL context on first use.
#include "filters/SxFilterEntries.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRenderer2ColorBrush.h"
#include "gpu/SpriteRendererCharcoal.h"
#include "gpu/SpriteRendererColorBrush.h"
#include "gpu/SpriteRendererTextured.h"
#include "gpu/SpriteRendererVBOTextured_Depth.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxResourcePack.h"
#include "image/SxWarpField.h"

namespace
{
// In pixels of the photo and independent of the size key: a 1200 x 960 photo gets about 2000 dabs
// whatever their size. Dabs much smaller than 24 pixels leave primed canvas showing between them.
constexpr int gridSpacing = 24;
const SxRgbaPixel primedCanvas = SxRgbaPixel::fromArgb(255, 236, 230, 214);
const SxRgbaPixel whiteLight = SxRgbaPixel::fromWord(0xffffffffu);
constexpr float lightAzimuth = -45.0f, lightElevation = 55.0f;

// A weighted root mean square from 0 to 1. The weights add up to 1, so a grey keeps its own value
// and white gives 1, while pure green gives about 0.83.
float brightnessOf(SxRgbaPixel p)
{
    const float r = p.red / 255.0f, g = p.green / 255.0f, b = p.blue / 255.0f;
    return std::sqrt(0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
}

// The direction along the photo's edges at (x, y), in radians: across the
// dominant grey gradient of a 9 x 9 window (its structure tensor's minor axis).
float edgeDirectionAt(const SxImageRgbaBytes& photo, int x, int y)
{
    // Coordinates are clamped, so pixels beyond the border repeat the border pixel. The window
    // below reads up to five pixels from its centre and needs this near the edges of the photo.
    auto grey = [&](int px, int py) {
        px = std::clamp(px, 0, photo.getWidth() - 1);
        py = std::clamp(py, 0, photo.getHeight() - 1);
        const SxRgbaPixel p = photo.getPixel(px, py);
        return 0.299f * p.red + 0.587f * p.green + 0.114f * p.blue;
    };
    // Products of the gradients are summed, not the gradients themselves: the two sides of a thin
    // line have opposite gradients, which would cancel out, while their products add up.
    float xx = 0.0f, yy = 0.0f, xy = 0.0f;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
        {
            const float gx = grey(x + dx + 1, y + dy) - grey(x + dx - 1, y + dy);
            const float gy = grey(x + dx, y + dy + 1) - grey(x + dx, y + dy - 1);
            xx += gx * gx;
            yy += gy * gy;
            xy += gx * gy;
        }
    // The half angle is the direction of strongest change, and the quarter turn makes it run along
    // the edge. At a vertical edge only xx is above 0, so the angle is 0 + 90 degrees, upright; at
    // a horizontal one it is 90 + 90 = 180, level. A flat window gives atan2(0, 0) = 0, so its dab
    // stands upright too.
    return 0.5f * std::atan2(2.0f * xy, xx - yy) + 1.5707963f;
}

// The brush sheet of the pack as it is, or with its image replaced by a normal
// map of its alpha (red and green 0.5 plus the slope toward the left and top,
// alpha kept).
bool loadSheet(SpriteSheet& sheet, const juce::String& name, bool asNormalMap)
{
    if (!asNormalMap)
        return loadBrushSheet(sheet, "Brushes_02", name, name + "_Atlas", 1.0f);
    // The atlas text is used unchanged, which works because the normal map has the same size as
    // the brush image and the frame rectangles still fit.
    const juce::String atlas = readAtlasText("Brushes_02", name + "_Atlas");
    SxHeld<SxImageRgbaBytes> brushes(loadResourcePackRgba("Brushes_02", name));
    if (brushes == nullptr || atlas.isEmpty())
        return false;
    const int w = brushes->getWidth(), h = brushes->getHeight();
    auto alphaAt = [&](int x, int y) {
        return brushes->getPixel(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)).alpha / 255.0f;
    };
    // Slope 0 becomes 127, -1 becomes 0 and 1 becomes 255. The clamp comes before the cast because
    // converting an out-of-range float to a byte is undefined.
    auto toByte = [](float slope) {
        return static_cast<std::uint8_t>(std::clamp(127.5f + 127.5f * slope, 0.0f, 255.0f));
    };
    auto* normals = new SxImageRgbaBytes(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Compares the alpha two pixels to either side. Where alpha rises by 0.1 a pixel to
            // the right, the difference is -0.4 and the slope -0.6, which is stored as 51; inside
            // an evenly opaque dab it is 127.
            const float sx = (alphaAt(x - 2, y) - alphaAt(x + 2, y)) * 1.5f;
            const float sy = (alphaAt(x, y - 2) - alphaAt(x, y + 2)) * 1.5f;
            normals->setPixel(SxRgbaPixel::fromArgb(brushes->getPixel(x, y).alpha, toByte(sx), toByte(sy), 255), x,
                              y);
        }
    sheet.load(normals, atlas, 1.0f);
    return true;
}

// A fade image over the sheet: in every frame 0 at its left side rising to 1
// at its right, so each dab runs from its first colour into its second.
SxHeld<SxImageRgbaBytes> frameRamps(const SpriteSheet& sheet)
{
    const SxImageRgbaBytes* image = sheet.getImage();
    if (image == nullptr)
        return nullptr;
    // The fade has the size of the sheet, so the same frame rectangles address both images.
    SxHeld<SxImageRgbaBytes> fade(new SxImageRgbaBytes(image->getWidth(), image->getHeight()));
    for (const SpriteFrame& frame : sheet.frames)
    {
        const SxFloatRect& r = frame.rectangle;
        // At least 1, so a frame without width does not divide by zero.
        const float span = std::max(r.right - r.left, 1.0f);
        // The right and bottom sides are included so that the ramp reaches 255, hence the extra
        // check for frames that end at the sheet's border. In a frame from 100 to 200, column 150
        // gets 127.
        for (int y = int(r.top); y <= int(r.bottom) && y < fade->getHeight(); ++y)
            for (int x = int(r.left); x <= int(r.right) && x < fade->getWidth(); ++x)
            {
                const auto v = static_cast<std::uint8_t>(std::clamp((x - r.left) / span, 0.0f, 1.0f) * 255.0f);
                fade->setPixel(SxRgbaPixel::fromArgb(255, v, v, v), x, y);
            }
    }
    return fade;
}

// What a renderer can be built from. The pointers are borrowed from locals of a single run in
// spriteFilter, so a renderer must not outlive that run. The fade is null unless the setup asks
// for ramps.
struct SpriteScene
{
    SxImageRgbaBytes* photo = nullptr;
    SpriteSheet* sheet = nullptr;
    SxImageAlphaByte* canvas = nullptr;
    SxImageRgbaBytes* fade = nullptr;
    const SxFilterValues* values = nullptr;
};

using MakeRenderer = std::function<std::unique_ptr<SpriteRenderer>(const SpriteScene&)>;

// Chooses how the sheet is prepared before the renderer is made. The name is a bare pointer that
// is copied into the registered filter, so it must be a string literal or live as long.
struct SceneSetup
{
    const char* sheetName = "Brushes_05";
    bool normalMap = false;
    bool fadeRamps = false;
};

// The dabs of the grid on the photo, drawn by the renderer over primed canvas.
SxFilterRun spriteFilter(SceneSetup setup, MakeRenderer make)
{
    // Setup and maker are captured by value, because the filter runs long after spriteFilter has
    // returned.
    return colourInPlaceFilter([setup, make](SxImageRgbaBytes& image, const SxFilterValues& v) {
        const ScopedGpuRender render;
        SpriteSheet sheet;
        // A sheet without frames is turned away here because random.nextInt below needs a limit
        // above zero.
        if (!loadSheet(sheet, setup.sheetName, setup.normalMap) || sheet.getFrameCount() == 0)
            return false;
        const SxHeld<SxImageAlphaByte> canvas(loadResourcePackAlpha("Canvas", "Canvas_Medium_t"));
        SxHeld<SxImageRgbaBytes> fade;
        if (setup.fadeRamps)
            fade = frameRamps(sheet);

        const int seed = v.whole("seed");
        const float size = v.number("size");
        // The same seed drives the grid and the choice of frames, so equal settings on the same
        // photo place the same dabs.
        juce::Random random(seed);
        // The list holds bare pointers and this vector owns the sprites, so it must live until
        // renderSprites is done. Growing it moves the unique_ptrs but not the sprites, which keeps
        // the pointers in the list valid.
        std::vector<std::unique_ptr<Sprite>> owned;
        SpriteList list;
        const int w = image.getWidth(), h = image.getHeight();
        for (const SxStrokePoint& point : makeJitteredGrid(w, h, gridSpacing, seed))
        {
            const int x = std::clamp(int(point.x), 0, w - 1), y = std::clamp(int(point.y), 0, h - 1);
            // Drawn before the size check, so a skipped dab still uses up its random number and
            // later dabs keep their frames.
            const int frame = random.nextInt(sheet.getFrameCount());
            const SxStrokePoint fitted = sheet.getFittedSize(frame, SxStrokePoint(size, size));
            if (fitted.x <= 0.0f || fitted.y <= 0.0f)
                continue;
            const float angle = edgeDirectionAt(image, x, y);
            auto sprite = std::make_unique<Sprite>();
            sprite->setSheetFrame(sheet, frame);
            sprite->setSize(fitted.x, fitted.y);
            // The position is the top left corner, so half the size is taken off to centre the dab
            // on its grid point: a 40 x 20 dab at (100, 60) is placed at (80, 50).
            sprite->setPosition(float(x) - fitted.x / 2.0f, float(y) - fitted.y / 2.0f);
            sprite->setOrientation(angle);
            const SxRgbaPixel colour = image.getPixel(x, y);
            sprite->setColor(colour);
            // The second colour: the photo half a dab further along the dab.
            const int x2 = std::clamp(int(float(x) + std::cos(angle) * fitted.x * 0.5f), 0, w - 1);
            // For a dab 40 wide at angle 0 the sample lies 20 pixels to the right; the clamp keeps
            // it inside the photo.
            const int y2 = std::clamp(int(float(y) + std::sin(angle) * fitted.x * 0.5f), 0, h - 1);
            sprite->setColor2(image.getPixel(x2, y2));
            sprite->setOpacity(1.0f);
            sprite->setOptions(brightnessOf(colour), 0.0f, 0.0f);
            sprite->setTextureStrength(v.number("texture"));
            list.push_back(sprite.get());
            owned.push_back(std::move(sprite));
        }

        const SpriteScene scene{&image, &sheet, canvas.get(), fade.get(), &v};
        const std::unique_ptr<SpriteRenderer> renderer = make(scene);
        SxImageRgbaBytes start(w, h);
        start.fill(primedCanvas);
        // The dabs are drawn into a separate image because some renderers are also given the photo
        // through the scene. The photo is replaced only after success, so a failed render leaves
        // it unchanged.
        SxImageRgbaBytes painted(w, h);
        if (!renderer->renderSprites(&painted, &list, w, h, true, &start, true, true, 0.0f, 1.0f, false))
            return false;
        image.copyPixelsFrom(&painted);
        return true;
    });
}

const SxFilterKey seedKey{"seed", 1, 0, 100000, true};
const SxFilterKey sizeKey{"size", 40, 4, 200};
const SxFilterKey textureKey{"texture", 0.5, 0, 1};
const SxFilterKey spillKey{"spill", 0.3, 0, 1};
const SxFilterKey lightKey{"light", 1, 0, 4};
} // namespace

// spriteFilter reads seed, size and texture for each entry, so those three keys belong in every
// key list here. The remaining keys are read by the entry's own maker, which runs once per run,
// after the dabs are laid out, and picks from the scene what its renderer needs.
void addGpuSpriteFilters(SxFilterList& list)
{
    list.add({"sprites-textured-gpu", "Brush dabs drawn one by one, their alpha shaped by the canvas grain",
              SxFilterPlanes::colour, SxFilterPlanes::colour,
              {seedKey, sizeKey, textureKey, {"canvas", 1, 0, 1, true}},
              spriteFilter({}, [](const SpriteScene& s) {
                  // With the canvas key off the renderer gets null in place of the grain image.
                  return std::make_unique<SpriteRendererTextured>(
                      s.sheet, s.values->flag("canvas") ? s.canvas : nullptr, 1.0f);
              })});
    list.add({"sprites-colour-brush-gpu", "Brush images in their own colours tinted toward the photo's",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {seedKey, sizeKey, textureKey, {"sepia", 0.8, 0, 1}},
              spriteFilter({}, [](const SpriteScene& s) {
                  return std::make_unique<SpriteRendererColorBrush>(s.sheet, s.values->number("sepia"), s.canvas,
                                                                    1.0f);
              })});
    list.add({"sprites-two-colour-gpu", "Dabs running from the photo's colour into the one further along, lit",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {seedKey, sizeKey, textureKey, spillKey, lightKey},
              spriteFilter({"Brushes_05", false, true}, [](const SpriteScene& s) {
                  // The fade passed here exists only because the setup's third value asks for
                  // ramps.
                  return std::make_unique<SpriteRenderer2ColorBrush>(
                      s.sheet, s.canvas, 1.0f, s.photo, s.fade, s.values->number("spill"), lightAzimuth,
                      lightElevation, s.values->number("light"), whiteLight);
              })});
    list.add({"sprites-normal-map-gpu", "Two-colour dabs lit by a normal map of the brush alpha",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {seedKey, sizeKey, textureKey, spillKey, lightKey},
              spriteFilter({"Brushes_05", true, true}, [](const SpriteScene& s) {
                  // With normalMap set, the sheet holds slopes instead of brush colours. The ramps
                  // still fit, since they are built from the frames of that same sheet.
                  return std::make_unique<SpriteRenderer2NormalBrush>(
                      s.sheet, s.canvas, 1.0f, s.photo, s.fade, s.values->number("spill"), lightAzimuth,
                      lightElevation, s.values->number("light"), whiteLight);
              })});
    list.add({"sprites-depth-gpu", "Depth-brush dabs on canvas lit as a relief of their alpha",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {seedKey, sizeKey, textureKey, lightKey},
              spriteFilter({"Brushes_Depth", false, false}, [](const SpriteScene& s) {
                  return std::make_unique<SpriteRendererVBOTextured_Depth>(
                      s.sheet, s.canvas, 1.0f, lightAzimuth, lightElevation, s.values->number("light"), whiteLight);
              })});
    list.add({"sprites-charcoal-gpu", "Charcoal dabs broken by the canvas grain, faded where they miss the photo",
              SxFilterPlanes::colour, SxFilterPlanes::colour, {seedKey, sizeKey, textureKey, spillKey},
              spriteFilter({}, [](const SpriteScene& s) {
                  return std::make_unique<SpriteRendererCharcoal>(s.sheet, s.canvas, 1.0f, SxStrokePoint(13.0f, 7.0f),
                                                                  s.photo, s.values->number("spill"));
              })});
}
