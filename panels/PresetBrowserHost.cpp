/*
 * Keeps one process-wide pointer to the browser's host, null until setInstance stores one and not
 * owned here.
 */
#include "panels/PresetBrowserHost.h"

namespace
{
PresetBrowserHost* installedPresetBrowserHost = nullptr;
}

PresetBrowserHost* PresetBrowserHost::getInstance() noexcept
{
    return installedPresetBrowserHost;
}

void PresetBrowserHost::setInstance(PresetBrowserHost* host) noexcept
{
    installedPresetBrowserHost = host;
}
