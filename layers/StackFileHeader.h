#pragma once

#include <juce_core/juce_core.h>

// The header of the stack files that projects and presets share, all integers
// little-endian:
//   0   "VER3" (int32 0x33524556)
//   4   int32 offset of the JPEG preview
//   8   int32 length of the JPEG preview
//   12  the property set's binary stream (at least its int32 count)
//   offset: the 400 x 400 JPEG preview; the file ends right after it.
// Older files are "VER2" followed directly by the property stream, or XML.
//
// One reader for everything that looks at the header: the project and preset
// openers and the preset thumbnails.

constexpr int stackFileMagicVer3 = 0x33524556;
constexpr int stackFileMagicVer2 = 0x32524556;
// Magic, preview offset and preview length.
constexpr juce::int64 stackFileHeaderBytes = 12;
// The header and the property stream's count: the first place a preview
// can start.
constexpr juce::int64 stackFileFirstPreviewOffset = stackFileHeaderBytes + 4;

struct StackFileHeader
{
    enum class Form
    {
        // Shorter than one int32, or a "VER3" header that cannot be sound:
        // cut off, a preview offset outside [first preview offset, file size]
        // or a negative preview length.
        damaged,
        ver3,
        // Any other first int32 ("VER2", XML, foreign files); only magic is set.
        other
    };

    Form form = Form::damaged;
    int magic = 0;
    juce::int64 fileSize = 0;
    // "VER3" only, as the header declares them.
    juce::int64 previewOffset = 0;
    juce::int64 previewLength = 0;
    // Why the header is damaged, in a few words (for log lines and messages).
    juce::String problem;

    bool isVer3() const noexcept { return form == Form::ver3; }
    // The declared preview ends inside the file.
    bool previewIsWhole() const noexcept { return isVer3() && previewLength <= fileSize - previewOffset; }
    // The preview bytes the file holds: the declared length, cut at the end
    // of the file.
    juce::int64 previewBytesInFile() const noexcept
    {
        return isVer3() ? juce::jmin(previewLength, fileSize - previewOffset) : 0;
    }
};

// Reads the header at the start of a seekable stream and leaves the stream
// right after what was read (after the 12 header bytes for "VER3", after the
// first int32 otherwise).
StackFileHeader readStackFileHeader(juce::InputStream& in);
