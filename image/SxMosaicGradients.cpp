// Gaussian-derivative edge maps of the mosaic tile filter.
#include "image/SxMosaicGradients.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMath.h"

namespace
{
float gaussianWeight(int i, float sigma)
{
    return std::exp(-static_cast<float>(i * i) / (2.0f * sigma * sigma));
}

// One 7-tap pass over count values, stride apart, with the edge values
// repeated beyond the first and last: the missing taps' weights land on the
// edge pixel, as the running sums of the kernel give them.
inline int filteredValue(const SxSevenTapKernel& kernel, const int* values, int position, int count) noexcept
{
    int value = 0;
    for (int k = -3; k <= 3; ++k)
        value += values[std::clamp(position + k, 0, count - 1)] * kernel.tap(k);
    return value;
}

// The normaliser removes the kernel's gain. A derivative is signed, so it is shifted to make 128
// stand for no change; the smoothing pass needs no shift.
inline std::uint8_t kernelResult(int value, const SxSevenTapKernel& kernel, bool derivative) noexcept
{
    return sxClampByte(value / kernel.normaliser + (derivative ? 128 : 0));
}
} // namespace

SxSevenTapKernel makeSevenTapGaussianKernel(float sigma)
{
    SxSevenTapKernel kernel;
    kernel.curve[3] = 255;
    // Both sides are set from one weight to stay symmetric, with the fractions cut off. Sigma 1
    // gives 2, 34, 154, 255, 154, 34, 2.
    for (int i = 1; i <= 3; ++i)
        kernel.curve[3 + i] = kernel.curve[3 - i] = static_cast<int>(gaussianWeight(i, sigma) * 255.0f);
    kernel.sum[0] = 0;
    for (int i = -2; i <= 3; ++i)
        kernel.sum[i + 3] = kernel.sum[i + 2] + kernel.curve[i + 2];
    // sum[6] holds the first six taps, so adding the last gives the total of all seven: 635 for
    // sigma 1.
    kernel.normaliser = kernel.sum[6] + kernel.curve[6];
    return kernel;
}

SxSevenTapKernel makeGaussianDerivativeKernel(float sigma)
{
    SxSevenTapKernel kernel;
    kernel.curve[3] = 0;
    for (int i = 1; i <= 3; ++i)
    {
        kernel.curve[3 + i] = static_cast<int>(gaussianWeight(i, sigma) * static_cast<float>(i) / (sigma * sigma) *
                                               255.0f);
        kernel.curve[3 - i] = -kernel.curve[3 + i];
    }
    // The left half runs from -3, the right half from 0; sum[0] ends as the
    // left half's total.
    kernel.sum[0] = 0;
    // This entry plays two roles: it is read as 0 when the right half starts at i = 1, and is
    // overwritten with the left half's total at i = 3. The order inside the loop matters for that
    // reason.
    kernel.sum[3] = 0;
    for (int i = 1; i <= 3; ++i)
    {
        kernel.sum[i] = kernel.sum[i - 1] + kernel.curve[i - 1];
        kernel.sum[3 + i] = kernel.sum[2 + i] + kernel.curve[2 + i];
    }
    // Twice the left half's size, which equals the sum of the absolute taps. For sigma 1 the taps
    // are 8, 69 and 154 on either side, giving 462, so even a full step from 0 to 255 changes the
    // result by at most 127 around 128.
    kernel.normaliser = -2 * kernel.sum[3];
    return kernel;
}

void filterMosaicGradient(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, int direction,
                          float sigma, int x1, int y1, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const SxSevenTapKernel smoothing = makeSevenTapGaussianKernel(sigma);
    const SxSevenTapKernel derivative = makeGaussianDerivativeKernel(sigma);
    // Direction 1 differentiates down the columns and smooths along the rows; any other value does
    // the reverse. The area must lie inside both images, as nothing here checks it.
    const bool columnsDerive = direction == 1;
    const SxSevenTapKernel& columnKernel = columnsDerive ? derivative : smoothing;
    const SxSevenTapKernel& rowKernel = columnsDerive ? smoothing : derivative;

    // Rows are written while later ones are still read: one image needs a copy.
    std::unique_ptr<SxImageRgbaBytes> copy;
    if (&source == &destination)
        copy = std::make_unique<SxImageRgbaBytes>(source);
    const SxImageRgbaBytes* input = copy != nullptr ? copy.get() : &source;
    const int bytes = width * 4;

    sxParallelPixelRows(0, height, width,
                        [&](int firstRow, int endRow)
                        {
                            // The buffers belong to one call of the worker function, so row ranges
                            // running side by side share just the input, which is not written.
                            std::vector<int> column(static_cast<std::size_t>(bytes));
                            std::vector<int> channel(static_cast<std::size_t>(width));
                            for (int r = firstRow; r < endRow; ++r)
                            {
                                // Column pass: rows r - 3 .. r + 3 of the area, edges repeated.
                                std::fill(column.begin(), column.end(), 0);
                                for (int k = -3; k <= 3; ++k)
                                {
                                    const int tap = columnKernel.tap(k);
                                    if (tap == 0)
                                        continue;
                                    // Clamping is relative to the area, so pixels just outside it
                                    // do not influence the result even where the image has them.
                                    const std::uint8_t* in =
                                        input->getRowPointer(y1 + std::clamp(r + k, 0, height - 1)) + x1 * 4;
                                    for (int b = 0; b < bytes; ++b)
                                        column[static_cast<std::size_t>(b)] += in[b] * tap;
                                }
                                std::uint8_t* out = destination.getRowPointer(y1 + r) + x1 * 4;
                                // Row pass over the column pass's clamped bytes.
                                for (int c = 0; c < 4; ++c)
                                {
                                    for (int x = 0; x < width; ++x)
                                        channel[static_cast<std::size_t>(x)] = kernelResult(
                                            column[static_cast<std::size_t>(x * 4 + c)], columnKernel, columnsDerive);
                                    for (int x = 0; x < width; ++x)
                                        out[x * 4 + c] =
                                            kernelResult(filteredValue(rowKernel, channel.data(), x, width), rowKernel,
                                                         !columnsDerive);
                                }
                            }
                        });
}

// Reduces four channels to the byte that lies farthest from 128, keeping its sign. Bytes 128, 120,
// 140 and 130 give 140; on a tie the earlier channel stays. The map must hold width x height
// bytes.
void storeMaxChannelDeviation(const SxImageRgbaBytes& filtered, int x1, int y1, int width, int height,
                              std::uint8_t* map)
{
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* in = filtered.getRowPointer(y1 + y) + x1 * 4;
        std::uint8_t* out = map + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* p = in + x * 4;
            std::uint8_t best = p[0];
            for (int c = 1; c < 4; ++c)
                if (std::abs(p[c] - 128) > std::abs(best - 128))
                    best = p[c];
            out[x] = best;
        }
    }
}

void findMosaicGradients(const SxImageRgbaBytes& image, float sigma, int x1, int y1, int width, int height,
                         SxMosaicGradientMaps& maps)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    maps.width = width;
    maps.height = height;
    maps.horizontal.assign(count, 128);
    maps.vertical.assign(count, 128);
    // The starting value 5 remains on the one-pixel border, and everywhere if either side is below
    // 3. It is under the mosaic's strong-edge limit, yet above the 0 of a flat interior.
    maps.magnitude.assign(count, 5);
    if (count == 0)
        return;

    SxImageRgbaBytes work(image);
    filterMosaicGradient(image, work, 0, sigma, x1, y1, width, height);
    storeMaxChannelDeviation(work, x1, y1, width, height, maps.horizontal.data());
    // The second pass reads the original image again, so the work image can be reused once the
    // horizontal map has been stored.
    filterMosaicGradient(image, work, 1, sigma, x1, y1, width, height);
    storeMaxChannelDeviation(work, x1, y1, width, height, maps.vertical.data());

    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x)
        {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(x);
            const int v = maps.vertical[i] - 128;
            const int h = maps.horizontal[i] - 128;
            // Each part is at most 128 in size, so the root does not exceed 181 and fits a byte.
            // The fraction is dropped.
            maps.magnitude[i] = static_cast<std::uint8_t>(std::sqrt(static_cast<double>(v * v + h * h)));
        }
}
