#pragma once

#include <functional>

#include <juce_core/juce_core.h>

#include "foundation/SxGeometry.h"

// The brushed layers (Soft Paint, Aged Paint) compose the rows of a render's
// dirty rectangle on two threads: one worker thread per layer class, made on
// first use and started again for every render, takes the upper half of the
// rectangle while the calling thread renders the lower half, then waits for
// the worker. Every row is written by exactly one thread from the same inputs,
// so a split render gives the same pixels as a render on one thread.
//
// Only one stack renders at a time, so one worker per class never serves two
// renders at once. The workers are stopped and deleted at shutdown.

// Renders rect (all edges inclusive) with renderRows, split at the middle row
// of rect between the calling thread and the worker named workerName (the
// upper part, middle row included, on the worker). With fewer than two
// processors, or a rectangle of one row, everything runs on the calling
// thread and no worker is made. renderRows must only read shared state and
// write the rows it is given.
void renderSplitRows(const juce::String& workerName, const SxFloatRect& rect,
                     const std::function<void(const SxFloatRect& rows)>& renderRows);

// The worker's and the caller's rectangles of a split of rect.
void splitRowsAtMiddle(const SxFloatRect& rect, SxFloatRect& workerRows, SxFloatRect& callerRows) noexcept;

// The processor count the split asks for, shared with the image library's
// splits (sxSetSplitProcessorCount; tests run the one-processor path
// with 1); 0 asks the system again.
void setSplitRenderProcessorCount(int count) noexcept;

// Whether the worker of that name has been made.
bool hasSplitRenderWorker(const juce::String& workerName);

// Stops and deletes every worker (the layers' shutdown step).
void deleteSplitRenderWorkers();
