#pragma once

#include <functional>

// The process's one pool of worker threads for per-pixel loops over row
// bands. A loop is cut into bands that depend only on its row count (never on
// the number of threads), each band is run by exactly one thread, and every
// row is written by the band that owns it, so a loop gives the same bytes on
// any number of threads.
//
// The pool starts on first use with one thread per core (the caller's thread
// counts as one). Loops may be nested: a band that runs a loop of its own runs
// it on its own thread.

// Runs body(firstRow, endRow) over [first, end) in bands of about rowsPerBand
// rows (at least 1); returns once every band is done. Fewer than two bands run
// on the caller's thread alone.
void sxParallelRows(int first, int end, const std::function<void(int firstRow, int endRow)>& body,
                    int rowsPerBand = 16);

// As sxParallelRows, but when another thread's loop holds the pool it waits
// for the pool instead of running alone: for loops that run beside another
// loop on purpose (the two parts of a split image), so that neither part is
// left to one thread.
void sxParallelRowsWaiting(int first, int end, const std::function<void(int firstRow, int endRow)>& body,
                           int rowsPerBand = 16);

// As sxParallelRows with the band size chosen from the work in a row:
// about 64 K pixels a band, so small images stay on one thread.
void sxParallelPixelRows(int first, int end, int pixelsPerRow,
                         const std::function<void(int firstRow, int endRow)>& body);

// The number of threads loops use (the caller's included), at least 1.
int sxGetWorkerThreadCount() noexcept;

// Sets the number of threads loops use from now on (tests compare 1 with
// many); 0 restores one per core. Only while no loop runs.
void sxSetWorkerThreadCount(int threads);
