// Writes the generated resource entries into a folder, one sub-folder per
// group: velumbra_generate_resources OUTPUT_FOLDER [--seed N]
#include "resources/generator/ResourceGenerator.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [--seed N]\n", argv[0]);
        return 2;
    }
    std::uint64_t seed = velumbra::resgen::ResourceGenerator::defaultSeed;
    for (int i = 2; i + 1 < argc; ++i)
        if (juce::String(argv[i]) == "--seed")
            seed = static_cast<std::uint64_t>(juce::String(argv[i + 1]).getLargeIntValue());

    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1]));
    if (!folder.createDirectory())
    {
        std::fprintf(stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }
    velumbra::resgen::FolderResourceSink sink(folder);
    velumbra::resgen::ResourceGenerator(seed).generate(sink);
    if (sink.hadError())
    {
        std::fprintf(stderr, "writing into %s failed\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }
    return 0;
}
