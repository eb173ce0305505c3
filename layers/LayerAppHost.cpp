/*
 * Keeps one process-wide pointer to the installed host and lets free functions ask it, with a
 * default, null or no action when none is installed.
 */
#include "layers/LayerAppHost.h"

#include <atomic>

namespace
{
std::atomic<LayerAppHost*> installedHost{nullptr};
}

LayerAppHost* LayerAppHost::getInstance() noexcept
{
    return installedHost.load(std::memory_order_acquire);
}

void LayerAppHost::setInstance(LayerAppHost* host) noexcept
{
    // Release pairs with the acquire load, so a reader also sees the host's earlier writes.
    installedHost.store(host, std::memory_order_release);
}

int getMaxLayerCount()
{
    if (auto* host = LayerAppHost::getInstance())
        return host->getMaxLayerCount();
    return defaultMaxLayerCount;
}

void renderRegionNow(const SxFloatRect& rect, bool fastRender)
{
    if (auto* host = LayerAppHost::getInstance())
        host->renderRegionNow(rect, fastRender);
}

SxTool* getActiveTool()
{
    if (auto* host = LayerAppHost::getInstance())
        return host->getActiveTool();
    return nullptr;
}
