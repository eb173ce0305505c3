// Paints a few hundred real brush dabs from the generated brush sheets over
// the generated canvas, lit on the GPU, and writes the picture as a PNG.
//
//   velumbra_dab_picture out.png [--dabs N] [--seed S] [--max-texture N] [--pack file.bin]
//
// The brush sheets and the canvas come from the resource pack
// "Tessarine.bin" that the build generates beside the program (or --pack).
// --max-texture lowers the GPU's texture limit so that every pass runs in
// tiles, which must not show.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxStartup.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/GpuStartup.h"
#include "gpu/ReliefLightPass.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRendererVBOTextured_Spill.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPngEncoder.h"
#include "image/SxResourcePack.h"

namespace
{
// The photo, the picture and each pass's layer share this size, so one pair of coordinates means
// the same place in all of them.
constexpr int pictureWidth = 1200;
constexpr int pictureHeight = 800;
// Picture pixels per canvas texel: the weave's threads come out 16 pixels wide.
constexpr float canvasScale = 0.5f;

// Lets unique_ptr hand an image back through release() instead of delete, so every early return in
// run still gives the images up.
template <typename Image>
struct Releaser
{
    void operator()(Image* image) const
    {
        if (image != nullptr)
            image->release();
    }
};
using RgbaHolder = std::unique_ptr<SxImageRgbaBytes, Releaser<SxImageRgbaBytes>>;
using AlphaHolder = std::unique_ptr<SxImageAlphaByte, Releaser<SxImageAlphaByte>>;

// Brush sheets and the canvas from a resource pack.
class Resources
{
public:
    explicit Resources(const juce::File& packFile) : pack(packFile) {}

    // Loads the pack's index; run calls this first and stops if it fails, before asking for an
    // image or a text.
    bool isUsable() { return pack.loadIndex(); }
    juce::String describe() const { return pack.getFile().getFullPathName(); }

    // The caller takes over the returned image and has to check it for null: run puts the canvas
    // into a holder and hands brush sheets to a SpriteSheet.
    SxImageRgbaBytes* image(const juce::String& group, const juce::String& name)
    {
        return pack.loadRgba(group, name);
    }

    // An entry that cannot be read comes back as an empty string, which run treats the same as a
    // missing sheet.
    juce::String text(const juce::String& group, const juce::String& name)
    {
        juce::MemoryBlock bytes;
        return pack.readBytes(group, name, bytes) ? bytes.toString() : juce::String();
    }

private:
    SxResourcePack pack;
};

// Clamps before converting, because a float outside the byte's range has no defined conversion.
// Fractions are cut off: 254.9 gives 254, and 300 gives 255.
std::uint8_t toByte(float v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// A small landscape to paint from: sky, sun, distant and near hills, a lake.
RgbaHolder makePhoto()
{
    // Each test below overwrites the colour chosen before it, so the order of the tests is the
    // order of depth: sky, sun, far hills, near hills, lake.
    RgbaHolder photo(new SxImageRgbaBytes(pictureWidth, pictureHeight));
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x)
        {
            const float fx = float(x) / pictureWidth, fy = float(y) / pictureHeight;
            float r = 90 + 150 * fy, g = 140 + 90 * fy, b = 215 + 20 * fy; // sky, paler toward the horizon
            // The distance is measured in fractions of the picture, so the radius of 0.07 is 84
            // pixels across but 56 down, a slightly flattened sun.
            const float sun = std::hypot(fx - 0.72f, fy - 0.22f);
            if (sun < 0.07f)
                r = 255, g = 226, b = 150;
            // The far ridge stays between 0.44 and 0.56 of the height and the near one between
            // 0.58 and 0.74, so the two lines never cross.
            const float far = 0.50f + 0.06f * std::sin(fx * 9.0f + 1.0f);
            const float near = 0.66f + 0.08f * std::sin(fx * 5.0f + 2.5f) * std::cos(fx * 2.0f);
            if (fy > far)
                r = 95 - 30 * (fy - far), g = 120 - 20 * (fy - far), b = 150 - 40 * (fy - far);
            if (fy > near)
                r = 70 + 90 * std::sin(fx * 12.0f) * 0.3f, g = 118 + 30 * fy, b = 45;
            // The lake is centred at 0.35 of the width. Its half width shrinks from 0.22 at fy =
            // 0.8 to 0.10 at the bottom edge.
            if (fy > 0.8f && std::abs(fx - 0.35f) < 0.22f - (fy - 0.8f) * 0.6f)
                r = 60 + 60 * fy, g = 110 + 50 * fy, b = 170;
            photo->setPixel(SxRgbaPixel::fromArgb(255, toByte(r), toByte(g), toByte(b)), x, y);
        }
    return photo;
}

// The weights add up to 1, so black gives 0 and white gives 1; pure green gives the root of 0.691,
// about 0.83.
float brightnessOf(SxRgbaPixel c)
{
    const float r = c.red / 255.0f, g = c.green / 255.0f, b = c.blue / 255.0f;
    return std::sqrt(0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
}

// One layer of dabs. The sheet name serves twice, with ".png" for the image and "_Atlas.xml" for
// its frames.
struct Pass
{
    const char* sheet;
    int share;      // parts of the dab count
    float boxSize;  // the dabs' fitting box, picture pixels
};

int run(const juce::StringArray& args)
{
    // The output file has to come first; an option in its place is answered with the usage text.
    if (args.isEmpty() || args[0].startsWith("--"))
    {
        std::fputs("usage: velumbra_dab_picture out.png [--dabs N] [--seed S] [--max-texture N] [--pack file.bin]\n",
                   stderr);
        return 2;
    }
    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile(args[0]);
    // Takes the argument after the name. If the name is missing or is the last argument, the
    // fallback is used, so a trailing --dabs still means 600.
    auto option = [&](const char* name, const juce::String& fallback) {
        const int i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
    };
    // Text that is not a number reads as 0 and is raised to 1.
    const int dabCount = std::max(1, option("--dabs", "600").getIntValue());
    const juce::int64 seed = option("--seed", "20240611").getLargeIntValue();
    const int maxTexture = option("--max-texture", "0").getIntValue();
    const juce::File beside =
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getSiblingFile("Tessarine.bin");
    // getChildFile keeps an absolute path as it is, so the default beside the program does not
    // depend on the working directory.
    Resources resources(juce::File::getCurrentWorkingDirectory().getChildFile(option("--pack", beside.getFullPathName())));
    if (!resources.isUsable())
    {
        std::fprintf(stderr, "no usable resource pack at %s\n", resources.describe().toRawUTF8());
        return 1;
    }
    std::printf("brush sheets and canvas from the resource pack %s\n", resources.describe().toRawUTF8());

    RgbaHolder canvasImage(resources.image("Canvas", "Canvas_Large_t.png"));
    if (canvasImage == nullptr)
    {
        std::fputs("the canvas height map Canvas/Canvas_Large_t.png cannot be read\n", stderr);
        return 1;
    }
    AlphaHolder canvas(new SxImageAlphaByte(*canvasImage));

    // Declared ahead of the first GPU pass and alive until run returns, so the relief light and
    // all three dab passes happen inside it.
    const ScopedGpuRender render;
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(maxTexture);

    // The bare canvas: primed cloth lit as a relief of its weave.
    SxImageRgbaBytes picture(pictureWidth, pictureHeight);
    // The light works on the picture in place, so the cloth colour must be there first.
    picture.fill(SxRgbaPixel::fromArgb(255, 236, 230, 214));
    if (!applyReliefLight(&picture, canvas.get(), canvasScale, 1.0f, 1.0f, 1.0f))
        return 1;

    const RgbaHolder photo = makePhoto();
    // One generator serves all passes, so a draw added or removed anywhere changes every dab after
    // it, even with the same seed.
    juce::Random random(seed);
    // The shares add up to 8, so 600 dabs split into 225, 225 and 150. The boxes get smaller from
    // pass to pass, which leaves the finest dabs on top.
    const Pass passes[] = {{"Velumbr_Brush_Ver_2_1", 3, 150.0f},
                           {"Brushes_05", 3, 100.0f},
                           {"Velumbr_Brush_New_Style_2", 2, 70.0f}};
    int shares = 0;
    for (const auto& pass : passes)
        shares += pass.share;

    int drawn = 0;
    for (const auto& pass : passes)
    {
        SxImageRgbaBytes* sheetImage = resources.image("Brushes_02", juce::String(pass.sheet) + ".png");
        const juce::String atlas = resources.text("Brushes_02", juce::String(pass.sheet) + "_Atlas.xml");
        if (sheetImage == nullptr || atlas.isEmpty())
        {
            std::fprintf(stderr, "the brush sheet %s cannot be read\n", pass.sheet);
            return 1;
        }
        // Declared before the dabs and the renderer that use it, so it is destroyed after them.
        SpriteSheet sheet; // owns the image
        sheet.load(sheetImage, atlas, 1.0f);
        // nextInt below needs a range above zero, so a sheet without frames has to stop here.
        if (sheet.getFrameCount() == 0)
            return 1;

        // This vector owns the dabs, while the list holds plain pointers to them for the renderer;
        // both must last until renderSprites is done.
        std::vector<std::unique_ptr<Sprite>> dabs;
        SpriteList list;
        // Whole-number division rounds down, so the passes can add up to fewer dabs than asked
        // for: --dabs 1 gives 0 in each.
        const int count = dabCount * pass.share / shares;
        for (int i = 0; i < count; ++i)
        {
            const float cx = random.nextFloat() * pictureWidth, cy = random.nextFloat() * pictureHeight;
            // The colour comes from the photo under the dab's centre. The limit guards against a
            // product that rounds up to the full width or height.
            const SxRgbaPixel colour = photo->getPixel(std::min(int(cx), pictureWidth - 1),
                                                       std::min(int(cy), pictureHeight - 1));
            const int frame = random.nextInt(sheet.getFrameCount());
            // The factor runs from 0.7 to 1.3, so a box of 150 varies between 105 and 195 pixels.
            const float box = pass.boxSize * (0.7f + 0.6f * random.nextFloat());
            const SxStrokePoint size = sheet.getFittedSize(frame, SxStrokePoint(box, box));
            if (size.x < 1.0f || size.y < 1.0f)
                continue;
            auto dab = std::make_unique<Sprite>();
            dab->setTextureStrength(0.12f);
            dab->setSheetFrame(sheet, frame);
            dab->setSize(size.x, size.y);
            // The position is the dab's corner, so half the size is taken off to centre it on the
            // sampled point.
            dab->setPosition(cx - size.x * 0.5f, cy - size.y * 0.5f);
            dab->setOpacity(1.0f);
            dab->setColor(colour);
            // Strokes follow the land's gentle slopes, the sky's broad sweeps.
            const float flow = cy < pictureHeight * 0.5f ? 0.15f * std::sin(cx * 0.01f) : -0.3f * std::cos(cx * 0.008f);
            // Adds up to a quarter radian either way, and half the time a half turn, so that a
            // frame also appears the other way round.
            dab->setOrientation(flow + (random.nextFloat() - 0.5f) * 0.5f + (random.nextBool() ? 3.14159265f : 0.0f));
            dab->setOptions(brightnessOf(colour), 0.0f, 0.0f);
            // The plain pointer has to be taken before the move, which leaves dab empty.
            list.push_back(dab.get());
            dabs.push_back(std::move(dab));
        }

        // Each pass paints into a fresh layer, which is then laid over the picture with the
        // earlier passes in it.
        SxImageRgbaBytes layer(pictureWidth, pictureHeight);
        // Gets the same canvas and scale as the relief light above, so the weave in the paint
        // lines up with the bare cloth.
        SpriteRendererVBOTextured_Spill renderer(&sheet, canvas.get(), canvasScale, photo.get(), 0.5f, -45.0f, 55.0f, 1.0f,
                                                 SxRgbaPixel::fromWord(0xffffffffu));
        if (!renderer.renderSprites(&layer, &list, pictureWidth, pictureHeight, true, nullptr, true, true, 0.0f,
                                    1.0f, false))
            return 1;
        picture.compositeOver(&layer);
        // Counts the list rather than count, as dabs fitted to less than a pixel were skipped.
        drawn += static_cast<int>(list.size());
    }

    juce::MemoryBlock png;
    // The PNG is finished in memory first, so a failed encoding leaves an existing output file
    // untouched.
    if (!encodePng(picture, png) || !out.replaceWithData(png.getData(), png.getSize()))
    {
        std::fprintf(stderr, "cannot write %s\n", out.getFullPathName().toRawUTF8());
        return 1;
    }
    std::printf("%d dabs painted into %s\n", drawn, out.getFullPathName().toRawUTF8());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    juce::StringArray args;
    // Starts at 1 to leave out the program name, which makes the output file args[0] in run.
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));
    // The GPU steps are added before the startup scope opens, and that scope stays open until run
    // has returned.
    addGpuStartupSteps();
    const SxStartup::Scoped started;
    return run(args);
}
