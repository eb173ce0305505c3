// The paint command end to end: a photo file in, a painting file out through
// the real start-up, layers, GPU passes and encoders; its command line and
// the failures it reports.
#include <gtest/gtest.h>

#include <memory>

#include "app/PaintCommand.h"
#include "app/SxPhotoSaving.h"
#include "app/SxSamplePhoto.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "image/SxResourcePack.h"
#include "layers/Layer.h"
#include "layers/LayerRegistry.h"
#include "tests/support/ScratchFolder.h"

namespace
{
using ImagePtr = std::unique_ptr<SxImageRgbaBytes>;

// A small sample photo saved as PNG.
juce::File writePhoto(const ScratchFolder& scratch, int width, int height)
{
    // The name is fixed, so a second call with the same folder would replace the first photo.
    const juce::File file = scratch.file("photo.png");
    const ImagePtr photo(makeSamplePhoto(width, height, 3));
    // EXPECT rather than ASSERT, since a gtest ASSERT can only be used in a function that returns
    // void.
    EXPECT_EQ(savePhotoFile(*photo, file, {}), SxPhotoSaveResult::saved);
    return file;
}

// Runs the command with the default effects. Each call replaces the text in log and details, so
// after several runs they describe the last one only.
PaintCommandResult paint(const juce::File& input, const juce::File& output, juce::int64 seed,
                         juce::String* log = nullptr, juce::String* details = nullptr)
{
    PaintCommandOptions options;
    options.input = input;
    options.output = output;
    options.seed = seed;
    // Two separate streams, so a test can tell which of them a line was written to.
    juce::MemoryOutputStream out, detailLines;
    const PaintCommandResult result = runPaintCommand(options, out, &detailLines);
    if (log != nullptr)
        *log = out.toString();
    if (details != nullptr)
        *details = detailLines.toString();
    return result;
}

juce::MemoryBlock bytesOf(const juce::File& file)
{
    juce::MemoryBlock bytes;
    // The result of the load is not passed on: a file that cannot be read gives an empty block, so
    // callers check the size or the command's result first.
    file.loadFileAsData(bytes);
    return bytes;
}
} // namespace

// Paints twice with seed 5 and once with seed 6: the first two files must match byte for byte and
// the third must differ.
TEST(PaintCommand, TheSameSeedsPaintTheSameBytes)
{
    ScratchFolder scratch;
    const juce::File photoFile = writePhoto(scratch, 120, 80);
    juce::String log, details;
    ASSERT_EQ(paint(photoFile, scratch.file("first.png"), 5, &log), paintCommandSucceeded) << log;
    ASSERT_EQ(paint(photoFile, scratch.file("second.png"), 5, &log), paintCommandSucceeded) << log;
    ASSERT_EQ(paint(photoFile, scratch.file("other.png"), 6, &log, &details), paintCommandSucceeded) << log;
    // The subsystems' timing lines go to the details, not to the command's own lines.
    EXPECT_TRUE(details.contains("FinishedTotal : ")) << details;
    // Both texts come from the third run here, the only one that asked for details.
    EXPECT_FALSE(log.contains("FinishedTotal")) << log;
    EXPECT_TRUE(log.contains("Painted in ")) << log;

    const juce::MemoryBlock first = bytesOf(scratch.file("first.png"));
    // Two missing files would also compare equal, as empty blocks, so the first must have content.
    EXPECT_GT(first.getSize(), 0u);
    EXPECT_TRUE(first == bytesOf(scratch.file("second.png")));
    EXPECT_FALSE(first == bytesOf(scratch.file("other.png")))
        << "the seed reaches the settings and the strokes";

    // The painting has the photo's full size and is not the photo.
    const ImagePtr photo(loadImageFile(photoFile));
    // Read back through the photo loader, so this also shows that the written file can be opened
    // as an image.
    const ImagePtr painting(loadImageFile(scratch.file("first.png")));
    ASSERT_NE(painting, nullptr);
    EXPECT_EQ(painting->getWidth(), 120);
    EXPECT_EQ(painting->getHeight(), 80);
    EXPECT_FALSE(painting->equals(*photo));
}

TEST(PaintCommand, FailuresAreReportedAndWriteNothing)
{
    ScratchFolder scratch;
    const juce::File photoFile = writePhoto(scratch, 32, 24);
    juce::String log;

    // Outputs that cannot be written are refused before anything is painted.
    struct Case
    {
        juce::File input;
        juce::File output;
        // A piece of the message that must appear in the command's log; it also labels a failing
        // row.
        const char* says;
    };
    // Each row breaks one thing: the file ending, the output folder, a folder that is really the
    // photo file, and the input.
    const Case cases[] = {
        {photoFile, scratch.file("painting.gif"), "painting.gif\": the name must end in"},
        {photoFile, scratch.file("no-folder/painting.png"), "no-folder does not exist"},
        {photoFile, scratch.file("photo.png/painting.png"), "photo.png is not a folder"},
        {scratch.file("missing.jpg"), scratch.file("painting.png"), "missing.jpg\": there is no such file"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(paint(c.input, c.output, 1, &log), paintCommandFailed) << c.says;
        EXPECT_TRUE(log.contains(c.says)) << log;
        // The success line begins with "Painted in", so its absence shows that no painting was
        // finished.
        EXPECT_FALSE(log.contains("Painted")) << log;
    }

    // Without the resource pack there are no brushes to paint with.
    setResourcePackFile(scratch.file("Missing.bin"));
    // A missing pack has a result of its own, apart from the general paintCommandFailed of the
    // rows above.
    EXPECT_EQ(paint(photoFile, scratch.file("painting.png"), 1, &log), paintCommandMissingPack);
    EXPECT_TRUE(log.contains("Missing.bin")) << log;
    EXPECT_FALSE(scratch.file("painting.png").exists());
}

TEST(PaintCommand, CommandLine)
{
    const struct
    {
        // The words after the program's name, as the parser receives them.
        juce::StringArray words;
        bool understood;
        // Compared only for rows that are understood; the 0 in the others is a filler. Rows
        // without --seed expect the default, 1. The -7 row shows that a word starting with a dash
        // is still taken as the seed's value, and that options may come before the files.
        juce::int64 seed;
    } cases[] = {
        {{"in.jpg", "out.png"}, true, 1},
        {{"in.jpg", "out.png", "--seed", "42"}, true, 42},
        {{"--seed", "-7", "in.jpg", "out.tif"}, true, -7},
        {{"in.jpg"}, false, 0},
        {{"in.jpg", "out.png", "extra.png"}, false, 0},
        {{"in.jpg", "out.png", "--seed"}, false, 0},
        {{"in.jpg", "out.png", "--seed", "many"}, false, 0},
        {{"in.jpg", "out.png", "--fast"}, false, 0},
        {{"in.jpg", "out.png", "--effect"}, false, 0},
        {{"in.jpg", "--effect", "", "out.png"}, false, 0},
        {{"in.jpg", "--effect", "Tache", "out.png", "--effect", "alla prima"}, true, 1},
    };
    for (const auto& c : cases)
    {
        // Fresh for each row, so a seed or effect from one row cannot pass for the default in the
        // next.
        PaintCommandOptions options;
        juce::String message;
        EXPECT_EQ(parsePaintCommandLine(c.words, options, message), c.understood)
            << c.words.joinIntoString(" ");
        if (c.understood)
        {
            EXPECT_EQ(options.seed, c.seed);
            EXPECT_EQ(options.output.getFileName(), c.words.contains("out.png") ? "out.png" : "out.tif");
            // Repeated --effect options add up in the order given and keep their spelling: "Tache"
            // then "alla prima" joins to "Tache|alla prima". Without the option the list stays
            // empty.
            EXPECT_EQ(options.effects.joinIntoString("|"), c.words.contains("Tache") ? "Tache|alla prima" : "");
        }
        else
            EXPECT_TRUE(message.isNotEmpty());
    }
}

namespace
{
// A layer whose mask starts empty: shows its input once Fill is pressed.
class EmptyMaskCommandLayer : public Layer
{
public:
    juce::String getClassName() const override { return "EmptyMaskCommandLayer"; }
    Layer* createInstance() const override { return new EmptyMaskCommandLayer(); }
    juce::String getTypeName() const override { return "Empty Mask Test"; }
    // Turns false once fillMask has run, so the layer reports an empty mask only until its first
    // fill.
    bool startsWithEmptyMask() const override { return !filled; }
    void fillMask() override
    {
        filled = true;
        ++fills;
    }
    // Belongs to one instance: a layer from createInstance starts unfilled whatever happened to
    // another.
    bool filled = false;
    // Shared by all instances, because the test gets no pointer to the layer the command paints
    // with.
    static inline int fills = 0;
};

// Like paint, but with named effects and the seed fixed at 3. A painting can be compared with one
// from paint only if that one used seed 3 too.
PaintCommandResult paintEffects(const juce::File& input, const juce::File& output, const juce::StringArray& effects,
                                juce::String& log)
{
    PaintCommandOptions options;
    options.input = input;
    options.output = output;
    options.seed = 3;
    options.effects = effects;
    juce::MemoryOutputStream out;
    // No details stream is passed here; the argument is optional.
    const PaintCommandResult result = runPaintCommand(options, out);
    log = out.toString();
    return result;
}
} // namespace

// Named effects, by type or class name in any case, stand above the canvas
// layer in place of Alla Prima; naming Alla Prima paints the default stack.
TEST(PaintCommand, NamedEffectsAreStackedAboveTheCanvas)
{
    ScratchFolder scratch;
    const juce::File photoFile = writePhoto(scratch, 96, 64);
    juce::String log;
    // The reference painting: no effects named, and the same seed 3 that paintEffects uses.
    ASSERT_EQ(paint(photoFile, scratch.file("default.png"), 3, &log), paintCommandSucceeded) << log;
    const juce::MemoryBlock standard = bytesOf(scratch.file("default.png"));

    for (const char* name : {"alla prima", "VELUMBRAEFFECT"})
    {
        // Both passes write the same file, so a pass must have succeeded before its bytes are
        // compared.
        ASSERT_EQ(paintEffects(photoFile, scratch.file("named.png"), {name}, log), paintCommandSucceeded) << log;
        EXPECT_TRUE(bytesOf(scratch.file("named.png")) == standard) << name;
    }
    // The second layer draws the next random settings: another painting on top.
    ASSERT_EQ(paintEffects(photoFile, scratch.file("two.png"), {"tache", "Alla Prima"}, log), paintCommandSucceeded)
        << log;
    EXPECT_FALSE(bytesOf(scratch.file("two.png")) == standard);
}

TEST(PaintCommand, AnUnknownEffectIsRefusedWithTheNamesThereAre)
{
    ScratchFolder scratch;
    const juce::File photoFile = writePhoto(scratch, 32, 24);
    juce::String log;
    // One unknown name is enough to refuse the whole list, although "Alla Prima" before it is
    // valid. The result is paintCommandUsage, not paintCommandFailed.
    EXPECT_EQ(paintEffects(photoFile, scratch.file("painting.png"), {"Alla Prima", "Cubism"}, log), paintCommandUsage);
    EXPECT_TRUE(log.contains("\"Cubism\"")) << log;
    // The first two entries also fix the format of the list: the type name, then the class name in
    // brackets.
    for (const char* known : {"Alla Prima (VelumbraEffect)", "Tache (VelumbrionEffect)", "ArtistBrushesEffect"})
        EXPECT_TRUE(log.contains(known)) << log;
    EXPECT_FALSE(log.contains("CanvasEffectV2")) << "the stack has its canvas layer already";
    EXPECT_FALSE(scratch.file("painting.png").exists());
}

TEST(PaintCommand, ALayerWhoseMaskStartsEmptyIsFilled)
{
    ScratchFolder scratch;
    const juce::File photoFile = writePhoto(scratch, 32, 24);
    // Makes the layer known to the command, which then finds it by its type name, given in lower
    // case below.
    registerLayerPrototype(new EmptyMaskCommandLayer());
    // The counter is static and would keep its value if the test ran again in the same process.
    EmptyMaskCommandLayer::fills = 0;
    juce::String log;
    ASSERT_EQ(paintEffects(photoFile, scratch.file("painting.png"), {"empty mask test"}, log), paintCommandSucceeded)
        << log;
    EXPECT_EQ(EmptyMaskCommandLayer::fills, 1);
    EXPECT_TRUE(log.contains("Pressed Fill on Empty Mask Test")) << log;
    // Alla Prima starts filled: nothing is pressed for it.
    ASSERT_EQ(paintEffects(photoFile, scratch.file("painting.png"), {"Alla Prima"}, log), paintCommandSucceeded)
        << log;
    // The log was replaced by the second run, so the line from the first cannot be found here.
    EXPECT_FALSE(log.contains("Pressed Fill")) << log;
}
