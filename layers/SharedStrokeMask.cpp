/*
 * Keeps one mask in a file-level pointer: a request for the same size returns it with its pixels
 * untouched, another size releases it first, so callers should fetch the pointer again for each
 * use.
 */
#include "layers/SharedStrokeMask.h"

#include "image/SxImageAlphaByte.h"

namespace
{
SxImageAlphaByte* strokeMask = nullptr;
}

SxImageAlphaByte* getSharedStrokeMask(int width, int height)
{
    if (strokeMask != nullptr && strokeMask->getWidth() == width && strokeMask->getHeight() == height)
        return strokeMask;
    releaseSharedStrokeMask();
    strokeMask = new SxImageAlphaByte(width, height);
    return strokeMask;
}

SxImageAlphaByte* peekSharedStrokeMask() noexcept
{
    return strokeMask;
}

void releaseSharedStrokeMask() noexcept
{
    if (strokeMask != nullptr)
        strokeMask->release();
    strokeMask = nullptr;
}
