#pragma once

#include <cstdint>
#include <functional>

class GPUImageInput;
class SxImageRgbaBytes;
class GPUImageFilter;
class GPUImageOutput;
enum class GpuTilePass;

// The step every pass over an image repeats for each tile: upload width x
// height pixels (rows of width x 4 bytes) through a raw-data input, run them
// into first (a filter or the head of a chain), read last back and hand the
// rows to take (buffer, row stride). The input is cleaned up and deleted
// here; the filters stay the caller's. False when nothing could be uploaded,
// drawn or read (the GL failure is logged where it happened).
using GpuReadBack = std::function<void(const std::uint8_t* rows, int stride)>;
bool runPixelsThrough(const void* pixels, int width, int height, GPUImageInput& first, GPUImageFilter& last,
                      const GpuReadBack& take);

// The start every pass over an image makes: false when there is nothing to
// draw, with result the pass's answer (false for no image, true for an image
// without pixels, which is left alone).
bool passHasWork(const SxImageRgbaBytes* image, bool& result);

// Runs a prepared chain over the image with tiles of the pass's edge and a
// margin of reach pixels (clamped to the GL limit): build makes the chain,
// hands its first and last member to run, and takes it down whatever
// happened. False (logged under name) when the chain could not be drawn, the
// image then unchanged; passHasWork's answer when there is nothing to draw.
using GpuChainRun = std::function<bool(GPUImageOutput* first, GPUImageOutput* last)>;
bool runChain(SxImageRgbaBytes* image, const char* name, GpuTilePass pass, double reach,
              const std::function<bool(const GpuChainRun& run)>& build);
