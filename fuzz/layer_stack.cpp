// The layer stack: a property set in binary stream form rebuilt into a stack
// over a small photo, with the product's layer classes registered.
#include "foundation/SxPropertySet.h"
#include "fuzz/FuzzStack.h"
#include "layers/CanvasEffect.h"
#include "layers/CanvasEffectV2.h"
#include "layers/LayerRegistry.h"
#include "layers/LayerStateOptions.h"
#include "layers/VelumbraEffect.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    createLayerRegistry();
    registerLayerPrototype(new CanvasEffect());
    registerLayerPrototype(new CanvasEffectV2());
    registerLayerPrototype(new VelumbraEffect());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    juce::MemoryInputStream in(data, size, false);
    SxPropertySet set;
    set.readFromStream(in);

    fuzz::withStackOverPhoto([&](LayerManager& manager) {
        LayerStateOptions options;
        options.nested = (size & 1) != 0;
        manager.loadFromPropertySet(set, nullptr, &options, false);
        SxPropertySet saved;
        manager.saveToPropertySet(saved, &options);
    });
    return 0;
}
