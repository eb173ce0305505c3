/*
 * Holds the process-wide application names behind one mutex and derives the data folder from them,
 * next to small helpers for the processor count and for fitting rectangles. Every read or write of
 * the names goes through withNames, which locks, runs a small function on the record and hands
 * back its result.
 */
#include "foundation/SxAppServices.h"

#include "platform/SxPlatformFolders.h"

#include <atomic>
#include <mutex>

namespace
{
const char* const defaultAppName = "Velumbra Pro";
const char* const defaultLegacyAppName = "Tessarine";

struct Names
{
    std::mutex lock;
    juce::String appName{defaultAppName};
    juce::String legacyAppName{defaultLegacyAppName};
};

Names& names()
{
    // Built on the first call, which the language makes thread-safe, so the names can also be used
    // during static initialisation.
    static Names instance;
    return instance;
}

// use(names) under their lock, with its result.
template <typename Use>
auto withNames(Use&& use)
{
    auto& n = names();
    // The mutex is not recursive: a function passed in here must not call the name getters or
    // setters, or it would deadlock.
    const std::lock_guard<std::mutex> guard(n.lock);
    // Plain auto returns by value, so the result is copied while the lock is still held.
    return use(n);
}

} // namespace

juce::String SxAppServices::getAppName()
{
    return withNames([](Names& n) { return n.appName; });
}

void SxAppServices::setAppName(const juce::String& name)
{
    withNames([&name](Names& n) { n.appName = name; });
}

juce::String SxAppServices::getLegacyAppName()
{
    return withNames([](Names& n) { return n.legacyAppName; });
}

void SxAppServices::setLegacyAppName(const juce::String& name)
{
    withNames([&name](Names& n) { n.legacyAppName = name; });
}

void SxAppServices::resetToDefaults()
{
    withNames([](Names& n) {
        n.appName = defaultAppName;
        n.legacyAppName = defaultLegacyAppName;
    });
}

juce::File SxAppServices::getUserDataFolder()
{
    return SxPlatformFolders::getUserDataFolder(getAppName());
}

int getProcessorCount()
{
    // Written once, with the same value, by whichever thread comes first.
    static std::atomic<int> cached{-1};
    // Relaxed order is enough because no other data depends on this value; threads racing here may
    // each ask the system.
    int count = cached.load(std::memory_order_relaxed);
    if (count < 0)
    {
        count = juce::SystemStats::getNumCpus();
        cached.store(count, std::memory_order_relaxed);
    }
    return count;
}

void fillRectKeepingAspect(SxFloatRect& rect, const SxFloatRect& target) noexcept
{
    // Edges are inclusive, hence + 1: 0 to 99 is 100 wide.
    const int w = static_cast<int>(rect.right - rect.left + 1.0f);
    const int h = static_cast<int>(rect.bottom - rect.top + 1.0f);
    if (w == 0 || h == 0)
        return;
    const int tw = static_cast<int>(target.right - target.left + 1.0f);
    const int th = static_cast<int>(target.bottom - target.top + 1.0f);
    const double aspect = static_cast<double>(w) / h;
    double newW = tw;
    double newH = th;
    // A 400 x 200 rect over a 100 x 100 target has aspect 2; 100 > 50, so the width grows to 200,
    // the height stays 100, and left becomes target.left - 50.
    if (th > tw / aspect)
        newW = aspect * th;
    else
        newH = tw / aspect;
    const double left = target.left - (newW - tw) / 2.0;
    const double top = target.top - (newH - th) / 2.0;
    rect = SxFloatRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + newW - 1.0),
                       static_cast<float>(top + newH - 1.0));
}
