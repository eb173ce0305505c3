// Writes the resource pack of the generated entries:
// velumbra_generate_resources OUTPUT.bin [--seed N] [--presets DIR]
// The application reads it as Tessarine.bin beside its executable. With
// --presets the factory presets of DIR (its order.txt) join the pack as the
// group "Layer_Presets".
#include "resources/generator/PackResourceSink.h"
#include "resources/generator/ResourceGenerator.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT.bin [--seed N] [--presets DIR]\n", argv[0]);
        return 2;
    }
    std::uint64_t seed = velumbra::resgen::ResourceGenerator::defaultSeed;
    juce::File presets;
    for (int i = 2; i + 1 < argc; ++i)
        if (juce::String(argv[i]) == "--seed")
            seed = static_cast<std::uint64_t>(juce::String(argv[i + 1]).getLargeIntValue());
        else if (juce::String(argv[i]) == "--presets")
            presets = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[i + 1]));

    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1]));
    if (!out.getParentDirectory().createDirectory())
    {
        std::fprintf(stderr, "cannot create %s\n", out.getParentDirectory().getFullPathName().toRawUTF8());
        return 1;
    }
    velumbra::resgen::PackResourceSink pack;
    velumbra::resgen::ResourceGenerator(seed).generate(pack);
    juce::String problem;
    if (presets != juce::File() && !velumbra::resgen::addLayerPresetCopies(pack, presets, problem))
    {
        std::fprintf(stderr, "%s\n", problem.toRawUTF8());
        return 1;
    }
    if (!pack.writeToFile(out))
    {
        std::fprintf(stderr, "writing %s failed\n", out.getFullPathName().toRawUTF8());
        return 1;
    }
    std::printf("%s (%d entries)\n", out.getFullPathName().toRawUTF8(), pack.getNumEntries());
    return 0;
}
