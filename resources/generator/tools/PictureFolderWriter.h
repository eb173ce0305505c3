#pragma once
// Writes generated pictures as "<name>.png" into a folder, for a table of
// pictures built into the executable:
//   PROGRAM OUTPUT_FOLDER [EXPECTED_LIST]
// With EXPECTED_LIST (one file name a line: the rows of the manifest marked
// made), the pictures made must be exactly those files, or nothing is written
// and the program fails: the table embeds the listed files.
#include "resources/generator/interface/InterfacePictureMaker.h"

#include <cstdio>
#include <set>

namespace velumbra::resgen
{

inline int writePictureFolder(const InterfacePictureList& pictures, const char* what, int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [EXPECTED_LIST]\n", argv[0]);
        return 2;
    }
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const juce::File folder = cwd.getChildFile(juce::String::fromUTF8(argv[1]));

    std::set<juce::String> made;
    for (const auto& picture : pictures)
        if (!made.insert(picture.name + ".png").second)
        {
            std::fprintf(stderr, "the picture %s is made twice\n", picture.name.toRawUTF8());
            return 1;
        }
    if (argc > 2)
    {
        juce::StringArray lines;
        cwd.getChildFile(juce::String::fromUTF8(argv[2])).readLines(lines);
        std::set<juce::String> expected;
        for (const auto& line : lines)
            if (line.trim().isNotEmpty())
                expected.insert(line.trim());
        bool agree = true;
        for (const auto& name : expected)
            if (made.count(name) == 0)
            {
                std::fprintf(stderr, "resources/manifest.tsv marks %s made, but no picture of that name is drawn\n",
                             name.toRawUTF8());
                agree = false;
            }
        for (const auto& name : made)
            if (expected.count(name) == 0)
            {
                std::fprintf(stderr, "%s is drawn but not marked made in resources/manifest.tsv\n", name.toRawUTF8());
                agree = false;
            }
        if (!agree)
            return 1;
    }

    if (!folder.createDirectory())
    {
        std::fprintf(stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }
    for (const auto& picture : pictures)
    {
        const auto bytes = encodeInterfacePicture(picture.image);
        const auto file = folder.getChildFile(picture.name + ".png");
        if (!file.replaceWithData(bytes.getData(), bytes.getSize()))
        {
            std::fprintf(stderr, "writing %s failed\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
    }
    std::printf("%d %s in %s\n", (int)pictures.size(), what, folder.getFullPathName().toRawUTF8());
    return 0;
}

} // namespace velumbra::resgen
