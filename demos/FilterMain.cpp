// Runs one registered filter on a picture and writes the result as a PNG:
//
//   velumbra_filter NAME IN OUT [key=value ...]
//   velumbra_filter --list
//
// Mask filters take the picture's grey and write a grey PNG. Prints the time
// the filter alone took ("Filtered in N s").
//
// Exit codes: 0 done; 1 the picture could not be read or written, or the
// filter failed; 2 an unknown filter or key, a value out of range, or wrong
// arguments (the message says what is allowed).

#include <chrono>
#include <cstdio>
#include <exception>

#include <juce_core/juce_core.h>

#include "filters/SxFilterRegistry.h"
#include "foundation/SxStartup.h"
#include "gpu/GpuStartup.h"
#include "image/SxImageDecoding.h"
#include "image/SxPngEncoder.h"

namespace
{
const char* planesName(SxFilterPlanes planes)
{
    return planes == SxFilterPlanes::mask ? "mask" : "colour";
}

void printList()
{
    for (const SxFilterEntry& entry : sxFilterRegistry())
    {
        std::printf("%s  (%s -> %s)  %s\n", entry.name.toRawUTF8(), planesName(entry.input), planesName(entry.output),
                    entry.description.toRawUTF8());
        for (const SxFilterKey& key : entry.keys)
            std::printf("    %s\n", key.describe().toRawUTF8());
    }
}

juce::String filterNames()
{
    juce::StringArray names;
    for (const SxFilterEntry& entry : sxFilterRegistry())
        names.add(entry.name);
    return names.joinIntoString(", ");
}

int usage()
{
    std::fprintf(stderr, "usage: velumbra_filter NAME IN OUT [key=value ...]\n"
                         "       velumbra_filter --list\n");
    return 2;
}

int run(const juce::StringArray& args)
{
    if (args.size() == 1 && args[0] == "--list")
    {
        printList();
        return 0;
    }
    if (args.size() < 3)
        return usage();

    const SxFilterEntry* entry = findFilter(args[0]);
    if (entry == nullptr)
    {
        std::fprintf(stderr, "no filter named \"%s\"; the filters: %s\n", args[0].toRawUTF8(),
                     filterNames().toRawUTF8());
        return 2;
    }
    SxFilterValues values;
    juce::String error;
    juce::StringArray settings(args);
    settings.removeRange(0, 3);
    if (!entry->parseValues(settings, values, error))
    {
        std::fprintf(stderr, "%s\n", error.toRawUTF8());
        return 2;
    }

    const juce::File folder = juce::File::getCurrentWorkingDirectory();
    const juce::File inFile = folder.getChildFile(args[1]), outFile = folder.getChildFile(args[2]);
    SxFilterImage picture;
    picture.colour.reset(decodeImageFile(inFile));
    if (picture.isEmpty())
    {
        std::fprintf(stderr, "cannot read a picture from %s\n", inFile.getFullPathName().toRawUTF8());
        return 1;
    }

    SxFilterImage result;
    try
    {
        const auto start = std::chrono::steady_clock::now();
        result = entry->runOn(picture, values);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (result.isEmpty())
        {
            std::fprintf(stderr, "%s could not run\n", entry->name.toRawUTF8());
            return 1;
        }
        std::printf("Filtered in %.3f s\n", took.count());
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s failed: %s\n", entry->name.toRawUTF8(), e.what());
        return 1;
    }

    juce::MemoryBlock png;
    const bool encoded = result.colour != nullptr ? encodePng(*result.colour, png) : encodeGreyPng(*result.mask, png);
    if (!encoded || !outFile.getParentDirectory().isDirectory() || !outFile.replaceWithData(png.getData(), png.getSize()))
    {
        std::fprintf(stderr, "cannot write %s\n", outFile.getFullPathName().toRawUTF8());
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));
    addGpuStartupSteps();
    const SxStartup::Scoped started;
    return run(args);
}
