#include "layers/SplitRenderWorker.h"

#include <cmath>
#include <map>
#include <memory>

#include "image/SxTwoThreadSplit.h"

namespace
{
// One reusable thread: run renders the rows it was given last.
class SplitRenderWorker : public juce::Thread
{
public:
    explicit SplitRenderWorker(const juce::String& name) : juce::Thread(name) {}
    ~SplitRenderWorker() override { stopThread(-1); }

    void render(const SxFloatRect& workerRows, const std::function<void(const SxFloatRect&)>& renderRows)
    {
        // The previous render has been waited for; the thread has ended.
        waitForThreadToExit(-1);
        rows = workerRows;
        body = &renderRows;
        startThread();
    }

    void waitUntilDone()
    {
        waitForThreadToExit(-1);
        body = nullptr;
    }

    void run() override
    {
        if (body != nullptr)
            (*body)(rows);
    }

private:
    SxFloatRect rows;
    const std::function<void(const SxFloatRect&)>* body = nullptr;
};

// Never destroyed: the start-up's shutdown step clears it, and a shutdown run
// by a static object's destructor at exit comes after statics made later
// than that object (such as this map) are gone.
std::map<juce::String, std::unique_ptr<SplitRenderWorker>>& workers()
{
    static auto* all = new std::map<juce::String, std::unique_ptr<SplitRenderWorker>>();
    return *all;
}

int splitProcessorCount()
{
    return sxSplitProcessorCount();
}
} // namespace

void splitRowsAtMiddle(const SxFloatRect& rect, SxFloatRect& workerRows, SxFloatRect& callerRows) noexcept
{
    const int top = (int) std::floor(rect.top);
    const int bottom = (int) std::floor(rect.bottom);
    // The middle row, rounded down; the worker's part includes it.
    const int middle = top + (bottom - top) / 2;
    workerRows = {rect.left, rect.top, rect.right, (float) middle};
    callerRows = {rect.left, (float) (middle + 1), rect.right, rect.bottom};
}

void renderSplitRows(const juce::String& workerName, const SxFloatRect& rect,
                     const std::function<void(const SxFloatRect&)>& renderRows)
{
    if (rect.isEmptyValue() || rect.right < rect.left || rect.bottom < rect.top)
        return;
    if (splitProcessorCount() <= 1 || (int) std::floor(rect.bottom) <= (int) std::floor(rect.top))
    {
        renderRows(rect);
        return;
    }
    auto& worker = workers()[workerName];
    if (worker == nullptr)
        worker = std::make_unique<SplitRenderWorker>(workerName);

    SxFloatRect workerRows, callerRows;
    splitRowsAtMiddle(rect, workerRows, callerRows);
    // The worker reads renderRows until it is done: the wait also runs when
    // the caller's part throws.
    struct WaitForWorker
    {
        SplitRenderWorker& worker;
        ~WaitForWorker() { worker.waitUntilDone(); }
    };
    worker->render(workerRows, renderRows);
    const WaitForWorker wait{*worker};
    renderRows(callerRows);
}

void setSplitRenderProcessorCount(int count) noexcept
{
    sxSetSplitProcessorCount(count);
}

bool hasSplitRenderWorker(const juce::String& workerName)
{
    const auto found = workers().find(workerName);
    return found != workers().end() && found->second != nullptr;
}

void deleteSplitRenderWorkers()
{
    workers().clear();
}
