// Brush atlases: the frame list of a sheet's description (an XML property list).
#include "fuzz/FuzzSupport.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageRgbaBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SpriteSheet sheet;
    sheet.load(new SxImageRgbaBytes(64, 48), fuzz::text(data, size), 1.0f);
    for (int i = -1; i <= sheet.getFrameCount(); ++i)
        sheet.getFrame(i);
    return 0;
}
