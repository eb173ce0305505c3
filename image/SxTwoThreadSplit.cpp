#include "image/SxTwoThreadSplit.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "foundation/SxAppServices.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
std::atomic<int> processorCountOverride{0};

std::size_t rowBytes(const SxImageRgbaBytes& image)
{
    return (std::size_t) image.getLineStride();
}

std::size_t rowBytes(const SxImageAlphaByte& image)
{
    return (std::size_t) image.getWidth();
}

// Rows first .. end - 1 of image as an image of their own.
template <typename Image>
std::unique_ptr<Image> copyRows(const Image& image, int first, int end)
{
    auto part = std::make_unique<Image>(image.getWidth(), end - first);
    std::memcpy(part->getRowPointer(0), image.getRowPointer(first), rowBytes(image) * (std::size_t) (end - first));
    return part;
}

// count rows of part from fromRow onward into image at row toRow.
template <typename Image>
void putRows(Image& image, const Image& part, int fromRow, int toRow, int count)
{
    if (count > 0)
        std::memcpy(image.getRowPointer(toRow), part.getRowPointer(fromRow), rowBytes(image) * (std::size_t) count);
}

template <typename Image>
void splitInTwoRowParts(Image& image, int overlap,
                        const std::function<std::unique_ptr<juce::Thread>(Image& upper)>& makeWorker,
                        const std::function<void(Image& part)>& filterPart)
{
    const int height = image.getHeight();
    if (sxSplitProcessorCount() <= 1 || height < 2 || image.getWidth() < 1)
    {
        filterPart(image);
        return;
    }
    overlap = std::max(0, overlap);
    const int cut = height / 2;
    // Both parts cut to the image: a small image with a wide overlap gives
    // parts that reach its edges, never rows beyond them.
    const int upperEnd = std::min(height, cut + overlap);
    const int lowerStart = std::max(0, cut - overlap);
    auto upper = copyRows(image, 0, upperEnd);
    auto lower = copyRows(image, lowerStart, height);

    std::unique_ptr<juce::Thread> worker = makeWorker(*upper);
    worker->startThread();
    {
        // The worker reads its part until it is done: the wait also runs when
        // the caller's part throws.
        struct WaitForWorker
        {
            juce::Thread& thread;
            ~WaitForWorker() { thread.waitForThreadToExit(-1); }
        } wait{*worker};
        filterPart(*lower);
    }
    worker.reset();

    putRows(image, *upper, 0, 0, cut);
    putRows(image, *lower, cut - lowerStart, cut, height - cut);
}
} // namespace

int sxSplitProcessorCount()
{
    const int count = processorCountOverride.load();
    return count > 0 ? count : getProcessorCount();
}

void sxSetSplitProcessorCount(int count) noexcept
{
    processorCountOverride = count > 0 ? count : 0;
}

void filterInTwoRowParts(SxImageRgbaBytes& image, int overlap,
                         const std::function<std::unique_ptr<juce::Thread>(SxImageRgbaBytes& upper)>& makeWorker,
                         const std::function<void(SxImageRgbaBytes& part)>& filterPart)
{
    splitInTwoRowParts(image, overlap, makeWorker, filterPart);
}

void filterInTwoRowParts(SxImageAlphaByte& image, int overlap,
                         const std::function<std::unique_ptr<juce::Thread>(SxImageAlphaByte& upper)>& makeWorker,
                         const std::function<void(SxImageAlphaByte& part)>& filterPart)
{
    splitInTwoRowParts(image, overlap, makeWorker, filterPart);
}
