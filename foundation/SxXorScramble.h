#pragma once

#include <cstddef>
#include <cstdint>

// The one-byte scrambling of resource-pack entries and of the stored preview
// images: every byte XORed with one fixed key. The same call scrambles and
// unscrambles. This is the only definition of the key: the pack writer, the
// pack reader and the preview-image store all use it.
constexpr std::uint8_t sxScrambleKey = 0xA7;

// Every byte of bytes[0 .. size - 1] becomes byte XOR key.
void xorBytes(std::uint8_t key, void* bytes, std::size_t size) noexcept;
