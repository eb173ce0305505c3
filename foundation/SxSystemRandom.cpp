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
    static Generator instance;
    return instance;
}
} // namespace

void SxSystemRandom::setSeed(juce::int64 seed)
{
    auto& g = generator();
    const std::lock_guard<std::mutex> hold(g.lock);
    g.random.setSeed(seed);
}

void SxSystemRandom::setSeedRandomly()
{
    auto& g = generator();
    const std::lock_guard<std::mutex> hold(g.lock);
    g.random.setSeedRandomly();
}

float SxSystemRandom::nextFloat()
{
    auto& g = generator();
    const std::lock_guard<std::mutex> hold(g.lock);
    return g.random.nextFloat();
}

double SxSystemRandom::nextDouble()
{
    auto& g = generator();
    const std::lock_guard<std::mutex> hold(g.lock);
    return g.random.nextDouble();
}

int SxSystemRandom::nextInt()
{
    auto& g = generator();
    const std::lock_guard<std::mutex> hold(g.lock);
    return g.random.nextInt();
}

int SxSystemRandom::nextInt(int maxExclusive)
{
    auto& g = generator();
    const std::lock_guard<std::mutex> hold(g.lock);
    return maxExclusive > 0 ? g.random.nextInt(maxExclusive) : 0;
}

juce::int64 SxSystemRandom::nextInt64()
{
    auto& g = generator();
    const std::lock_guard<std::mutex> hold(g.lock);
    return g.random.nextInt64();
}

bool SxSystemRandom::nextBool()
{
    auto& g = generator();
    const std::lock_guard<std::mutex> hold(g.lock);
    return g.random.nextBool();
}

void SxSystemRandom::fillFloats(float* destination, size_t count)
{
    auto& g = generator();
    const std::lock_guard<std::mutex> hold(g.lock);
    for (size_t i = 0; i < count; ++i)
        destination[i] = g.random.nextFloat();
}

void SxSystemRandom::withGenerator(const std::function<void(juce::Random&)>& use)
{
    auto& g = generator();
    const std::lock_guard<std::mutex> hold(g.lock);
    use(g.random);
}
