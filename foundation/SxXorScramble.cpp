#include "foundation/SxXorScramble.h"

#include <cstring>

void xorBytes(std::uint8_t key, void* bytes, std::size_t size) noexcept
{
    auto* p = static_cast<std::uint8_t*>(bytes);
    if (p == nullptr)
        return;

    // Eight bytes at a time, then the tail; the result is the same byte by byte.
    const std::uint64_t wide = 0x0101010101010101ull * key;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8)
    {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        word ^= wide;
        std::memcpy(p + i, &word, 8);
    }
    for (; i < size; ++i)
        p[i] = static_cast<std::uint8_t>(p[i] ^ key);
}
