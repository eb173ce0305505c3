#pragma once

#include <cstdint>

class SxImageAlphaByte;

// A single-channel 16-bit plane: width x height values row by row with no
// padding (value (x, y) at x + y * width). Masks go in as v * 256 + 255, which
// gives repeated small steps (diffusion, blurs) eight more bits of precision;
// the high byte is the mask value again.
struct SxUShortPlane
{
    std::uint16_t* data = nullptr;
    int width = 0;
    int height = 0;

    // The alpha image's size, then setFromAlpha.
    explicit SxUShortPlane(const SxImageAlphaByte& alpha);
    // Same size, one memory copy of the values.
    SxUShortPlane(const SxUShortPlane& other);
    // The plane owns its values and frees them.
    ~SxUShortPlane();

    SxUShortPlane& operator=(const SxUShortPlane&) = delete;

    // value = v * 256 + 255 for each alpha value v (0 gives 255, 255 gives
    // 65535), over the area common to both.
    void setFromAlpha(const SxImageAlphaByte& alpha) noexcept;
    // Copies the area common to both planes, each value to the same position.
    void copyPixelsFrom(const SxUShortPlane& other) noexcept;

    std::uint16_t getValue(int x, int y) const noexcept { return data[x + static_cast<long>(y) * width]; }
};
