/*
 * Keeps the one host pointer tools look up, without owning it.
 */
#include "tools/SxToolHost.h"

namespace
{
SxToolHost* installedHost = nullptr;
}

SxToolHost* SxToolHost::getInstance() noexcept
{
    return installedHost;
}

void SxToolHost::setInstance(SxToolHost* host) noexcept
{
    installedHost = host;
}
