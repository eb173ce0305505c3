// Writes the generated named resources into a folder:
//   velumbra_make_named_pictures OUTPUT_FOLDER [EXPECTED_LIST]
// Today the application icon, as icon.png (the table's row "icon_png"). With
// EXPECTED_LIST (one file name a line) the files made must be exactly those.
#include "resources/generator/interface/InterfacePictureMaker.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [EXPECTED_LIST]\n", argv[0]);
        return 2;
    }
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const juce::File folder = cwd.getChildFile(juce::String::fromUTF8(argv[1]));
    if (argc > 2)
    {
        juce::StringArray lines;
        cwd.getChildFile(juce::String::fromUTF8(argv[2])).readLines(lines);
        lines.trim();
        lines.removeEmptyStrings();
        if (lines != juce::StringArray{"icon.png"})
        {
            std::fprintf(stderr, "the named resources drawn are icon.png only, not %s\n",
                         lines.joinIntoString(", ").toRawUTF8());
            return 1;
        }
    }
    if (!folder.createDirectory())
        return 1;
    const auto bytes = velumbra::resgen::encodeInterfacePicture(velumbra::resgen::makeApplicationIcon());
    const juce::File file = folder.getChildFile("icon.png");
    if (!file.replaceWithData(bytes.getData(), bytes.getSize()))
    {
        std::fprintf(stderr, "writing %s failed\n", file.getFullPathName().toRawUTF8());
        return 1;
    }
    return 0;
}
