// The XML form of property sets (presets, projects), images inside included.
#include "foundation/SxPropertySet.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const auto xml = juce::parseXML(fuzz::text(data, size)))
    {
        SxPropertySet set;
        SxReadStatus status = SxReadStatus::complete;
        set.restoreFromXml(*xml, &status);
        set.createXml();
    }
    return 0;
}
