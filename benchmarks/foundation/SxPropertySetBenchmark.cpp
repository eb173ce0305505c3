// Loading and reading a property set of many keys: the binary form read back
// from memory, then every key looked up once. Keys are found through a hash,
// so both grow linearly with the number of keys.
#include <benchmark/benchmark.h>

#include "foundation/SxPropertySet.h"

namespace
{
juce::MemoryBlock setOfKeys(int count)
{
    SxPropertySet set;
    for (int i = 0; i < count; ++i)
        set.setStringValue("pointList" + juce::String(i), juce::String(i * 7));
    return set.writeToMemory();
}
} // namespace

static void loadKeys(benchmark::State& state)
{
    const int count = (int) state.range(0);
    const juce::MemoryBlock bytes = setOfKeys(count);
    for (auto _ : state)
    {
        SxPropertySet set;
        juce::MemoryInputStream in(bytes, false);
        if (set.readFromStream(in) != SxReadStatus::complete || set.getPairs().size() != count)
            state.SkipWithError("the set did not read back whole");
        benchmark::DoNotOptimize(set);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(loadKeys)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void loadAndReadEveryKey(benchmark::State& state)
{
    const int count = (int) state.range(0);
    const juce::MemoryBlock bytes = setOfKeys(count);
    for (auto _ : state)
    {
        SxPropertySet set;
        juce::MemoryInputStream in(bytes, false);
        set.readFromStream(in);
        juce::int64 sum = 0;
        for (int i = 0; i < count; ++i)
            sum += set.getIntValue("pointList" + juce::String(i), 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(loadAndReadEveryKey)->Arg(100000)->Unit(benchmark::kMillisecond);

// The XML form of the same set, as nested sets and property lists are read.
static void restoreKeysFromXml(benchmark::State& state)
{
    const int count = (int) state.range(0);
    SxPropertySet source;
    juce::MemoryInputStream in(setOfKeys(count), false);
    source.readFromStream(in);
    const juce::String text = source.createXml()->toString();
    for (auto _ : state)
    {
        SxPropertySet set;
        set.setStringValue("nested", text);
        const SxPropertySet back = set.getPropertySetValue("nested");
        if (back.getPairs().size() != count)
            state.SkipWithError("the set did not read back whole");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(restoreKeysFromXml)->Arg(100000)->Unit(benchmark::kMillisecond);
