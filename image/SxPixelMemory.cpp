#include "image/SxPixelMemory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace
{
constexpr std::size_t hugePage = std::size_t(2) << 20;
constexpr std::size_t hugeFrom = std::size_t(4) << 20;
} // namespace

void sxAdviseHugePages(void* memory, std::size_t bytes) noexcept
{
#ifdef MADV_HUGEPAGE
    if (memory == nullptr || bytes < hugeFrom)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(hugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE); // a hint: failure changes nothing
#else
    (void) memory;
    (void) bytes;
#endif
}

void* sxAllocatePixelMemory(std::size_t bytes, bool zeroed)
{
    if (bytes == 0)
        return nullptr;
    // calloc leaves fresh system memory as the kernel gives it (zero) and
    // only clears reused memory; the advice comes before the first write.
    void* memory = zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
    if (memory == nullptr)
        throw std::bad_alloc();
    sxAdviseHugePages(memory, bytes);
    return memory;
}

void sxFreePixelMemory(void* memory) noexcept
{
    std::free(memory);
}
