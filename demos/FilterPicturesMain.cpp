// Runs the extra image filters on a photo and writes what they make as PNGs,
// so that a person can look at them:
//
//   velumbra_filter_pictures PHOTO OUTDIR
//
// OUTDIR/equalised.png     local histogram equalisation with the painters' settings
// OUTDIR/contrast-mask.png the local contrast mask of the photo's lightness
// OUTDIR/contrast-fine.png the same mask with a small coarse radius

#include <algorithm>
#include <cstdio>
#include <memory>

#include <juce_core/juce_core.h>

#include "filters/SxLocalContrastMask.h"
#include "filters/SxSeriesEqualizer.h"
#include "foundation/SxStartup.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPngEncoder.h"

namespace
{
bool writeFile(const juce::File& file, const juce::MemoryBlock& bytes)
{
    if (file.replaceWithData(bytes.getData(), bytes.getSize()))
    {
        std::printf("%s\n", file.getFullPathName().toRawUTF8());
        return true;
    }
    std::fprintf(stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
    return false;
}

int run(const juce::StringArray& args)
{
    if (args.size() != 2)
    {
        std::fprintf(stderr, "usage: velumbra_filter_pictures PHOTO OUTDIR\n");
        return 2;
    }
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(args[1]);
    SxImageRgbaBytes* decoded = decodeImageFile(juce::File::getCurrentWorkingDirectory().getChildFile(args[0]));
    if (decoded == nullptr || !folder.createDirectory())
    {
        std::fprintf(stderr, "cannot read %s or make %s\n", args[0].toRawUTF8(), args[1].toRawUTF8());
        if (decoded != nullptr)
            decoded->release();
        return 1;
    }
    const SxImageRgbaBytes& photo = *decoded;
    const int width = photo.getWidth(), height = photo.getHeight();
    bool ok = true;

    SxImageRgbaBytes equalised(&photo);
    applyLocalHistogramEqualization(equalised, photo, 0.5f, 1.0f, 3.0f, 0.3f, 0.45f);
    juce::MemoryBlock png;
    ok = encodePng(equalised, png) && writeFile(folder.getChildFile("equalised.png"), png) && ok;

    const float scale = static_cast<float>(std::max(width, height)) / 1024.0f;
    SxImageAlphaByte mask(width, height);
    computeLocalContrastMaskFromRgba(photo, mask, 40.0f * scale, 0.95f, 0.15f);
    png.reset();
    ok = encodeGreyPng(mask, png) && writeFile(folder.getChildFile("contrast-mask.png"), png) && ok;
    computeLocalContrastMaskFromRgba(photo, mask, 8.0f * scale, 1.0f, 0.15f);
    png.reset();
    ok = encodeGreyPng(mask, png) && writeFile(folder.getChildFile("contrast-fine.png"), png) && ok;

    decoded->release();
    return ok ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));
    const SxStartup::Scoped started;
    return run(args);
}
