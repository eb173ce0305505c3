// velumbra_sample_photo OUTPUT [--size WIDTHxHEIGHT] [--seed N]
// Makes the sample photo (a landscape with a house, trees and a figure) and
// saves it in the format the output's name asks for.
#include <iostream>
#include <memory>
#include <thread>

#include <juce_core/juce_core.h>

#include "app/SxPhotoSaving.h"
#include "app/SxSamplePhoto.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Returns 2 so that main can end with "return usage()"; a failed save returns 1 instead, so a
// script can tell a bad command line from a failure.
int usage()
{
    std::cerr << "usage: velumbra_sample_photo OUTPUT [--size WIDTHxHEIGHT] [--seed N]\n"
                 "  OUTPUT ends in .jpg, .jpeg, .png, .tif or .tiff; the default size is 2400x1600.\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    juce::String output;
    int width = 2400, height = 1600;
    juce::int64 seed = 1;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg(argv[i]);
        // An option given as the last argument has no value, so it falls through to the "-" test
        // below and ends in the usage text.
        if (arg == "--size" && i + 1 < argc)
        {
            const juce::String size(argv[++i]);
            // Text without leading digits reads as 0, so "x1600" gives width 0 and is refused, as
            // is a side above 20000.
            width = size.upToFirstOccurrenceOf("x", false, true).getIntValue();
            height = size.fromFirstOccurrenceOf("x", false, true).getIntValue();
            if (!size.containsChar('x') || width <= 0 || height <= 0 || width > 20000 || height > 20000)
                return usage();
        }
        else if (arg == "--seed" && i + 1 < argc)
        {
            const juce::String value(argv[++i]);
            // Digits only, so a sign is refused; the cast further down keeps the low 32 bits, and
            // 4294967297 paints as seed 1.
            if (!value.containsOnly("0123456789"))
                return usage();
            seed = value.getLargeIntValue();
        }
        else if (arg.startsWith("-") || output.isNotEmpty())
            return usage();
        else
            output = arg;
    }
    if (output.isEmpty())
        return usage();

    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(output);
    // hardware_concurrency may return 0 when the count is unknown.
    const int threads = (int)std::max(1u, std::thread::hardware_concurrency());
    std::unique_ptr<SxImageRgbaBytes> photo(makeSamplePhoto(width, height, (std::uint32_t)seed, threads));
    juce::String problem;
    // The null test must come first, since the save dereferences the photo; a null photo leaves
    // the problem text empty, hence the fallback message.
    if (photo == nullptr || savePhotoFile(*photo, file, {}, &problem) != SxPhotoSaveResult::saved)
    {
        std::cerr << (problem.isNotEmpty() ? problem : juce::String("Cannot make the sample photo.")) << "\n";
        return 1;
    }
    std::cout << file.getFullPathName() << "\n";
    return 0;
}
