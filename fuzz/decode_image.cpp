// The decoding entry point: PNG, JPEG, GIF and the raw JRA form by content.
#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::int64_t width = 0, height = 0;
    readImageSize(data, size, width, height);
    SxDecodeProblem problem = SxDecodeProblem::none;
    if (SxImageRgbaBytes* image = decodeImage(data, size, &problem))
        image->release();
    return 0;
}
