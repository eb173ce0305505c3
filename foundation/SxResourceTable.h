#pragma once

#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

class SxImageRgbaBytes;
class SxImageAlphaByte;

// What JUCE's binary-data generator (juceaide) produces for one folder, in
// the form of its generated namespace: the number of rows, their mangled
// names ("icon.png" is "icon_png"), their original file names and the lookup
// of a row's bytes by mangled name.
struct SxGeneratedResources
{
    int count = 0;
    const char* const* resourceNames = nullptr;
    const char* const* originalFileNames = nullptr;
    const char* (*getNamedResource)(const char* resourceNameUTF8, int& dataSizeInBytes) = nullptr;
};

// One table of resources built into the executable: rows of (name, size,
// bytes) in a fixed order. The bytes are the executable's own and are never
// freed or copied by the table.
class SxResourceTable
{
public:
    // What a row is called, taken from the generated data.
    enum class Naming
    {
        withoutExtension, // the file name up to its last '.', inner dots kept ("crop-circle-u.r.png" -> "crop-circle-u.r")
        fileName,         // the whole file name ("12 Meringue.pre")
        mangledName       // the generator's name ("icon.png" -> "icon_png")
    };

    struct Row
    {
        juce::String name;
        std::uint32_t nameHash = 0; // hashResourceName of the name's UTF-8 bytes
        const char* data = nullptr;
        int size = 0;
    };

    SxResourceTable() = default;
    // The rows of the generated data, in its order.
    SxResourceTable(const SxGeneratedResources& generated, Naming naming);

    void addRow(const juce::String& name, const char* data, int size);
    int getNumRows() const noexcept { return static_cast<int>(rows.size()); }
    const Row& getRow(int index) const { return rows[static_cast<std::size_t>(index)]; }

    //==== Lookups ============================================================
    // The first row whose name equals name ignoring case: its bytes and size;
    // null and 0 (and false) when there is none.
    bool findData(const juce::String& name, const char*& data, int& size) const;
    // The first row whose name equals name exactly (case-sensitive), or null.
    const Row* findExact(const char* name) const;
    // findData, then decodeRgbaImage; null when missing, empty or undecodable.
    SxImageRgbaBytes* loadColourImage(const juce::String& name) const;
    // findData, then decodeAlphaImage; null when missing, empty or undecodable.
    SxImageAlphaByte* loadAlphaImage(const juce::String& name) const;

private:
    std::vector<Row> rows;
};

// The hash of a resource name: h = h * 31 + c over its bytes, each byte taken
// as a signed 8-bit value, in wrapping unsigned 32-bit arithmetic ("icon_png"
// gives 0xD4093963).
std::uint32_t hashResourceName(const char* name) noexcept;

// Decodes encoded image bytes (any format of the decoding entry point) into a
// new image owned by the caller, or null. The bytes come from the stream when
// one is given (read to its end), else from data and size; neither (data null
// or size 0, and no stream) gives null.
SxImageRgbaBytes* decodeRgbaImage(const void* data, int size, juce::InputStream* stream);
// The same, turned into an alpha image of (red + green + blue) / 3 per pixel.
SxImageAlphaByte* decodeAlphaImage(const void* data, int size, juce::InputStream* stream);
