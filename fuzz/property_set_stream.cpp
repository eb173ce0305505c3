// The binary stream form of property sets (files, pack indexes, clipboard).
#include "foundation/SxPropertySet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    juce::MemoryInputStream in(data, size, false);
    SxPropertySet set;
    set.readFromStream(in);
    // What was read must write and read back.
    SxPropertySet again;
    const juce::MemoryBlock bytes = set.writeToMemory();
    juce::MemoryInputStream written(bytes, false);
    again.readFromStream(written);
    return 0;
}
