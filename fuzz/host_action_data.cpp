// The host's ".DovoActionData.dat": the stack a replay rebuilds, read from the
// file and loaded over a small photo with the product's layer classes.
#include "app/HostBridge.h"
#include "app/VelumbraPaintingDocument.h"
#include "foundation/SxPropertySet.h"
#include "fuzz/FuzzStack.h"
#include "fuzz/FuzzSupport.h"
#include "layers/LayerStateOptions.h"

namespace
{
juce::File scratch;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scratch = fuzz::scratchFolder("action-data-fuzz");
    fuzz::silenceLog();
    VelumbraPaintingDocument document;
    document.registerEffects();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const juce::File file = scratch.getChildFile(".DovoActionData.dat");
    if (!file.replaceWithData(data, size))
        return 0;
    SxPropertySet set;
    readHostActionData(file, set);
    fuzz::withStackOverPhoto([&](LayerManager& manager) {
        LayerStateOptions options;
        manager.loadFromPropertySet(set, nullptr, &options, false);
        manager.markAllDirty();
    });
    return 0;
}
