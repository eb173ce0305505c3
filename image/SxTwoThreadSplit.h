#pragma once

#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Operations that split one image between a worker thread and the caller
// (oil paint; grain, median and roughening) share this, for colour images and
// masks alike: the upper part of
// the rows, with overlap extra rows below the cut, goes to a worker thread of
// the operation's own; the lower part, with overlap extra rows above the cut,
// is filtered on the calling thread; then the rows above the cut come from
// the upper part and the cut row and those below from the lower part. An
// operation whose output at a pixel depends on neighbours up to r rows away
// passes an overlap of at least r and gives the same bytes as on one thread;
// fills that read no neighbours pass 0.

// The processor count the splits ask for: the system's, unless a test set
// another (sxSetSplitProcessorCount). One seam for every split.
int sxSplitProcessorCount();
// 0 asks the system again.
void sxSetSplitProcessorCount(int count) noexcept;

// Filters image in two row parts as above: the cut is at height / 2; each part
// is a copy of its rows cut to the image. makeWorker returns the named thread
// that filters the upper part it is given (not yet started); the helper
// starts it, filters the lower part with filterPart meanwhile, waits for the
// worker to finish and deletes it, then copies the rows back. With fewer than
// two processors or fewer than two rows, filterPart runs on the whole image on
// the caller and no thread is made.
void filterInTwoRowParts(SxImageRgbaBytes& image, int overlap,
                         const std::function<std::unique_ptr<juce::Thread>(SxImageRgbaBytes& upper)>& makeWorker,
                         const std::function<void(SxImageRgbaBytes& part)>& filterPart);
void filterInTwoRowParts(SxImageAlphaByte& image, int overlap,
                         const std::function<std::unique_ptr<juce::Thread>(SxImageAlphaByte& upper)>& makeWorker,
                         const std::function<void(SxImageAlphaByte& part)>& filterPart);
