// Writes a contact sheet (PNG) of everything the resource generator makes:
// velumbra_contact_sheet OUTPUT.png [--seed N]
// and one PNG per artist brush set beside it, OUTPUT-<set name>.png.
#include "resources/generator/ArtistBrushSets.h"
#include "resources/generator/ContactSheet.h"
#include "resources/generator/GenRaster.h"
#include "resources/generator/ResourceGenerator.h"

#include <cstdio>

// Generates all the entries once into memory, then draws the main sheet and the brush set sheets
// from that same collection. The exit code is 2 for a missing argument and 1 for a file that can't
// be written. The run stops at the first failure, leaving the sheets already written in place.
int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT.png [--seed N]\n", argv[0]);
        return 2;
    }
    std::uint64_t seed = velumbra::resgen::ResourceGenerator::defaultSeed;
    // The bound i + 1 < argc ignores a trailing --seed without a value. With several, the last one
    // wins, and text that is not a number reads as 0.
    for (int i = 2; i + 1 < argc; ++i)
        if (juce::String(argv[i]) == "--seed")
            seed = static_cast<std::uint64_t>(juce::String(argv[i + 1]).getLargeIntValue());

    juce::ScopedJuceInitialiser_GUI juce; // fonts for the captions
    velumbra::resgen::MemoryResourceSink entries;
    velumbra::resgen::ResourceGenerator(seed).generate(entries);
    const auto sheet = velumbra::resgen::makeContactSheet(entries, seed);
    const auto png = velumbra::resgen::encodePng(sheet);
    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1]));
    if (!out.replaceWithData(png.getData(), png.getSize()))
    {
        std::fprintf(stderr, "cannot write %s\n", out.getFullPathName().toRawUTF8());
        return 1;
    }
    std::printf("%s (%d x %d)\n", out.getFullPathName().toRawUTF8(), sheet.getWidth(), sheet.getHeight());

    for (const auto& set : velumbra::resgen::artistBrushSets())
    {
        const auto picture = velumbra::resgen::makeArtistSetContactSheet(entries, set.sheetName, seed);
        // For the output sheet.png and a set named A this gives sheet-A.png in the same folder.
        const auto file = out.getSiblingFile(out.getFileNameWithoutExtension() + "-" + juce::String(set.sheetName) + ".png");
        const auto bytes = velumbra::resgen::encodePng(picture);
        // A picture that could not be made counts as a failed write, so no file is written for it.
        if (!picture.isValid() || !file.replaceWithData(bytes.getData(), bytes.getSize()))
        {
            std::fprintf(stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
        std::printf("%s (%d x %d)\n", file.getFullPathName().toRawUTF8(), picture.getWidth(), picture.getHeight());
    }
    return 0;
}
