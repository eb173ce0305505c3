/*
 * Shares one juce::Random across the process. Every public call goes through locked(), which holds
 * the mutex for the whole draw, so threads interleave between calls but never inside one;
 * fillFloats() thus gets an unbroken run of values.
 */
#include "foundation/SxSystemRandom.h"

#include <mutex>

namespace
{
struct Generator
{
    std::mutex lock;
    juce::Random random;
};

Generator& generator()
{
    // Built on first use, and C++ makes that safe when several threads arrive together.
    static Generator instance;
    return instance;
}

// use(generator) under the lock, with its result.
template <typename Use>
auto locked(Use&& use)
{
    auto& g = generator();
    const std::lock_guard<std::mutex> hold(g.lock);
    return use(g.random);
}
} // namespace

void SxSystemRandom::setSeed(juce::int64 seed)
{
    locked([seed](juce::Random& r) { r.setSeed(seed); });
}

void SxSystemRandom::setSeedRandomly()
{
    locked([](juce::Random& r) { r.setSeedRandomly(); });
}

float SxSystemRandom::nextFloat()
{
    return locked([](juce::Random& r) { return r.nextFloat(); });
}

double SxSystemRandom::nextDouble()
{
    return locked([](juce::Random& r) { return r.nextDouble(); });
}

int SxSystemRandom::nextInt()
{
    return locked([](juce::Random& r) { return r.nextInt(); });
}

int SxSystemRandom::nextInt(int maxExclusive)
{
    // A limit of 0 or less gives 0 without drawing, so the sequence does not advance.
    return locked([maxExclusive](juce::Random& r) { return maxExclusive > 0 ? r.nextInt(maxExclusive) : 0; });
}

juce::int64 SxSystemRandom::nextInt64()
{
    return locked([](juce::Random& r) { return r.nextInt64(); });
}

bool SxSystemRandom::nextBool()
{
    return locked([](juce::Random& r) { return r.nextBool(); });
}

void SxSystemRandom::fillFloats(float* destination, size_t count)
{
    locked([destination, count](juce::Random& r) {
        for (size_t i = 0; i < count; ++i)
            destination[i] = r.nextFloat();
    });
}

void SxSystemRandom::withGenerator(const std::function<void(juce::Random&)>& use)
{
    // The mutex is not recursive, so a nested SxSystemRandom call would lock it twice on one
    // thread.
    locked(use);
}
