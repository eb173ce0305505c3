// The adapters between library operations and registry entries.
#include "filters/SxFilterEntries.h"

#include <algorithm>

// Turns library operations into runs the registry can call alike. Each adapter moves a body into a
// closure; the run checks that the plane it needs is there, prepares the output plane, passes
// source, output and values to the body and returns the output. When the input plane is missing,
// the body isn't called and the output comes back without a result.
float filterSizeUnit(const SxImageRgbaBytes& image)
{
    // Dividing by a float keeps fractions: 2048 x 1000 gives 2.0 and 512 x 300 gives 0.5.
    return static_cast<float>(std::max(image.getWidth(), image.getHeight())) / 1024.0f;
}

SxFilterRun colourFilter(SxColourFilterBody body)
{
    return [body = std::move(body)](const SxFilterImage& input, const SxFilterValues& values) {
        SxFilterImage output;
        if (input.colour == nullptr)
            return output;
        output.colour.reset(new SxImageRgbaBytes(*input.colour));
        body(*input.colour, *output.colour, values);
        return output;
    };
}

SxFilterRun maskFilter(SxMaskFilterBody body)
{
    return [body = std::move(body)](const SxFilterImage& input, const SxFilterValues& values) {
        SxFilterImage output;
        if (input.mask == nullptr)
            return output;
        output.mask.reset(new SxImageAlphaByte(input.mask.get()));
        body(*input.mask, *output.mask, values);
        return output;
    };
}

SxFilterRun colourToMaskFilter(SxColourToMaskBody body)
{
    return [body = std::move(body)](const SxFilterImage& input, const SxFilterValues& values) {
        SxFilterImage output;
        if (input.colour == nullptr)
            return output;
        output.mask.reset(new SxImageAlphaByte(input.colour->getWidth(), input.colour->getHeight()));
        body(*input.colour, *output.mask, values);
        return output;
    };
}

SxFilterRun colourInPlaceFilter(SxColourInPlaceBody body)
{
    return [body = std::move(body)](const SxFilterImage& input, const SxFilterValues& values) {
        SxFilterImage output;
        if (input.colour == nullptr)
            return output;
        output.colour.reset(new SxImageRgbaBytes(*input.colour));
        // The body changes the copy only, so a failed pass leaves the input as it was.
        if (!body(*output.colour, values))
            output.colour.reset();
        return output;
    };
}
