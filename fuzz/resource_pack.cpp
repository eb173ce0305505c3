// The resource pack: its index and every entry it lists, images included.
#include <unistd.h>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxResourcePack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The pack is read from a file, as the program reads it.
    static const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                       .getChildFile("velumbra-fuzz-pack-" + juce::String(getpid()) + ".bin");
    if (!file.replaceWithData(data, size))
        return 0;

    SxResourcePack pack(file);
    if (pack.loadIndex())
    {
        int reads = 0;
        for (const auto& group : pack.getGroups())
        {
            for (const auto& entry : group.entryNames)
            {
                if (++reads > 64)
                    break;
                juce::MemoryBlock bytes;
                pack.readBytes(group.groupName, entry, bytes);
                if (SxImageRgbaBytes* image = pack.loadRgba(group.groupName, entry))
                    image->release();
                if (SxImageAlphaByte* alpha = pack.loadAlpha(group.groupName, entry))
                    alpha->release();
            }
        }
    }
    return 0;
}
