#pragma once

#include <cstddef>

// The memory of image pixels. Buffers come from malloc and go back with
// sxFreePixelMemory; large ones ask the kernel for huge pages, so the first
// write of a fresh 48 MB image costs a few dozen page faults instead of ten
// thousand.

// A buffer of bytes (null for 0 bytes). zeroed: every byte 0 (fresh system
// memory is not written again); otherwise the bytes are whatever was there,
// for buffers the caller overwrites at once.
void* sxAllocatePixelMemory(std::size_t bytes, bool zeroed);
void sxFreePixelMemory(void* memory) noexcept;

// Asks for huge pages over the whole 2 MB pages inside the buffer; nothing
// for buffers under a few megabytes.
void sxAdviseHugePages(void* memory, std::size_t bytes) noexcept;

// An owner of pixel memory for std::unique_ptr.
struct SxPixelMemoryFree
{
    void operator()(void* memory) const noexcept { sxFreePixelMemory(memory); }
};
