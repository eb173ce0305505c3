#pragma once

#include <juce_core/juce_core.h>

#include "foundation/SxPropertySet.h"
#include "layers/StackFileHeader.h"

class SxImageRgbaBytes;

// Stack files: projects and presets share one layout (its header in
// layers/StackFileHeader.h). Older files are "VER2" followed directly by the
// property stream (no preview), or XML: either a whole file of property-list
// text (presets) or an int32, the NUL-terminated XML text and an image chunk
// (projects).

constexpr int stackPreviewSize = 400;
constexpr int stackPreviewJpegQuality = 85;

enum class StackFileKind
{
    invalid,
    ver3,
    ver2,
    xml
};

struct StackFileContents
{
    StackFileKind kind = StackFileKind::invalid;
    SxPropertySet set;
    // VER3 only: where the preview lies (checked against the file size).
    juce::int64 previewOffset = 0;
    juce::int64 previewLength = 0;
    // XML with an int32 in front: the position right after the text's NUL,
    // where a project keeps its image chunk; -1 otherwise.
    juce::int64 imageChunkOffset = -1;
    // Why the file was refused, for the user; empty when it was read.
    juce::String problem;

    bool isValid() const noexcept { return kind != StackFileKind::invalid; }
};

// The 400 x 400 preview of a render: the render scaled to cover the square,
// centred, with the excess cut off (area averaging) over opaque black,
// composited over grey 127, as a JPEG at quality 85. Empty when the render
// has no pixels or the encoder fails.
juce::MemoryBlock makeStackPreviewJpeg(const SxImageRgbaBytes& render);

// Writes "VER3", the set's stream and the preview to a new file beside the
// target (a hidden name that is not a preset or project name), flushes it,
// optionally syncs it to disk, then renames it over the target. On failure the
// target is as it was, the temporary file is removed, problem receives a
// sentence for the user and the answer is false.
bool writeStackFile(const juce::File& target, const SxPropertySet& set, const juce::MemoryBlock& previewJpeg,
                    bool syncToDisk, juce::String& problem);

// Reads a stack file of any form. Every offset and length is checked against
// the file size; nothing is sized from a stored count; a cut-off or damaged
// property stream makes the file invalid (problem says why).
StackFileContents readStackFile(const juce::File& file);
// The same for bytes already in memory (a resource-pack entry) or any
// seekable stream; name is the file name used in problem texts.
StackFileContents readStackBytes(const juce::MemoryBlock& bytes, const juce::String& name);
StackFileContents readStackStream(juce::InputStream& in, const juce::String& name);

// A whole stack (its layers numbered from 1 under a "SelectedLayer") renumbered
// from 0 as a layer preset is, so that adding it keeps every layer. Other sets
// are returned as they are.
SxPropertySet asLayerPreset(const SxPropertySet& set);

// Only the preview bytes of a "VER3" file, read as the preset thumbnails
// read them (PresetThumbnailReader); empty for other forms, for a header that
// does not fit the file and for a preview cut off by the end of the file or by
// the thumbnails' byte cap.
juce::MemoryBlock readStackPreviewJpeg(const juce::File& file);
