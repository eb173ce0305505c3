/*
 * Builds named tables over bytes compiled into the program and decodes images from them. The
 * constructor turns generated data into rows through addRow, which stores each name with its hash.
 * Lookups scan the rows in order, either ignoring case or exactly, and the image loaders pass the
 * bytes found to the decoders at the end.
 */
#include "foundation/SxResourceTable.h"

#include <cstring>
#include <memory>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
juce::String rowName(const char* fileName, const char* mangledName, SxResourceTable::Naming naming)
{
    if (naming == SxResourceTable::Naming::mangledName)
        return juce::String::fromUTF8(mangledName != nullptr ? mangledName : "");

    const juce::String name = juce::String::fromUTF8(fileName != nullptr ? fileName : "");
    if (naming == SxResourceTable::Naming::fileName)
        return name;
    // A dot in first place does not count as the start of an extension, so ".pre" stays whole
    // while "a.b.png" becomes "a.b".
    const int dot = name.lastIndexOfChar('.');
    return dot > 0 ? name.substring(0, dot) : name;
}
} // namespace

SxResourceTable::SxResourceTable(const SxGeneratedResources& generated, Naming naming)
{
    if (generated.resourceNames == nullptr || generated.getNamedResource == nullptr)
        return;
    // A negative count must be clamped before the cast, or it would become a huge size.
    rows.reserve(static_cast<std::size_t>(juce::jmax(0, generated.count)));
    for (int i = 0; i < generated.count; ++i)
    {
        const char* mangled = generated.resourceNames[i];
        int size = 0;
        const char* data = generated.getNamedResource(mangled, size);
        // Without a list of file names the mangled name stands in, whatever the naming.
        const char* fileName = generated.originalFileNames != nullptr ? generated.originalFileNames[i] : mangled;
        addRow(rowName(fileName, mangled, naming), data, data != nullptr ? size : 0);
    }
}

void SxResourceTable::addRow(const juce::String& name, const char* data, int size)
{
    rows.push_back(Row{name, hashResourceName(name.toRawUTF8()), data, juce::jmax(0, size)});
}

bool SxResourceTable::findData(const juce::String& name, const char*& data, int& size) const
{
    for (const auto& row : rows)
    {
        // Of names differing only in case, the earlier row wins. A row with null data still counts
        // as found.
        if (row.name.equalsIgnoreCase(name))
        {
            data = row.data;
            size = row.size;
            return true;
        }
    }
    data = nullptr;
    size = 0;
    return false;
}

const SxResourceTable::Row* SxResourceTable::findExact(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const std::uint32_t hash = hashResourceName(name);
    // The hash only filters cheaply; different names can share one, so strcmp decides. The pointer
    // returned goes stale if addRow makes the vector grow.
    for (const auto& row : rows)
        if (row.nameHash == hash && std::strcmp(row.name.toRawUTF8(), name) == 0)
            return &row;
    return nullptr;
}

SxImageRgbaBytes* SxResourceTable::loadColourImage(const juce::String& name) const
{
    const char* data = nullptr;
    int size = 0;
    // The result can be ignored because a miss sets size to 0, which the next line tests.
    findData(name, data, size);
    return size != 0 ? decodeRgbaImage(data, size, nullptr) : nullptr;
}

SxImageAlphaByte* SxResourceTable::loadAlphaImage(const juce::String& name) const
{
    const char* data = nullptr;
    int size = 0;
    findData(name, data, size);
    return size != 0 ? decodeAlphaImage(data, size, nullptr) : nullptr;
}

std::uint32_t hashResourceName(const char* name) noexcept
{
    std::uint32_t hash = 0;
    if (name == nullptr)
        return hash;
    // The signed cast gives the same hash whether plain char is signed or not: byte 0xE9 adds
    // 0xFFFFFFE9. "ab" gives 97 * 31 + 98 = 3105.
    for (const char* p = name; *p != 0; ++p)
        hash = hash * 31u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p)));
    return hash;
}

SxImageRgbaBytes* decodeRgbaImage(const void* data, int size, juce::InputStream* stream)
{
    if (stream != nullptr)
    {
        // A given stream takes precedence, and data and size are then ignored.
        juce::MemoryBlock bytes;
        stream->readIntoMemoryBlock(bytes);
        return decodeImage(bytes.getData(), bytes.getSize());
    }
    if (data == nullptr || size <= 0)
        return nullptr;
    return decodeImage(data, static_cast<std::size_t>(size));
}

SxImageAlphaByte* decodeAlphaImage(const void* data, int size, juce::InputStream* stream)
{
    // The colour image is only an intermediate and is freed on return; the caller owns the alpha
    // image.
    std::unique_ptr<SxImageRgbaBytes> colour(decodeRgbaImage(data, size, stream));
    if (colour == nullptr)
        return nullptr;
    return new SxImageAlphaByte(*colour);
}
