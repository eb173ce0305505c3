// The update feed: a downloaded answer read as the update kit reads it,
// against a running version.
#include "platform/SxUpdateKit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SxUpdateKit::readFeed(juce::MemoryBlock(data, size), SxUpdateKit::packVersion("1.2.3"));
    return 0;
}
