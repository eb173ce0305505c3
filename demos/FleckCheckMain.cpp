// Paints test photos with the stack a new photo gets, the way velumbra_paint
// does, at several seeds, and prints how much bare canvas shows through the
// paint as white flecks: the share of the central half of the painting whose
// pixels are near white (every channel above 235) where the photo is not (its
// brightest channel below 200).
//
//   velumbra_fleck_check [--seeds N | --seed-list a,b,...] [--photos a,b,...] [--save DIR]
//
// The photos are the sample landscape (2400 x 1600 and 600 x 400, smaller
// than the working size) and two scenes made here that look unlike it: a
// portrait before a dark saturated ground and a still life of fruit on a
// checked cloth, both with flat areas, deep shadows and fine detail. Every
// photo is a pure function of its size and seed. --save writes the photos and
// paintings as PNG files into DIR to look at. The resource pack
// "Tessarine.bin" must lie beside the program.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "app/AppStartup.h"
#include "app/SxPhotoSaving.h"
#include "app/SxSamplePhoto.h"
#include "app/VelumbraPaintingDocument.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"

namespace
{
struct Releaser
{
    void operator()(SxImageRgbaBytes* image) const
    {
        if (image != nullptr)
            image->release();
    }
};
using RgbaHolder = std::unique_ptr<SxImageRgbaBytes, Releaser>;

//==== Small helpers of the scenes ==============================================
struct Colour
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

Colour mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scaled(Colour c, float k)
{
    return {c.r * k, c.g * k, c.b * k};
}

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

float smoothstep(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

std::uint32_t hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed)
{
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float hashFloat(int x, int y, std::uint32_t seed)
{
    return (float) (hash((std::uint32_t) x, (std::uint32_t) y, seed) >> 8) * (1.0f / 16777216.0f);
}

float valueNoise(float x, float y, std::uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = (int) fx, iy = (int) fy;
    const float tx = smoothstep(0.0f, 1.0f, x - fx), ty = smoothstep(0.0f, 1.0f, y - fy);
    const float a = hashFloat(ix, iy, seed), b = hashFloat(ix + 1, iy, seed);
    const float c = hashFloat(ix, iy + 1, seed), d = hashFloat(ix + 1, iy + 1, seed);
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

float fbm(float x, float y, std::uint32_t seed)
{
    float sum = 0.0f, amplitude = 0.5f;
    for (int octave = 0; octave < 4; ++octave, x *= 2.0f, y *= 2.0f, amplitude *= 0.5f)
        sum += amplitude * valueNoise(x, y, seed + (std::uint32_t) octave * 101u);
    return sum / 0.9375f;
}

// Coverage of a soft-edged ellipse at (x, y); the edge is about one pixel wide
// at the given pixel size.
float ellipse(float x, float y, float cx, float cy, float rx, float ry, float pixel)
{
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    const float d = std::sqrt(dx * dx + dy * dy);
    return 1.0f - smoothstep(1.0f - pixel / std::min(rx, ry), 1.0f, d);
}

// Makes an opaque picture whose pixel at (u, v), both in 0..1 of the short
// side, is scene(u, v, pixel size); film grain is added on top.
SxImageRgbaBytes* makeScene(int width, int height, std::uint32_t seed,
                            const std::function<Colour(float, float, float)>& scene)
{
    auto* image = new SxImageRgbaBytes(width, height);
    const float unit = (float) std::min(width, height);
    const float pixel = 1.0f / unit;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const Colour c = scene(((float) x + 0.5f) * pixel, ((float) y + 0.5f) * pixel, pixel);
            const float grain = (hashFloat(x, y, seed ^ 0x51u) - 0.5f) * 0.035f;
            const auto byte = [grain](float v) { return (std::uint8_t) std::lround(clamp01(v + grain) * 255.0f); };
            image->getData()[x + y * width] = SxRgbaPixel{255, byte(c.r), byte(c.g), byte(c.b)};
        }
    return image;
}

//==== The portrait ============================================================
// A head and shoulders before a dark, saturated ground lit from the left:
// flat deep teal behind, a red striped jumper, dark hair in fine strands,
// skin modelled from light into shadow.
SxImageRgbaBytes* makePortrait(int width, int height, std::uint32_t seed)
{
    const float aspect = (float) width / (float) std::min(width, height);
    const float vh = (float) height / (float) std::min(width, height);
    return makeScene(width, height, seed, [=](float u, float v, float pixel) {
        const float cx = 0.5f * aspect;
        // Ground: deep teal, darker to the right and toward the bottom.
        const float shade = 0.55f + 0.45f * (1.0f - u / aspect) - 0.2f * v / vh;
        Colour c = scaled({0.03f, 0.28f, 0.32f}, shade * (0.9f + 0.2f * fbm(u * 4.0f, v * 4.0f, seed)));

        // Shoulders and jumper: saturated red with narrow dark stripes.
        const float shoulderTop = 0.78f * vh + 0.35f * (u - cx) * (u - cx) / (0.4f * 0.4f) * 0.25f;
        const float body = smoothstep(shoulderTop - pixel, shoulderTop + pixel, v)
                           * (1.0f - smoothstep(0.42f, 0.42f + pixel, std::fabs(u - cx)));
        const float stripe = smoothstep(0.35f, 0.5f, std::fabs(std::fmod(v * 60.0f, 1.0f) - 0.5f) * 2.0f);
        const Colour jumper = mix({0.78f, 0.06f, 0.08f}, {0.18f, 0.02f, 0.05f}, 0.7f * stripe);
        const float jumperLight = 0.7f + 0.3f * (1.0f - (u - cx + 0.42f) / 0.84f);
        c = mix(c, scaled(jumper, jumperLight), body);

        // Neck.
        const float neck = (1.0f - smoothstep(0.075f, 0.075f + pixel, std::fabs(u - cx)))
                           * smoothstep(0.52f * vh, 0.52f * vh + pixel, v)
                           * (1.0f - smoothstep(shoulderTop, shoulderTop + 2.0f * pixel, v));
        const Colour skinLight{0.86f, 0.62f, 0.48f}, skinShadow{0.38f, 0.2f, 0.16f};
        c = mix(c, mix(skinLight, skinShadow, 0.35f + 0.5f * smoothstep(-0.07f, 0.07f, u - cx)), neck);

        // Head: an egg, lit from the upper left, with darker eyes and mouth.
        const float hx = cx, hy = 0.4f * vh, rx = 0.16f, ry = 0.22f;
        const float head = ellipse(u, v, hx, hy, rx, ry, pixel);
        const float lit = clamp01(0.5f - 0.9f * (u - hx) / rx - 0.3f * (v - hy) / ry);
        Colour skin = mix(skinShadow, skinLight, lit);
        skin = mix(skin, {0.75f, 0.35f, 0.3f}, 0.3f * ellipse(u, v, hx - 0.08f, hy + 0.05f, 0.04f, 0.03f, pixel));
        for (const float side : {-1.0f, 1.0f})
        {
            const float eye = ellipse(u, v, hx + side * 0.06f, hy - 0.02f, 0.028f, 0.012f, pixel);
            skin = mix(skin, {0.1f, 0.07f, 0.06f}, eye);
            skin = mix(skin, {0.05f, 0.18f, 0.3f}, ellipse(u, v, hx + side * 0.06f, hy - 0.02f, 0.009f, 0.009f, pixel));
        }
        skin = mix(skin, {0.5f, 0.12f, 0.12f}, ellipse(u, v, hx, hy + 0.12f, 0.045f, 0.012f, pixel));
        c = mix(c, skin, head);

        // Hair: near black-brown, in fine strands, over the top of the head.
        const float hairShape = ellipse(u, v, hx, hy - 0.06f, rx * 1.12f, ry * 0.92f, pixel)
                                * (1.0f - smoothstep(hy - 0.1f, hy - 0.07f, v - 0.06f * std::fabs(u - hx) / rx));
        const float strands = 0.5f + 0.5f * std::sin((u - hx) * 900.0f + 8.0f * fbm(u * 6.0f, v * 30.0f, seed + 9u));
        c = mix(c, mix({0.09f, 0.05f, 0.03f}, {0.3f, 0.17f, 0.08f}, strands * lit), hairShape);
        return c;
    });
}

//==== The still life ==========================================================
// Fruit and a dark bottle on a blue-and-white checked cloth before a flat
// olive wall, with deep shadows under every object.
SxImageRgbaBytes* makeStillLife(int width, int height, std::uint32_t seed)
{
    const float aspect = (float) width / (float) std::min(width, height);
    return makeScene(width, height, seed, [=](float u, float v, float pixel) {
        const float tableEdge = 0.58f;
        Colour c;
        if (v < tableEdge)
            c = scaled({0.3f, 0.32f, 0.12f}, 0.75f + 0.25f * (u / aspect) + 0.05f * fbm(u * 3.0f, v * 3.0f, seed));
        else
        {
            // Checked cloth in perspective: fine blue threads on cream.
            const float depth = (v - tableEdge) / (1.0f - tableEdge);
            const float scale = 8.0f + 30.0f * (1.0f - depth);
            const float cu = (u - 0.5f * aspect) * scale / (0.3f + depth), cv = std::log(0.05f + depth) * 6.0f;
            const float checkU = smoothstep(0.45f, 0.55f, std::fabs(std::fmod(std::fabs(cu), 2.0f) - 1.0f) * 2.0f);
            const float checkV = smoothstep(0.45f, 0.55f, std::fabs(std::fmod(std::fabs(cv), 2.0f) - 1.0f) * 2.0f);
            const float blue = 0.5f * (checkU + checkV);
            c = mix({0.78f, 0.74f, 0.62f}, {0.1f, 0.2f, 0.55f}, blue);
            c = scaled(c, 0.7f + 0.15f * fbm(u * 40.0f, v * 40.0f, seed + 3u));
        }
        const auto shadow = [&](float cx, float rx) {
            const float s = ellipse(u, v, cx + 0.06f, tableEdge + 0.06f, rx * 1.4f, 0.05f, 0.04f);
            c = scaled(c, 1.0f - 0.6f * s * (v > tableEdge - 0.01f ? 1.0f : 0.0f));
        };
        // A dark green bottle with a narrow highlight.
        const float bx = 0.3f * aspect;
        shadow(bx, 0.09f);
        const float neck = 1.0f - smoothstep(0.025f, 0.025f + pixel, std::fabs(u - bx));
        const float bottleBody = (1.0f - smoothstep(0.085f, 0.085f + pixel, std::fabs(u - bx)))
                                 * smoothstep(0.25f, 0.25f + pixel, v) * (1.0f - smoothstep(tableEdge + 0.04f, tableEdge + 0.04f + pixel, v));
        const float bottle = std::max(bottleBody, neck * smoothstep(0.06f, 0.06f + pixel, v) * (v < 0.3f ? 1.0f : 0.0f));
        const float glint = 1.0f - smoothstep(0.004f, 0.01f, std::fabs(u - bx + 0.045f));
        c = mix(c, mix({0.02f, 0.12f, 0.05f}, {0.35f, 0.55f, 0.4f}, 0.8f * glint * bottleBody), bottle);

        // Oranges and a red apple, lit from the upper left.
        struct Fruit
        {
            float x, y, r;
            Colour light, dark;
        };
        const Fruit fruits[] = {{0.55f * aspect, tableEdge + 0.02f, 0.1f, {0.98f, 0.6f, 0.08f}, {0.5f, 0.18f, 0.02f}},
                                {0.72f * aspect, tableEdge + 0.06f, 0.085f, {0.95f, 0.15f, 0.12f}, {0.3f, 0.02f, 0.05f}},
                                {0.63f * aspect, tableEdge + 0.16f, 0.07f, {0.55f, 0.75f, 0.12f}, {0.12f, 0.25f, 0.02f}}};
        for (const Fruit& f : fruits)
        {
            shadow(f.x, f.r);
            const float body = ellipse(u, v, f.x, f.y - f.r * 0.9f, f.r, f.r * 0.92f, pixel);
            const float lit = clamp01(0.55f - 0.7f * (u - f.x) / f.r - 0.5f * (v - f.y + f.r * 0.9f) / f.r);
            Colour skin = mix(f.dark, f.light, lit);
            // Pores and speckles.
            skin = scaled(skin, 0.88f + 0.12f * valueNoise(u * 900.0f, v * 900.0f, seed + 7u));
            c = mix(c, skin, body);
        }
        return c;
    });
}

//==== The check ===============================================================
struct TestPhoto
{
    juce::String name;
    int width;
    int height;
    std::function<SxImageRgbaBytes*(int, int)> make;
};

std::vector<TestPhoto> testPhotos()
{
    const auto landscape = [](int w, int h) { return makeSamplePhoto(w, h, 1, 4); };
    return {{"landscape", 2400, 1600, landscape},
            {"portrait", 1500, 2000, [](int w, int h) { return makePortrait(w, h, 3); }},
            {"stilllife", 2000, 1400, [](int w, int h) { return makeStillLife(w, h, 5); }},
            {"small", 600, 400, landscape}};
}

// Paints the photo file as velumbra_paint does: the stack a new photo gets,
// its settings and strokes drawn from the seed, rendered at full size.
SxImageRgbaBytes* paint(const juce::File& photo, int seed)
{
    SxSystemRandom::setSeed(seed);
    seedSharedRandom(seed);
    VelumbraPaintingDocument document;
    document.registerEffects();
    if (!document.openImage(photo))
        return nullptr;
    return document.renderFullResolution(false);
}

// Percentage of the central half's pixels that are near white in the
// painting where the photo is not.
double fleckPercent(const SxImageRgbaBytes& photo, const SxImageRgbaBytes& painting)
{
    const int w = photo.getWidth(), h = photo.getHeight();
    long flecks = 0, total = 0;
    for (int y = h / 4; y < h / 4 + h / 2; ++y)
        for (int x = w / 4; x < w / 4 + w / 2; ++x)
        {
            const SxRgbaPixel p = photo.getData()[x + y * w];
            const SxRgbaPixel q = painting.getData()[x + y * w];
            ++total;
            if (std::max({p.red, p.green, p.blue}) < 200 && q.red > 235 && q.green > 235 && q.blue > 235)
                ++flecks;
        }
    return total > 0 ? 100.0 * (double) flecks / (double) total : 0.0;
}

// The render's timing lines would break up the table.
struct SilentLogger : juce::Logger
{
    void logMessage(const juce::String&) override {}
};

int usage()
{
    std::fprintf(stderr, "usage: velumbra_fleck_check [--seeds N | --seed-list a,b,...] [--photos name,...] "
                         "[--save DIR]\n"
                         "  photos: landscape, portrait, stilllife, small (all by default)\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    int seeds = 10;
    std::vector<int> seedList;
    juce::StringArray wanted;
    juce::File saveFolder;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg(argv[i]);
        if (arg == "--seeds" && i + 1 < argc)
            seeds = juce::String(argv[++i]).getIntValue();
        else if (arg == "--seed-list" && i + 1 < argc)
        {
            juce::StringArray tokens;
            tokens.addTokens(juce::String(argv[++i]), ",", "");
            for (const auto& token : tokens)
                seedList.push_back(token.getIntValue());
        }
        else if (arg == "--photos" && i + 1 < argc)
            wanted.addTokens(juce::String(argv[++i]), ",", "");
        else if (arg == "--save" && i + 1 < argc)
            saveFolder = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(argv[++i]));
        else
            return usage();
    }
    if (seeds < 1 || seeds > 1000)
        return usage();
    if (seedList.empty())
        for (int seed = 1; seed <= seeds; ++seed)
            seedList.push_back(seed);
    for (const int seed : seedList)
        if (seed < 1 || seed > 1000)
            return usage();

    SilentLogger silent;
    juce::Logger::setCurrentLogger(&silent);
    struct LoggerReset
    {
        ~LoggerReset() { juce::Logger::setCurrentLogger(nullptr); }
    } loggerReset;
    ScopedAppStartup subsystems;
    if (getResourcePackState() != SxResourcePackState::loaded)
    {
        std::fprintf(stderr, "The resource pack %s is missing or damaged.\n",
                     getProcessResourcePack().getFile().getFullPathName().toRawUTF8());
        return 1;
    }
    const juce::TemporaryFile scratch(".png");
    if (saveFolder != juce::File())
        saveFolder.createDirectory();

    std::printf("%-10s %9s", "photo", "size");
    for (const int seed : seedList)
        std::printf(" %6d", seed);
    std::printf(" %6s\n", "max");
    for (const TestPhoto& test : testPhotos())
    {
        if (!wanted.isEmpty() && !wanted.contains(test.name))
            continue;
        RgbaHolder photo(test.make(test.width, test.height));
        const juce::File photoFile = saveFolder != juce::File()
                                         ? saveFolder.getChildFile(test.name + "-photo.png")
                                         : scratch.getFile();
        if (savePhotoFile(*photo, photoFile, {}, nullptr) != SxPhotoSaveResult::saved)
        {
            std::fprintf(stderr, "Cannot write %s\n", photoFile.getFullPathName().toRawUTF8());
            return 1;
        }
        std::printf("%-10s %9s", test.name.toRawUTF8(),
                    (juce::String(test.width) + "x" + juce::String(test.height)).toRawUTF8());
        std::fflush(stdout);
        double worst = 0.0;
        for (const int seed : seedList)
        {
            RgbaHolder painting(paint(photoFile, seed));
            if (painting == nullptr || painting->getWidth() != test.width || painting->getHeight() != test.height)
            {
                std::fprintf(stderr, "\nThe %s photo could not be painted at seed %d.\n", test.name.toRawUTF8(), seed);
                return 1;
            }
            const double percent = fleckPercent(*photo, *painting);
            worst = std::max(worst, percent);
            std::printf(" %6.3f", percent);
            std::fflush(stdout);
            if (saveFolder != juce::File())
                savePhotoFile(*painting,
                              saveFolder.getChildFile(test.name + "-seed" + juce::String(seed) + ".png"), {}, nullptr);
        }
        std::printf(" %6.3f\n", worst);
    }
    return 0;
}
