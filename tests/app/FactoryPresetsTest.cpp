// The factory looks built into the program: the table holds the committed
// preset files in order.txt's order, each file loads as the classes of its
// look and holds the settings of its recipe, and the previews are 400 x 400
// and tell the looks apart.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "app/AppStartup.h"
#include "app/FactoryPresetRecipes.h"
#include "app/VelumbraPaintingDocument.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourceTables.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/LayerStateOptions.h"

namespace
{
// The path comes from a macro, so the tests need the source tree on disk at run time; the files
// there are read afresh and compared with the bytes built into the program.
juce::File factoryPresetFolder()
{
    return juce::File(VELUMBRA_SOURCE_DIR).getChildFile("resources/presets");
}

// The layers above the photo of each look, bottom to top.
const std::map<juce::String, juce::StringArray>& factoryLookClasses()
{
    // StringArray equality takes order into account, so a look whose layers are right but swapped
    // fails the comparison. Each of these lists serves more than one look.
    static const juce::StringArray cv{"CanvasEffectV2", "VelumbraEffect"};
    static const juce::StringArray cg{"CanvasEffectV2", "GardenVelumbraEffect"};
    static const juce::StringArray cvt{"CanvasEffectV2", "VelumbraEffect", "VelumbrionEffect"};
    static const juce::StringArray cgt{"CanvasEffectV2", "GardenVelumbraEffect", "VelumbrionEffect"};
    static const juce::StringArray cvv{"CanvasEffectV2", "VelumbraEffect", "VelumbraEffect"};
    static const juce::StringArray cga{"CanvasEffectV2", "GardenVelumbraEffect", "AgedPaint"};
    // Looked up by file name, so the order of entries here does not matter, but each key has to
    // match its order.txt line exactly, number and extension included. A new preset needs an entry
    // here.
    static const std::map<juce::String, juce::StringArray> classes{
        {"24 Ultra Prima.pre", cv},       {"12 Meringue.pre", cg},          {"21 Tache Dabs.pre", cvt},
        {"00 Aged Paint Dark.pre", cga},  {"28 Portrait Light.pre", cv},    {"01 Artistic Touch.pre", cv},
        {"30 Portrait Warm.pre", cg},     {"26 Field Flowers.pre", cg},     {"25 Color Strokes.pre", cvt},
        {"16 Natural Light.pre", cg},     {"02 Brushed Light.pre", cvv},    {"23 Ultra Tache.pre", cgt},
        {"04 Dazzle Light.pre", cv},      {"19 Sunset.pre", cg},            {"00 Aged Paint Light.pre", cga},
        {"05 Fairy Lights.pre", cvt},     {"10 Dusty Lilac.pre", cgt},      {"20 Tache of Light.pre", cgt},
        {"11 Fading Light.pre", cg},      {"27 Portrait.pre", cv},          {"09 Thick Paint.pre", cvv},
        {"03 Silver Lining.pre", {"CanvasEffectV2", "VelumbrionEffect", "VelumbraEffect"}},
        {"15 Midnight Magic.pre", cg},    {"13 Lemonade.pre", cg},          {"14 Little Blue.pre", cg},
        {"29 Portrait Medium.pre", cv},   {"22 Tachism.pre", cvt},          {"18 Somber Day.pre", cg},
        {"17 Poignant Purple.pre", cg},   {"08 Mottled Strokes.pre", cv},   {"06 Light Depth.pre", cvt},
        {"07 Mottled Light.pre", cv}};
    return classes;
}

juce::StringArray listedFactoryPresets()
{
    juce::StringArray names;
    names.addLines(factoryPresetFolder().getChildFile("order.txt").loadFileAsString());
    // Blank lines, such as one left by a trailing newline, would otherwise count as presets and
    // shift the later names against the table's rows.
    names.removeEmptyStrings();
    return names;
}

// The parts of a preset file: its stack and its preview.
struct FactoryPresetParts
{
    // Both this and the preview keep their defaults when the header is refused, so callers check
    // problem first.
    SxPropertySet stack;
    // An image that cannot be decoded comes back invalid while problem stays empty, so a test that
    // needs the preview checks isValid() itself.
    juce::Image preview;
    juce::String problem;
};

// Splits a preset into its parts. The layout is a 12 byte header (tag, preview offset, preview
// length), then the stack, then the preview up to the end of the file. With a size of 5012, an
// offset of 1012 and a length of 4000, the stack is the 1000 bytes from 12 and the preview the
// last 4000.
FactoryPresetParts readFactoryPresetBytes(const char* data, int size)
{
    FactoryPresetParts parts;
    juce::MemoryInputStream in(data, (size_t) size, false);
    // readInt is little-endian, so the bytes V, E, R, 3 read as 0x33524556. The size test comes
    // first, so the three header reads stay within the data.
    if (size < 12 || in.readInt() != 0x33524556)
    {
        parts.problem = "no VER3 header";
        return parts;
    }
    const int offset = in.readInt();
    const int length = in.readInt();
    // The sum is made in 64 bits because two large ints from a damaged header could overflow.
    // Requiring equality refuses trailing bytes as well as a cut-off file, and an offset below 12
    // would make the stack's length negative.
    if (offset < 12 || length <= 0 || (juce::int64) offset + length != size)
    {
        parts.problem = "the preview's offset and length do not end the file";
        return parts;
    }
    // The stream is limited to the stack's own bytes, so reading the property set cannot run on
    // into the preview.
    juce::MemoryInputStream stream(data + 12, (size_t) (offset - 12), false);
    parts.stack.readFromStream(stream);
    parts.preview = juce::ImageFileFormat::loadFrom(data + offset, (size_t) length);
    return parts;
}
} // namespace

// Follows each preset through the whole chain: listed name to table row, row to committed file,
// stored stack to recipe text, and stack to the layers a document really creates.
TEST(FactoryPresets, TheTableHoldsTheCommittedFilesInOrderAndEachLoadsAsItsLookWithItsRecipe)
{
    const ScopedAppStartup startup;
    const juce::StringArray names = listedFactoryPresets();
    ASSERT_EQ(names.size(), 32);
    // Both counts are settled before the loop, which uses one index for the list and the table.
    ASSERT_EQ(factoryPresetTable().getNumRows(), 32);

    // One document serves all the presets, so layers left over from the previous look would show
    // up in the next one's class list.
    VelumbraPaintingDocument document;
    document.registerEffects();
    document.setPhoto(new SxImageRgbaBytes(64, 48));
    for (int i = 0; i < names.size(); ++i)
    {
        const juce::String& name = names[i];
        SCOPED_TRACE(name.toStdString());
        const SxResourceTable::Row& row = factoryPresetTable().getRow(i);
        EXPECT_EQ(row.name, name);

        juce::MemoryBlock committed;
        ASSERT_TRUE(factoryPresetFolder().getChildFile(name).loadFileAsData(committed));
        // Compares length and content, so a table built from an older copy of the file fails here.
        EXPECT_TRUE(committed.matches(row.data, (size_t) row.size));

        FactoryPresetParts parts = readFactoryPresetBytes(row.data, row.size);
        ASSERT_TRUE(parts.problem.isEmpty()) << parts.problem;

        FactoryPresetRecipe recipe;
        juce::String problem;
        // "24 Ultra Prima.pre" has its recipe in "recipes/24 Ultra Prima.txt".
        const juce::File recipeFile = factoryPresetFolder().getChildFile("recipes").getChildFile(
            name.upToLastOccurrenceOf(".pre", false, false) + ".txt");
        ASSERT_TRUE(parseFactoryPresetRecipe(recipeFile.loadFileAsString(), recipe, problem)) << problem;
        // Joined into one string so that a failure prints all the reported differences and not
        // just a count.
        EXPECT_EQ(describeRecipeDifferences(parts.stack, recipe).joinIntoString("\n"), "");

        // Applied as the browser applies it: the whole stack is replaced.
        LayerStateOptions options;
        document.getLayerManager().loadFromPropertySet(parts.stack, &document, &options, false);
        juce::StringArray loaded;
        // Starts at 1 because layer 0 is the photo, which the expected lists leave out.
        for (int l = 1; l < document.getLayerManager().getNumLayers(); ++l)
            loaded.add(document.getLayerManager().getLayer(l)->getClassName());
        const auto expected = factoryLookClasses().find(name);
        ASSERT_NE(expected, factoryLookClasses().end());
        EXPECT_EQ(loaded, expected->second);
    }
}

// Decodes every preview once into a flat list of channel values, then compares each pair of looks
// by their mean difference.
TEST(FactoryPresets, PreviewsAre400SquareAndNoTwoLooksAlike)
{
    const ScopedAppStartup startup;
    std::vector<std::vector<int>> previews; // red, green, blue of every pixel
    juce::StringArray names;
    for (int i = 0; i < factoryPresetTable().getNumRows(); ++i)
    {
        const SxResourceTable::Row& row = factoryPresetTable().getRow(i);
        FactoryPresetParts parts = readFactoryPresetBytes(row.data, row.size);
        ASSERT_TRUE(parts.problem.isEmpty()) << row.name << ": " << parts.problem;
        ASSERT_TRUE(parts.preview.isValid()) << row.name;
        ASSERT_EQ(parts.preview.getWidth(), 400) << row.name;
        ASSERT_EQ(parts.preview.getHeight(), 400) << row.name;
        std::vector<int> channels;
        channels.reserve(400 * 400 * 3);
        // Every preview is walked in the same order, so index k means the same pixel and channel
        // in all of them, 480000 values each.
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
            {
                const juce::Colour c = parts.preview.getPixelAt(x, y);
                channels.insert(channels.end(), {c.getRed(), c.getGreen(), c.getBlue()});
            }
        previews.push_back(std::move(channels));
        names.add(row.name);
    }
    // Without this an empty table would pass, as the pair loop would have nothing to compare. 32
    // looks give 496 pairs.
    ASSERT_EQ(previews.size(), 32u);
    for (size_t a = 0; a < previews.size(); ++a)
        for (size_t b = a + 1; b < previews.size(); ++b)
        {
            long long sum = 0;
            for (size_t k = 0; k < previews[a].size(); ++k)
                sum += std::abs(previews[a][k] - previews[b][k]);
            // The mean absolute difference per channel, on the 0 to 255 scale, has to reach 3,
            // which is a sum of at least 1440000 over the 480000 values.
            EXPECT_GE((double) sum / (double) previews[a].size(), 3.0) << names[(int) a] << " and " << names[(int) b];
        }
}

TEST(FactoryPresetRecipes, RefusesTextsThatAreNoRecipe)
{
    const struct
    {
        const char* text;
        // A fragment of the expected message, so the wording around it may change.
        const char* problem;
    } cases[] = {
        {"layer VelumbraEffect\n  mBrushSize 0.3\n", "no seed"},
        {"seed 4\n", "no layer"},
        {"seed 4\nmBrushSize 0.3\nlayer VelumbraEffect\n", "before the first layer"},
        {"seed four\nlayer VelumbraEffect\n", "whole number"},
        {"seed 4\nlayer\n", "needs a value"},
    };
    for (const auto& c : cases)
    {
        // Fresh for each case, so a message left by an earlier text cannot satisfy a later one.
        FactoryPresetRecipe recipe;
        juce::String problem;
        EXPECT_FALSE(parseFactoryPresetRecipe(c.text, recipe, problem)) << c.text;
        EXPECT_TRUE(problem.contains(c.problem)) << c.text << " gave: " << problem;
    }

    // A seed below a layer is that layer's stroke seed, not the recipe's.
    FactoryPresetRecipe recipe;
    juce::String problem;
    ASSERT_TRUE(parseFactoryPresetRecipe("# a look\nseed 7\nlayer VelumbraEffect\n  seed 42.5\n", recipe, problem));
    EXPECT_EQ(recipe.seed, 7);
    ASSERT_EQ(recipe.layers.size(), 1u);
    // Keys and values are parallel lists: the value of keys[0] is values[0], kept as the text that
    // was written.
    EXPECT_EQ(recipe.layers[0].keys, juce::StringArray({"seed"}));
    EXPECT_EQ(recipe.layers[0].values, juce::StringArray({"42.5"}));
}

TEST(FactoryPresetRecipes, ABuiltStackHoldsTheRecipeAndTheSameSeedBuildsTheSameStack)
{
    const ScopedAppStartup startup;
    FactoryPresetRecipe recipe;
    juce::String problem;
    ASSERT_TRUE(parseFactoryPresetRecipe("seed 11\n"
                                         "layer CanvasEffectV2\n  canvasColor.red 40\n  edgeImageName Edge_Soft\n"
                                         "layer VelumbraEffect\n  mBrushSize 0.12\n  layerOpacity 0.8\n",
                                         recipe, problem))
        << problem;

    // Each call uses a new document, so the second build cannot inherit anything from the first.
    // The ASSERT inside leaves only the lambda; the stack then stays unfilled and the test goes on
    // to its comparisons.
    auto build = [&recipe](SxPropertySet& stack) {
        FactoryPresetDocument document;
        document.registerEffects();
        document.setPhoto(new SxImageRgbaBytes(64, 48));
        juce::String why;
        ASSERT_TRUE(buildFactoryPresetStack(document, recipe, why)) << why;
        LayerStateOptions options;
        document.getLayerManager().saveToPropertySet(stack, &options);
    };
    SxPropertySet first, second;
    build(first);
    build(second);
    EXPECT_EQ(describeRecipeDifferences(first, recipe).joinIntoString("\n"), "");
    EXPECT_EQ(first.getValue("EffectDictionary2"), second.getValue("EffectDictionary2"));
    // The same seed draws the same settings the recipe leaves alone.
    const SxPropertySet painting = first.getPropertySetValue("EffectDictionary2");
    EXPECT_EQ(painting.getValue("brushThickness"),
              second.getPropertySetValue("EffectDictionary2").getValue("brushThickness"));

    // A changed setting, a missing layer and another class are each named.
    FactoryPresetRecipe other = recipe;
    // layers[1] is the VelumbraEffect and its value 0 belongs to mBrushSize, so 0.12 becomes 0.5
    // while the built stack still holds 0.12.
    other.layers[1].values.set(0, "0.5");
    EXPECT_TRUE(describeRecipeDifferences(first, other).joinIntoString("\n").contains("\"mBrushSize\""));
    // Starts again from the recipe so the changed brush size does not carry over into this
    // comparison.
    other = recipe;
    other.layers[1].className = "GardenVelumbraEffect";
    other.layers.push_back({"AgedPaint", {}, {}});
    // Both the wrong class and the extra third layer have to appear in one report, so the
    // description may not stop at the first difference.
    const juce::String differences = describeRecipeDifferences(first, other).joinIntoString("\n");
    EXPECT_TRUE(differences.contains("not GardenVelumbraEffect")) << differences;
    EXPECT_TRUE(differences.contains("the recipe 3")) << differences;

    // An unknown class is named; a document with layers of its own is refused.
    FactoryPresetRecipe unknown = recipe;
    unknown.layers[1].className = "NoSuchEffect";
    FactoryPresetDocument empty;
    empty.registerEffects();
    empty.setPhoto(new SxImageRgbaBytes(64, 48));
    EXPECT_FALSE(buildFactoryPresetStack(empty, unknown, problem));
    EXPECT_TRUE(problem.contains("NoSuchEffect")) << problem;
    VelumbraPaintingDocument painted; // a new photo gets the canvas and Alla Prima
    painted.registerEffects();
    painted.setPhoto(new SxImageRgbaBytes(64, 48));
    // Still holds the unknown class message from the build before, which would otherwise mix with
    // this one.
    problem.clear();
    EXPECT_FALSE(buildFactoryPresetStack(painted, recipe, problem));
    // Photo, canvas and painting are still the only layers, so the refused build added none.
    EXPECT_EQ(painted.getLayerManager().getNumLayers(), 3);
    EXPECT_TRUE(problem.contains("no other layer")) << problem;
}
