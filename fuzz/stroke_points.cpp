// Stroke point lists inside layer settings: the base64 blocks (current and
// tagless) and the nested XML form. The first byte picks how the rest is
// stored.
#include "foundation/SxPointList.h"
#include "foundation/SxPropertySet.h"
#include "fuzz/FuzzSupport.h"
#include "image/SxStrokePointStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool asText = (data[0] & 1) != 0;
    SxPropertySet set;
    set.setStringValue("points", asText ? fuzz::text(data + 1, size - 1) : fuzz::base64(data + 1, size - 1));
    SxStrokePointList points;
    loadStrokePoints(points, set, "points");
    return 0;
}
