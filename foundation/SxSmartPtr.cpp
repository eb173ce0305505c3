/*
 * Counts owners atomically; acq_rel ordering lets the last release delete after other owners'
 * writes.
 */
#include "foundation/SxSmartPtr.h"

SxSmartPtr::~SxSmartPtr() = default;

void SxSmartPtr::retain() noexcept
{
    refcount.fetch_add(1, std::memory_order_relaxed);
}

void SxSmartPtr::release() noexcept
{
    if (refcount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
