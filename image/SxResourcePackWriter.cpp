/*
 * Collects entries and options in memory, then lays them out as one pack. The calls for text,
 * images, property sets and files turn their input into bytes and end in addBytes, which copies
 * them into entries while the group keeps only indexes into that list. Output starts with
 * writeToMemory or writeToFile, both of which run writeTo; it leaves the collected data unchanged,
 * so the same pack can be written again.
 */
#include "image/SxResourcePackWriter.h"

#include <cstdint>
#include <limits>

#include "foundation/SxPropertySet.h"
#include "foundation/SxXorScramble.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPngEncoder.h"

namespace
{
// The reader takes offsets and lengths as signed 32-bit values, so the whole pack, not just each
// entry, has to stay within this limit.
constexpr std::int64_t maxPackOffset = std::numeric_limits<std::int32_t>::max();

// An empty token needs quotes too: without them it would vanish between the separators and the
// next option would be read as its value.
bool needsQuotes(const juce::String& token)
{
    return token.isEmpty() || token.containsAnyOf(" \t\r\n");
}
} // namespace

SxResourcePackWriter::SxResourcePackWriter(bool scrambleEntries) : scrambled(scrambleEntries)
{
}

// Finds a group by exact name or appends an empty one. The reference points into groups, so it
// holds only until another group is added.
SxResourcePackWriter::Group& SxResourcePackWriter::groupNamed(const juce::String& name)
{
    for (auto& g : groups)
        if (g.name == name)
            return g;
    groups.push_back(Group{name, {}, {}});
    return groups.back();
}

bool SxResourcePackWriter::addBytes(const juce::String& group, const juce::String& name, const void* data,
                                    std::size_t size)
{
    if (group.isEmpty() || (data == nullptr && size > 0) || size > static_cast<std::size_t>(maxPackOffset))
        return false;
    // Looked up only after the arguments pass, so a refused call leaves no empty group behind.
    Group& g = groupNamed(group);
    for (std::size_t index : g.entryIndexes)
        if (entries[index].name == name)
            return false;
    g.entryIndexes.push_back(entries.size());
    entries.push_back(Entry{group, name, juce::MemoryBlock(data, size)});
    return true;
}

bool SxResourcePackWriter::addBytes(const juce::String& group, const juce::String& name, const juce::MemoryBlock& data)
{
    return addBytes(group, name, data.getData(), data.getSize());
}

bool SxResourcePackWriter::addText(const juce::String& group, const juce::String& name, const juce::String& text)
{
    return addBytes(group, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool SxResourcePackWriter::addImage(const juce::String& group, const juce::String& name, const SxImageRgbaBytes& image)
{
    juce::MemoryBlock png;
    return encodePng(image, png) && addBytes(group, name, png);
}

bool SxResourcePackWriter::addAlphaImage(const juce::String& group, const juce::String& name,
                                         const SxImageAlphaByte& image)
{
    juce::MemoryBlock png;
    return encodeGreyPng(image, png) && addBytes(group, name, png);
}

bool SxResourcePackWriter::addPropertySet(const juce::String& group, const juce::String& name, const SxPropertySet& set)
{
    const std::unique_ptr<juce::XmlElement> xml = set.createXml();
    if (xml == nullptr)
        return false;
    return addText(group, name, xml->toString());
}

bool SxResourcePackWriter::addFile(const juce::String& group, const juce::File& file, const juce::String& name)
{
    juce::MemoryBlock bytes;
    if (!file.existsAsFile() || !file.loadFileAsData(bytes))
        return false;
    return addBytes(group, name.isNotEmpty() ? name : file.getFileName(), bytes);
}

bool SxResourcePackWriter::setOption(const juce::String& group, const juce::String& option, const juce::String& value)
{
    if (group.isEmpty() || option.isEmpty() || option.containsChar('"') || value.containsChar('"') ||
        needsQuotes(option))
        return false;
    Group& g = groupNamed(group);
    // Name and value become neighbouring tokens: size with 12, then title with two words, gives
    // size 12 title "two words". A repeated option is appended again, and a lookup finds the
    // first.
    g.options.add(option);
    g.options.add(needsQuotes(value) ? value.quoted() : value);
    return true;
}

bool SxResourcePackWriter::writeTo(juce::OutputStream& out) const
{
    // Header, then the entries one after another, then the index.
    const std::int64_t start = out.getPosition();
    // Locations count from the start of the pack, after the 8-byte header. Entries of 5 and 3
    // bytes get locations 8 and 13, the index length goes to 16 and the index itself to 24.
    std::int64_t position = 8;
    std::vector<std::int64_t> locations;
    locations.reserve(entries.size());
    for (const auto& e : entries)
    {
        locations.push_back(position);
        position += static_cast<std::int64_t>(e.bytes.getSize());
    }
    const std::int64_t indexOffset = position;

    SxPropertySet index;
    index.setIntValue("binaryFileVersion", scrambled ? 1 : 0);
    for (const auto& g : groups)
    {
        if (!g.entryIndexes.empty())
        {
            SxPropertySet list;
            list.setIntValue("Count", static_cast<int>(g.entryIndexes.size()));
            for (std::size_t j = 0; j < g.entryIndexes.size(); ++j)
            {
                const Entry& e = entries[g.entryIndexes[j]];
                const juce::String suffix(static_cast<int>(j));
                list.setStringValue("Name" + suffix, e.name);
                // A location too large for int also puts the index offset past maxPackOffset, so
                // the check below refuses the pack before a cut value is written.
                list.setIntValue("Location" + suffix, static_cast<int>(locations[g.entryIndexes[j]]));
                list.setIntValue("Size" + suffix, static_cast<int>(e.bytes.getSize()));
            }
            if (!index.setPropertySetValue(g.name, list))
                return false;
        }
        if (!g.options.isEmpty())
            index.setStringValue(g.name + "_optionData", g.options.joinIntoString(" "));
    }
    const juce::MemoryBlock indexBytes = index.writeToMemory();
    if (indexOffset + 8 + static_cast<std::int64_t>(indexBytes.getSize()) > maxPackOffset)
        return false;

    bool ok = out.writeInt64(indexOffset);
    for (const auto& e : entries)
    {
        // An empty entry stays listed with size 0 and shares its location with whatever follows
        // it.
        if (e.bytes.isEmpty())
            continue;
        if (!scrambled)
        {
            ok = ok && out.write(e.bytes.getData(), e.bytes.getSize());
            continue;
        }
        // Scrambling works on a copy because XORing the stored bytes in place would turn them back
        // to plain on a second write.
        juce::MemoryBlock copy(e.bytes);
        xorBytes(sxScrambleKey, copy.getData(), copy.getSize());
        ok = ok && out.write(copy.getData(), copy.getSize());
    }
    ok = ok && out.writeInt64(static_cast<std::int64_t>(indexBytes.getSize()));
    ok = ok && out.write(indexBytes.getData(), indexBytes.getSize());
    return ok && out.getPosition() - start == indexOffset + 8 + static_cast<std::int64_t>(indexBytes.getSize());
}

bool SxResourcePackWriter::writeToMemory(juce::MemoryBlock& out) const
{
    juce::MemoryOutputStream stream;
    if (!writeTo(stream))
        return false;
    out = stream.getMemoryBlock();
    return true;
}

bool SxResourcePackWriter::writeToFile(const juce::File& target) const
{
    juce::TemporaryFile temp(target);
    {
        juce::FileOutputStream out(temp.getFile());
        if (out.failedToOpen() || !writeTo(out))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // The inner block has closed the stream by now, so the target is replaced by a complete file
    // that is no longer open.
    return temp.overwriteTargetFileWithTemporary();
}
