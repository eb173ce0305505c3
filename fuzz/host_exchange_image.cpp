// The host's ".DovoImg.dat": the header a start reads, then the whole file
// and the image, mask and colour conversion made of it, and the host's pixel
// layout written back from that image, as a reload does.
#include <cstdio>

#include "app/HostBridge.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    HostExchangeImage header;
    juce::String problem;
    readHostExchangeHeader(file, header, problem);
    std::rewind(file);
    HostExchangeImage exchange;
    const bool read = readHostExchange(file, exchange, problem);
    std::fclose(file);
    if (!read)
        return 0;

    const HostParameterRecord& record = exchange.record;
    auto* mask = new SxImageAlphaByte(record.width(), record.height());
    SxImageRgbaBytes* image = hostPixelsToImage(record, exchange.pixels.data(), mask);
    if (record.maskPresent != 0 && !exchange.mask.empty())
        copyHostMask(record, exchange.mask.data(), *mask);
    convertImageProfile(*image, exchange.iccProfile, true);
    convertImageProfile(*image, exchange.iccProfile, false);
    imageToHostPixels(record, *image, mask);
    image->release();
    mask->release();
    return 0;
}
