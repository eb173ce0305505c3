#pragma once

// How far a reader got through data that came from outside (a file, a stream,
// a payload text). Readers still hand back what they could read; the status
// lets the caller tell a complete read from a cut-off or unusable one, so that
// a damaged project can be reported instead of silently half-loaded.
enum class SxReadStatus
{
    complete,  // everything the data announced was read
    truncated, // the data ended early or announced more than it held; the part read is kept
    failed     // nothing usable: missing file, wrong magic, impossible sizes or counts
};

// Stores a status through an optional out-pointer.
inline void sxSetReadStatus(SxReadStatus* out, SxReadStatus value)
{
    if (out != nullptr)
        *out = value;
}
