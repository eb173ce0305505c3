// Image payloads: the compressed and the legacy form inside property sets, for
// colour and alpha images, and image chunks in streams. The first byte picks
// the form; the rest is the payload's bytes.
#include <memory>

#include "foundation/SxPropertySet.h"
#include "fuzz/FuzzSupport.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
template <typename Image>
void drop(Image* image)
{
    if (image != nullptr)
        image->release();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int form = data[0] % 5;
    ++data;
    --size;

    SxPropertySet set;
    SxReadStatus status = SxReadStatus::complete;
    switch (form)
    {
        case 0: // the compressed form: the bytes are the zlib stream
            set.setStringValue("p_data", fuzz::base64(data, size));
            drop(SxImageRgbaBytes::createFromPropertySet(set, "p", false, &status));
            drop(SxImageAlphaByte::createFromPropertySet(set, "p", false, &status));
            break;
        case 1: // the compressed form as raw text (damaged base64)
            set.setStringValue("p_data", fuzz::text(data, size));
            drop(SxImageRgbaBytes::createFromPropertySet(set, "p", false, &status));
            break;
        case 2: // the legacy form: two sizes, then the pixel bytes
        {
            if (size < 4)
                return 0;
            set.setIntValue("p_width", data[0] | data[1] << 8);
            set.setIntValue("p_height", data[2] | data[3] << 8);
            set.setStringValue("p_data", fuzz::base64(data + 4, size - 4));
            drop(SxImageRgbaBytes::createFromPropertySet(set, "p", true, &status));
            drop(SxImageAlphaByte::createFromPropertySet(set, "p", true, &status));
            break;
        }
        case 3: // an image chunk, tagged or not
        {
            juce::MemoryInputStream in(data, size, false);
            drop(SxImageRgbaBytes::readImageChunk(in, &status));
            break;
        }
        default: // a tagged chunk whose length field is the real one
        {
            juce::MemoryOutputStream chunk;
            chunk.write("IMAG", 4);
            chunk.writeInt(static_cast<int>(size));
            chunk.write(data, size);
            juce::MemoryInputStream in(chunk.getData(), chunk.getDataSize(), false);
            drop(SxImageRgbaBytes::readImageChunk(in, &status));
            break;
        }
    }
    return 0;
}
