#pragma once

#include <cstdint>

class SxBevelCallback;
class SxImageAlphaByte;

// Soft dilation and erosion of alpha masks. The hard boundary of a mask (the
// pixels at or above level with a neighbour below it) spreads as a cone that
// falls from 255 at the boundary to 0 at the radius; the result is the
// brighter of the mask and the cone field. An optional profile reshapes every
// result value (bevels, straight rises, torn edges). Source and destination
// may be the same image and should have the same size (only the common area
// is written). A radius of 0 or less copies the source.

// outward grows the mask with a soft rim; inward (outward false) shrinks it,
// giving its inside a soft band of width radius along the edge.
void featherAlphaEdges(const SxImageAlphaByte* source, SxImageAlphaByte* destination, int radius, bool outward,
                       SxBevelCallback* profile = nullptr, int level = 128);

// Only the soft band beside the edge: outside the mask when outward, inside
// it when inward; 0 elsewhere. The source is left unchanged.
void alphaEdgeRing(const SxImageAlphaByte* source, SxImageAlphaByte* destination, int radius, bool outward,
                   SxBevelCallback* profile = nullptr, int level = 128);

// The mask blurred by the radius; every touched value then becomes 255, or,
// with a profile, every value strictly between 0 and 255 goes through it.
void growAlphaMask(const SxImageAlphaByte* source, SxImageAlphaByte* destination, int radius,
                   SxBevelCallback* profile = nullptr);

// One row of the boundary map: 255 where current[x] >= level and one of its
// eight neighbours (within the row's width) is below level, else 0.
void markAlphaBoundaryRow(std::uint8_t* out, const std::uint8_t* above, const std::uint8_t* current,
                          const std::uint8_t* below, int width, int level = 128) noexcept;
