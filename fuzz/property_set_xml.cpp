// The XML form of property sets (presets, projects), images inside included.
// The bytes go through the program's own parser of outside XML, as a file's
// bytes do; sets nested as text inside a value are read the same way.
#include "foundation/SxPropertySet.h"
#include "platform/SxXmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const auto xml = sxParseXml(data, size))
    {
        SxPropertySet set;
        SxReadStatus status = SxReadStatus::complete;
        set.restoreFromXml(*xml, &status);
        set.createXml();
        const juce::StringArray& keys = set.getPairs().getAllKeys();
        for (int i = 0; i < keys.size() && i < 16; ++i)
            set.getPropertySetValue(keys[i]).createXml();
    }
    return 0;
}
