// The Abstract and Artist Brushes styles: Abstract's dabs against Alla
// Prima's, its Spill and its relief; the artist brushes' choice by colour,
// settings, dab grids and painting (with a brush set of the test's own); the
// Swirlan edge map, which works without the GPU render lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <thread>

#include "PaintingLayerFixtures.h"
#include "StubLayers.h"
#include "StylePaintingFixtures.h"
#include "foundation/SxBase64.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteSheet.h"
#include "image/SxColourSpaces.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "image/SxTensorField.h"
#include "layers/AbstractVelumbraEffect.h"
#include "layers/ArtistBrushesEffect.h"
#include "layers/CanvasEffectV2.h"
#include "layers/EffectSprites.h"
#include "layers/StrokeTensorField.h"
#include "layers/VelumbraEffect.h"
#include "tests/gpu/SpriteTestSupport.h"
#include "tests/support/ImageComparison.h"

namespace
{
// The colour of frame i of the test's brush sets: all different.
SxRgbaPixel artistFixtureColour(int i)
{
    // The red factor 37 is odd, so red alone differs for all indices below 256. Frame 3 gets red
    // 111, green 313 - 256 = 57 and blue 259 - 256 = 3.
    return SxRgbaPixel{255, (std::uint8_t) (i * 37 % 256), (std::uint8_t) ((i * 91 + 40) % 256),
                       (std::uint8_t) ((i * 53 + 100) % 256)};
}

// A sheet whose frames have only average colours (enough for the choice).
void fillSheetAverages(SpriteSheet& sheet, const std::vector<SxRgbaPixel>& colours)
{
    sheet.frames.resize(colours.size());
    for (size_t i = 0; i < colours.size(); ++i)
    {
        // The average is stored both as a pixel and in Lab, so the two forms agree whichever one
        // the choice reads.
        sheet.frames[i].averageColour = colours[i];
        pixelToLab(colours[i].toWord(), sheet.frames[i].averageLab);
    }
}

// A brush set of count frames, 16 x 32 each, ten to a row, each a solid
// ellipse of its own colour on transparency.
constexpr int fixtureFrameWidth = 16;
constexpr int fixtureFrameHeight = 32;
// The image is allocated here and handed on to the caller, which passes it to a sheet or holds it.
SxImageRgbaBytes* makeFixtureBrushImage(int count)
{
    // Rounds up to whole rows: 20 frames need 29 / 10 = 2 rows, and 25 would need 34 / 10 = 3.
    const int rows = (count + 9) / 10;
    auto* image = new SxImageRgbaBytes(10 * fixtureFrameWidth, rows * fixtureFrameHeight);
    for (int i = 0; i < count; ++i)
    {
        const int left = i % 10 * fixtureFrameWidth;
        const int top = i / 10 * fixtureFrameHeight;
        for (int y = 0; y < fixtureFrameHeight; ++y)
            for (int x = 0; x < fixtureFrameWidth; ++x)
            {
                // Maps pixel centres to the range -1 to 1, so column 0 becomes -0.9375 and column
                // 15 becomes 0.9375. The ellipse is then a unit circle, and the frame's corners
                // stay outside it.
                const float u = ((float) x + 0.5f) / fixtureFrameWidth * 2.0f - 1.0f;
                const float v = ((float) y + 0.5f) / fixtureFrameHeight * 2.0f - 1.0f;
                if (u * u + v * v < 1.0f)
                    image->setPixel(artistFixtureColour(i), left + x, top + y);
            }
    }
    return image;
}

// The frames follow the same column and row arithmetic as the image, and the two must change
// together. Frame 13 is in column 3 of row 1, at left 48 and top 32.
juce::String makeFixtureBrushAtlas(int count)
{
    std::vector<FrameSpec> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back({(double) (i % 10 * fixtureFrameWidth), (double) (i / 10 * fixtureFrameHeight),
                          (double) fixtureFrameWidth, (double) fixtureFrameHeight});
    return atlasText(frames);
}

// Artist Brushes painting with the test's brush set (100 frames) instead of
// the pack's, with the grids open to the tests.
class FixtureBrushArtist : public ArtistBrushesEffect
{
public:
    // Hands out the test's image and atlas but leaves the three factors to the base class, so the
    // painting uses the real densities and sizes for the type. The base is given no description,
    // since its atlas would not match this image.
    SxImageRgbaBytes* selectBrushSet(int type, float* factor1, float* factor2, float* factor3,
                                     juce::String* description) override
    {
        // The pack's set, if it has one, only for the factors.
        SxHeld<SxImageRgbaBytes> packSet(ArtistBrushesEffect::selectBrushSet(type, factor1, factor2, factor3, nullptr));
        // Counted so that a test can tell how many passes asked for a set.
        ++setsAsked;
        if (description != nullptr)
            *description = makeFixtureBrushAtlas(frameCount);
        return makeFixtureBrushImage(frameCount);
    }

    using ArtistBrushesEffect::addGridDabs;
    using ArtistBrushesEffect::colourScale;
    using ArtistBrushesEffect::colourSource;
    using ArtistBrushesEffect::DabGrid;
    // Gives the grid code a painting of a chosen size without rendering one. The old image is
    // released first, so it can be called several times on one effect.
    void setPainting(int width, int height)
    {
        releaseAndClear(paintImage);
        paintImage = new SxImageRgbaBytes(width, height);
    }

    int frameCount = 100;
    int setsAsked = 0;
};

// Alla Prima's and Abstract's dab grids, open to the tests.
template <class Effect>
class OpenGridEffect : public Effect
{
public:
    using Effect::addMainStrokes;
    using Effect::getColourSourceSaturation;
    using Effect::getStrokeReliefStrength;
    using typename Effect::StrokeGrid;
};

// The GPU objects, started and stopped as the application does.
class ArtistStylesGpuTest : public ::testing::Test
{
protected:
    StyleGpuSession gpu;
};

// A photo, its brush-direction field and a stack of a canvas layer and one
// style above the photo layer, made with seeded random settings.
template <class Style>
struct ArtistStyleStack : PhotoPaintingStack
{
    // The seed is set before the layers are added, because they draw their settings when they are
    // made. Afterwards the generator is seeded randomly again, so the fixed sequence does not leak
    // into other code.
    explicit ArtistStyleStack(int width = 128, int height = 96, juce::int64 seed = 7)
        : PhotoPaintingStack(makeStylePhoto(width, height), width, height)
    {
        SxSystemRandom::setSeed(seed);
        add<CanvasEffectV2>();
        style = add<Style>();
        SxSystemRandom::setSeedRandomly();
    }

    std::unique_ptr<SxImageRgbaBytes> renderCopy()
    {
        // Marks the style dirty so a changed setting is rendered. The painting gets its own fixed
        // seed, so two copies differ only through the settings.
        style->markDirty();
        return renderCopySeeded(3);
    }

    Style* style = nullptr;
};

// Builds a new stack for each painting and drops it on return, leaving only the copy. Equal
// results from two calls therefore don't depend on anything kept in a stack.
template <class Style>
std::unique_ptr<SxImageRgbaBytes> paintOnce(juce::int64 seed = 7)
{
    ArtistStyleStack<Style> stack(128, 96, seed);
    return stack.renderCopy();
}

// Everything a dab shows, for comparing two grids.
struct DabRecord
{
    float x, y, width, height, orientation;
    std::uint32_t colour;
    int frame;
    // Floats are compared exactly on purpose: two grids count as equal only if they drew the same
    // random numbers in the same order.
    bool operator==(const DabRecord& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height && orientation == o.orientation
               && colour == o.colour && frame == o.frame;
    }
};

// Runs only the main strokes of an effect on a small grid and records its dabs, with no GPU
// involved.
template <class Effect>
std::vector<DabRecord> mainDabsOf(Effect& effect, SpriteSheet& sheet, const SxImageRgbaBytes& colours)
{
    // The grid type is taken from Alla Prima for either effect, so both get identical input.
    typename OpenGridEffect<VelumbraEffect>::StrokeGrid grid;
    grid.sheet = &sheet;
    grid.colours = &colours;
    grid.width = colours.getWidth();
    grid.height = colours.getHeight();
    grid.textureStrength = 0.5f;
    OwnedSprites dabs;
    // Reseeding right before the strokes starts every call at the same point of the shared random
    // sequence. Without it the second effect would go on where the first one stopped.
    seedSharedRandom(11);
    effect.addMainStrokes(dabs.list, grid, 12.0f);
    std::vector<DabRecord> records;
    for (const Sprite* s : dabs.list)
        records.push_back({s->positionX, s->positionY, s->width, s->height, s->orientation, s->colour.toWord(),
                           s->frameIndex});
    return records;
}
} // namespace

//==== Abstract ================================================================================

TEST(AbstractStyle, WithoutColourShiftItsDabsAreAllaPrimasAndWithItTheSequenceParts)
{
    const SxHeld<SxImageRgbaBytes> colours(makeStylePhoto(96, 64));
    SpriteSheet sheet;
    sheet.load(makeFixtureBrushImage(20), makeFixtureBrushAtlas(20), 1.0f);

    OpenGridEffect<VelumbraEffect> allaPrima;
    OpenGridEffect<AbstractVelumbraEffect> abstract;
    for (VelumbraEffect* effect : {(VelumbraEffect*) &allaPrima, (VelumbraEffect*) &abstract})
    {
        // Both effects start with random settings, so shift and variation are made equal here. At
        // shift 0 there is no hue jitter to tell them apart.
        effect->strokeColorShift = 0.0f;
        effect->variation = 0.3f;
    }
    const auto expected = mainDabsOf(allaPrima, sheet, *colours);
    // Guards the comparison below, which two empty lists would also pass.
    ASSERT_GT(expected.size(), 20u);
    EXPECT_EQ(mainDabsOf(abstract, sheet, *colours), expected);

    // Abstract's dabs carry no brightness option.
    {
        OpenGridEffect<VelumbraEffect>::StrokeGrid grid;
        grid.sheet = &sheet;
        grid.colours = colours.get();
        grid.width = 96;
        grid.height = 64;
        OwnedSprites dabs;
        abstract.addMainStrokes(dabs.list, grid, 12.0f);
        for (const Sprite* s : dabs.list)
            ASSERT_EQ(s->options[0], 0.0f);
    }

    // A colour shift: Abstract draws no hue jitter, so from the second dab
    // on its positions part from Alla Prima's; its colour source is more
    // saturated by the shift.
    allaPrima.strokeColorShift = abstract.strokeColorShift = 0.4f;
    const auto shifted = mainDabsOf(allaPrima, sheet, *colours);
    const auto abstractShifted = mainDabsOf(abstract, sheet, *colours);
    // The shift changes the dabs but not the number of grid cells, so the lists have equal length
    // and std::equal can walk both.
    ASSERT_EQ(shifted.size(), abstractShifted.size());
    // The first dab's position is drawn before any hue jitter, so it still agrees. From then on
    // one effect has drawn more numbers than the other.
    EXPECT_EQ(shifted[0].x, abstractShifted[0].x);
    EXPECT_FALSE(std::equal(shifted.begin() + 1, shifted.end(), abstractShifted.begin() + 1));
    allaPrima.saturation = abstract.saturation = 0.1f;
    EXPECT_FLOAT_EQ(allaPrima.getColourSourceSaturation(), 0.1f);
    // The shift is added to the saturation: 0.1 + 0.4 = 0.5. Alla Prima ignores it and stays at
    // 0.1.
    EXPECT_FLOAT_EQ(abstract.getColourSourceSaturation(), 0.5f);
}

TEST(AbstractStyle, SpillStartsAtZeroAndIsNeitherSavedNorLoaded)
{
    AbstractVelumbraEffect effect;
    EXPECT_EQ(effect.spillAmount, 0.0f);
    EXPECT_EQ(effect.getTypeName(), "Abstract");
    EXPECT_EQ(effect.getCategoryName(), "Abstract");
    effect.spillAmount = 0.7f;
    effect.spill = 0.3f;
    SxPropertySet set = saved(effect);
    EXPECT_FLOAT_EQ(floatAt(set, "spill"), 0.3f);

    AbstractVelumbraEffect other;
    // Starts at a value of its own, neither 0 nor the first effect's 0.7, so 0.2 after loading
    // shows that nothing wrote to it.
    other.spillAmount = 0.2f;
    load(other, set);
    EXPECT_EQ(other.spillAmount, 0.2f);
    EXPECT_FLOAT_EQ(other.spill, 0.3f);
    // The two spill amounts are 0.7 and 0.2 here, yet the saved sets match completely, so the
    // amount leaves no trace under any key.
    EXPECT_TRUE(saved(other).getAllProperties() == set.getAllProperties());
}

// Tries every mix of three styles, three depths and three scales. The result must be 4 x scale
// each time: 1 at 0.25, 4 at 1 and 12 at 3.
TEST(AbstractStyle, ReliefStrengthFollowsTheScaleOnly)
{
    OpenGridEffect<AbstractVelumbraEffect> effect;
    for (int style : {0, 1, 2})
        for (float depth : {0.0f, 0.5f, 1.0f})
            for (float scale : {0.25f, 1.0f, 3.0f})
            {
                effect.bristleStyle = style;
                effect.bristleDepth = depth;
                LayerRenderParams params;
                params.scale = scale;
                params.memorySaving = style == 1;
                EXPECT_FLOAT_EQ(effect.getStrokeReliefStrength(params), 4.0f * scale);
            }
}

TEST_F(ArtistStylesGpuTest, AbstractPaintsRepeatablyAndUnlikeAllaPrima)
{
    // The seed is the same for all three paintings, so the first two must match to the byte.
    const auto first = paintOnce<AbstractVelumbraEffect>();
    const auto second = paintOnce<AbstractVelumbraEffect>();
    const auto allaPrima = paintOnce<VelumbraEffect>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(allaPrima, nullptr);
    EXPECT_TRUE(sameBytes(*first, *second));
    EXPECT_FALSE(sameBytes(*first, *allaPrima));
}

TEST_F(ArtistStylesGpuTest, AbstractSpillChangesThePaintingConformAndBristleSettingsDoNot)
{
    ArtistStyleStack<AbstractVelumbraEffect> stack;
    AbstractVelumbraEffect& effect = *stack.style;
    // The random style is replaced by 0, because the test then switches to 1 and the claim covers
    // only these two.
    effect.bristleStyle = 0;
    const auto plain = stack.renderCopy();
    ASSERT_NE(plain, nullptr);

    // Conform Strokes writes Alla Prima's spill, which Abstract does not
    // read; neither bristle depth nor the two edged bristle styles change
    // its light.
    effect.spill = effect.spill > 0.5f ? 0.1f : 0.9f;
    // Like the spill above, the depth jumps at least 0.4 to the other half of the range: 0.7
    // becomes 0.1 and 0.3 becomes 0.9. A change too small to see can't pass for no effect.
    effect.bristleDepth = effect.bristleDepth > 0.5f ? 0.1f : 0.9f;
    effect.bristleStyle = 1;
    const auto conformed = stack.renderCopy();
    ASSERT_NE(conformed, nullptr);
    EXPECT_TRUE(sameBytes(*plain, *conformed));

    // The amount starts at 0 and nothing else changes here, so any difference from the first
    // painting comes from it.
    effect.spillAmount = 0.8f;
    const auto spilled = stack.renderCopy();
    ASSERT_NE(spilled, nullptr);
    EXPECT_FALSE(sameBytes(*plain, *spilled));
}

//==== Artist Brushes ===========================================================================

TEST(ArtistBrushChoice, TheNearestAverageColourWinsTheFirstOfEqualFrames)
{
    std::vector<SxRgbaPixel> colours;
    for (int i = 0; i < 60; ++i)
        colours.push_back(artistFixtureColour(i));
    colours[5] = colours[3];   // a tie
    colours[55] = colours[10]; // frame 10's colour again, inside 50..59
    SpriteSheet sheet;
    fillSheetAverages(sheet, colours);
    const ArtistBrushesEffect effect;

    // An expected value of -1 means that the exact frame is left open and only the range 50 to 59
    // is checked.
    struct Case
    {
        const char* name;
        SxRgbaPixel colour;
        int first, last, expected;
    };
    // The range is cut to the sheet, so 50..99 ends at frame 59. Starting at 4 skips frame 3, and
    // its twin, frame 5, wins. A range with nothing left in it returns 0 instead of failing.
    const Case cases[] = {
        {"exact colour", colours[7], 0, 59, 7},
        {"tie: the first frame", colours[3], 0, 59, 3},
        {"tie outside the range", colours[3], 4, 59, 5},
        {"50..99 on 60 frames reads 50..59", colours[10], 50, 99, 55},
        {"a frame below the range is passed over", colours[7], 50, 99, -1},
        {"empty range", colours[7], 10, 9, 0},
        {"range beyond the sheet", colours[7], 70, 99, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int frame = effect.findBrushByColor(sheet, c.colour, c.first, c.last);
        if (c.expected >= 0)
        {
            EXPECT_EQ(frame, c.expected);
            continue;
        }
        EXPECT_GE(frame, 50);
        EXPECT_LE(frame, 59);
    }
}

TEST(ArtistBrushesSettings, DefaultsRandomSettingsAndStorage)
{
    SeededSystemRandom seeded;
    ArtistBrushesEffect effect;
    EXPECT_EQ(effect.largeBrushSize, 0.5f);
    EXPECT_EQ(effect.largeBrushFill, 0.5f);
    EXPECT_EQ(effect.largeBrushBlend, 0.2f);
    EXPECT_EQ(effect.bristleStrength, 0.0f);
    EXPECT_EQ(effect.getTypeName(), "Artist Brushes");
    EXPECT_EQ(effect.getCategoryName(), "Portrait");
    SwirlanArtistBrushesEffect swirlan;
    EXPECT_EQ(swirlan.getTypeName(), "Swirlan Artist Brushes");
    EXPECT_EQ(swirlan.getCategoryName(), "Portrait");
    EXPECT_EQ(swirlan.bristleStrength, 0.0f);

    // Set away from 0 first, so the 0 after randomizing shows that the call writes it and does not
    // merely leave it alone.
    effect.bristleStrength = 0.8f;
    effect.randomizeSettings();
    EXPECT_EQ(effect.bristleStrength, 0.0f);

    effect.largeBrushSize = 0.9f;
    effect.largeBrushFill = 0.1f;
    effect.largeBrushBlend = 0.6f;
    // The three values differ from the defaults and from each other, so a key that is lost or
    // swapped shows up after loading.
    SxPropertySet set = saved(effect);
    EXPECT_FLOAT_EQ(floatAt(set, "largeBrushSize"), 0.9f);
    ArtistBrushesEffect other;
    load(other, set);
    EXPECT_FLOAT_EQ(other.largeBrushSize, 0.9f);
    EXPECT_FLOAT_EQ(other.largeBrushFill, 0.1f);
    EXPECT_FLOAT_EQ(other.largeBrushBlend, 0.6f);
    EXPECT_NEAR(other.brushSize, effect.brushSize, 1e-5f);
    EXPECT_TRUE(saved(other).getAllProperties() == set.getAllProperties());

    // A state without the keys (Alla Prima's) loads them as 0.
    VelumbraEffect allaPrima;
    // The effect still holds 0.9, 0.1 and 0.6 at this point, so zeros prove that missing keys
    // overwrite the old values.
    load(other, saved(allaPrima));
    EXPECT_EQ(other.largeBrushSize, 0.0f);
    EXPECT_EQ(other.largeBrushFill, 0.0f);
    EXPECT_EQ(other.largeBrushBlend, 0.0f);
}

TEST(ArtistBrushesSettings, BrushSetsAndTheirFactors)
{
    ArtistBrushesEffect effect;
    struct Case
    {
        int type;
        float density, dabSize, texture;
    };
    // A factor the set leaves blank keeps the caller's value (7).
    const Case cases[] = {{0, 1.0f, 7.0f, 7.0f}, {1, 1.15f, 0.85f, 7.0f}, {2, 1.5f, 0.7f, 0.65f},
                          {3, 1.5f, 0.7f, 0.65f}, {4, 1.5f, 0.7f, 0.65f}, {5, 0.4f, 0.7f, 0.65f},
                          {-1, 7.0f, 7.0f, 7.0f}, {6, 7.0f, 7.0f, 7.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        // 7 is none of the expected factors, so an untouched value is easy to tell from a written
        // one.
        float f1 = 7.0f, f2 = 7.0f, f3 = 7.0f;
        juce::String description;
        // The holder releases the image at the end of each round. It may be null, as the pack need
        // not contain every set.
        SxHeld<SxImageRgbaBytes> image(effect.selectBrushSet(c.type, &f1, &f2, &f3, &description));
        EXPECT_FLOAT_EQ(f1, c.density);
        EXPECT_FLOAT_EQ(f2, c.dabSize);
        EXPECT_FLOAT_EQ(f3, c.texture);
        if (c.type < 0 || c.type > 5)
        {
            EXPECT_EQ(image, nullptr);
        }
        // A set the pack has comes with its atlas.
        if (image != nullptr)
        {
            EXPECT_TRUE(description.isNotEmpty());
        }
    }
}

TEST(ArtistBrushesGrid, DetailDabsFollowTheMaskAndEveryCellCountsAtLeastOne)
{
    FixtureBrushArtist effect;
    // The grid code reads the painting's size, the colour source and its scale, so all three are
    // set up before any dabs are asked for.
    effect.setPainting(120, 80);
    effect.colourSource.reset(makeStylePhoto(120, 80));
    effect.colourScale = 1.0f;
    SpriteSheet sheet;
    sheet.load(makeFixtureBrushImage(100), makeFixtureBrushAtlas(100), 1.0f);

    SxImageAlphaByte black(120, 80);
    SxImageAlphaByte white(120, 80);
    white.fill(255);
    FixtureBrushArtist::DabGrid grid;
    grid.kind = FixtureBrushArtist::DabGrid::Kind::detail;
    grid.density = 1.0f;
    // One grid description serves the whole test. Only the mask, and later the kind and the frame
    // range, change between calls, so the dab size stays 16.
    grid.dabSize = 16.0f;
    grid.firstFrame = 0;
    grid.lastFrame = 49;

    OwnedSprites dropped;
    grid.mask = &black;
    effect.addGridDabs(dropped.list, sheet, grid, 0.25f);
    // A black mask drops every detail dab.
    EXPECT_TRUE(dropped.list.empty());

    OwnedSprites kept;
    grid.mask = &white;
    effect.addGridDabs(kept.list, sheet, grid, 0.25f);
    // The expected count is worked out from the sheet's fitted extent, as the real grid does. One
    // more cell on each side covers the border, so 8 x 5 cells would give 10 x 7 = 70 dabs.
    const int cols = gridCellCount(120, sheet.getSmallestFittedExtent({16.0f, 16.0f}), 1.2625f);
    const int rows = gridCellCount(80, sheet.getSmallestFittedExtent({16.0f, 16.0f}), 1.2625f);
    EXPECT_EQ((int) kept.list.size(), (cols + 2) * (rows + 2));
    for (const Sprite* s : kept.list)
    {
        ASSERT_GE(s->opacity, 0.5f);
        ASSERT_LE(s->opacity, 1.0f);
        ASSERT_LT(s->frameIndex, 50);
        // The texture strength of detail dabs: (r x 0.65 + 0.35) x t.
        ASSERT_GE(s->textureStrength, 0.35f * 0.25f - 1e-6f);
        // With strength 0.25 the bounds are 0.35 x 0.25 = 0.0875 for r = 0 and 1.0 x 0.25 for r =
        // 1. The small margin allows for float rounding.
        ASSERT_LE(s->textureStrength, 0.25f + 1e-6f);
    }

    // Large dabs read frames 50..99 and keep full opacity; the same seed
    // gives the same grid.
    grid.kind = FixtureBrushArtist::DabGrid::Kind::large;
    grid.firstFrame = 50;
    grid.lastFrame = 99;
    OwnedSprites large;
    effect.addGridDabs(large.list, sheet, grid, 0.25f);
    ASSERT_FALSE(large.list.empty());
    for (const Sprite* s : large.list)
    {
        // No dab may take a frame from the lower half of the set, which belongs to the detail
        // dabs.
        ASSERT_GE(s->frameIndex, 50);
        ASSERT_EQ(s->opacity, 1.0f);
    }

    // A painting one pixel wide or high still has one cell across.
    for (auto [w, h] : {std::pair{1, 80}, std::pair{120, 1}})
    {
        // Painting and colour source are replaced together so that their sizes agree. A side of
        // one pixel is far smaller than the dabs of 16, and plain division would leave no cell
        // there.
        effect.setPainting(w, h);
        effect.colourSource.reset(makeStylePhoto(w, h));
        OwnedSprites thin;
        effect.addGridDabs(thin.list, sheet, grid, 0.25f);
        EXPECT_FALSE(thin.list.empty()) << w << " x " << h;
    }
}

TEST_F(ArtistStylesGpuTest, ArtistBrushesPaintRepeatablyInTheSetsColoursUnlikeAllaPrima)
{
    // Kept outside the block so the copy outlives the first stack, which is gone before the second
    // painting starts.
    std::unique_ptr<SxImageRgbaBytes> first;
    {
        ArtistStyleStack<FixtureBrushArtist> stack;
        first = stack.renderCopy();
        // Three passes, each with the set.
        EXPECT_EQ(stack.style->setsAsked, 3);
        const SxImageRgbaBytes* painting = stack.style->getPaintImage();
        ASSERT_NE(painting, nullptr);
        int painted = 0;
        for (int i = 0; i < 128 * 96; ++i)
            painted += painting->getData()[i].alpha > 0 ? 1 : 0;
        // At least three quarters of the pixels must carry paint: more than 9216 of 12288.
        EXPECT_GT(painted, 128 * 96 * 3 / 4);
    }
    const auto second = paintOnce<FixtureBrushArtist>();
    const auto allaPrima = paintOnce<VelumbraEffect>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(sameBytes(*first, *second));
    EXPECT_FALSE(sameBytes(*first, *allaPrima));
}

TEST_F(ArtistStylesGpuTest, ArtistBrushesPaintWithThePacksSet)
{
    // Uses the real class with its own brush sets, not the fixture. Coverage is what is checked,
    // since the pack's colours are not known to the test.
    ArtistStyleStack<ArtistBrushesEffect> stack;
    const auto painting = stack.renderCopy();
    ASSERT_NE(painting, nullptr);
    const SxImageRgbaBytes* paint = stack.style->getPaintImage();
    ASSERT_NE(paint, nullptr);
    int painted = 0;
    for (int i = 0; i < 128 * 96; ++i)
        painted += paint->getData()[i].alpha > 0 ? 1 : 0;
    EXPECT_GT(painted, 128 * 96 * 3 / 4);
}

//==== Swirlan Artist Brushes =====================================================================

namespace
{
// Swirlan's painting of photo, rendered directly on this thread.
std::unique_ptr<SxImageRgbaBytes> swirlanPainting(SxImageRgbaBytes* photo)
{
    // The effect is local and its painting goes with it, so the result is cloned before returning.
    // Null comes back if no painting was made.
    SwirlanArtistBrushesEffect effect;
    LayerRenderParams params;
    params.inputImage = photo;
    params.baseImage = photo;
    params.scale = 1.0f;
    params.dirtyRect = SxFloatRect::ofImage(photo->getWidth(), photo->getHeight());
    // Processes the effect directly, without a stack or a GPU session, so it can run on whichever
    // thread calls it.
    effect.process(&params);
    const SxImageRgbaBytes* painting = effect.getPaintImage();
    return std::unique_ptr<SxImageRgbaBytes>(painting != nullptr ? painting->clone() : nullptr);
}

// True if each pixel is opaque with no red or green. It stops at the first pixel that breaks the
// rule, so the blue count is complete only when the result is true.
bool onlyBlackAndBlue(const SxImageRgbaBytes& image, int& blue)
{
    // Reset here so that a caller can use one variable for several images.
    blue = 0;
    for (int i = 0; i < image.getWidth() * image.getHeight(); ++i)
    {
        const SxRgbaPixel p = image.getData()[i];
        if (p.alpha != 255 || p.red != 0 || p.green != 0)
            return false;
        blue += p.blue > 0 ? 1 : 0;
    }
    return true;
}
} // namespace

TEST(SwirlanStyle, BlackWithBlueEdgesAndAFlatPhotoAllBlack)
{
    SxHeld<SxImageRgbaBytes> flat(new SxImageRgbaBytes(64, 48));
    // A single colour has no edges anywhere, so not one blue pixel is allowed.
    flat->fill(SxRgbaPixel{255, 120, 160, 90});
    const auto flatPainting = swirlanPainting(flat.get());
    ASSERT_NE(flatPainting, nullptr);
    int blue = 0;
    EXPECT_TRUE(onlyBlackAndBlue(*flatPainting, blue));
    EXPECT_EQ(blue, 0);

    SxHeld<SxImageRgbaBytes> photo(makeStylePhoto(96, 64));
    const auto painting = swirlanPainting(photo.get());
    ASSERT_NE(painting, nullptr);
    EXPECT_TRUE(onlyBlackAndBlue(*painting, blue));
    EXPECT_GT(blue, 0);
    // The upper bound rejects a map that is blue all over, which would pass the colour check
    // without showing any edges.
    EXPECT_LT(blue, 96 * 64);
}

TEST_F(ArtistStylesGpuTest, SwirlanRendersWhileAnotherThreadHoldsTheGpuRenderLock)
{
    // Had the render waited for the lock, the thread would finish only once
    // the test lets go of it.
    auto photo = std::make_shared<SxHeld<SxImageRgbaBytes>>(makeStylePhoto(64, 48));
    // Photo and promise are shared pointers copied into the thread. If the wait below times out,
    // the test returns while the thread is still running, and both must stay alive for it.
    auto painted = std::make_shared<std::promise<bool>>();
    std::future<bool> result = painted->get_future();
    // Held until the test ends. JUCE's lock lets the same thread enter again, so only a render on
    // another thread can show whether it waits.
    const juce::ScopedLock held(getGpuRenderLock());
    // Detached, because joining a thread that is stuck on the lock would hang the test instead of
    // failing it.
    std::thread([photo, painted] { painted->set_value(swirlanPainting(photo->get()) != nullptr); }).detach();
    // ASSERT ends the test on a timeout, before get() is reached, which would block on a result
    // that isn't there.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_TRUE(result.get());
}
