/*
 * Keeps one unowned host pointer, null until set; replacing it deletes nothing.
 */
#include "widgets/SxToolkitHost.h"

namespace
{
SxToolkitHost* installedHost = nullptr;
}

SxToolkitHost* SxToolkitHost::getInstance() noexcept
{
    return installedHost;
}

void SxToolkitHost::setInstance(SxToolkitHost* host) noexcept
{
    installedHost = host;
}
