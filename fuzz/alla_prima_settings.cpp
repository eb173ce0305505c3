// Alla Prima's settings: a property set in binary stream form loaded into the
// effect, as an undo snapshot and a project file would.
#include "foundation/SxPropertySet.h"
#include "layers/LayerStateOptions.h"
#include "layers/VelumbraEffect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    juce::MemoryInputStream in(data, size, false);
    SxPropertySet set;
    set.readFromStream(in);
    VelumbraEffect effect;
    LayerStateOptions options;
    effect.loadState(set, &options);
    SxPropertySet saved;
    effect.saveState(saved, &options);
    return 0;
}
