/*
 * Builds parallel arrays of picture bytes, names and sizes once, in the constructor, and hands
 * them out through items() as bare pointers. Those pointers lead into this object's own vectors,
 * so it must outlive whatever uses the items, and blocks and names may not change after
 * construction.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/SxResourcePack.h"
#include "widgets/SxLabelImageList.h"

// The thumbnails of the pack's brush styles, finishes and edges, count of
// them in turn ("Item 1" ...), as encoded pictures compiled into a program
// would be.
struct SnapshotPictures
{
    explicit SnapshotPictures(int count)
    {
        juce::StringArray sources;
        for (const char* group : {"Thumbnail_BrushStrokes", "Thumbnail_Artistic_Overlay", "Thumbnail_Edges"})
            for (const auto& name : getResourcePackEntryNames(group, true))
                sources.add(juce::String(group) + "|" + name);
        // Starts again at the first source when count is larger than the list: with 5 sources, i =
        // 7 takes source 2 and is called "Item 8". Without sources all the arrays stay empty.
        for (int i = 0; i < count && !sources.isEmpty(); ++i)
        {
            const auto source = sources[i % sources.size()];
            juce::MemoryBlock bytes;
            readResourcePackBytes(source.upToFirstOccurrenceOf("|", false, false),
                                  source.fromFirstOccurrenceOf("|", false, false), bytes);
            blocks.push_back(bytes);
            names.push_back("Item " + std::to_string(i + 1));
        }
        // A second pass, because a growing vector may move its blocks and strings, and addresses
        // taken in the first loop would then dangle.
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            data.push_back(blocks[i].getData());
            sizes.push_back((std::int32_t)blocks[i].getSize());
            namePointers.push_back(names[i].c_str());
        }
    }
    SxImageListItems items() const { return {(int)blocks.size(), data.data(), namePointers.data(), sizes.data()}; }

    std::vector<juce::MemoryBlock> blocks;
    std::vector<std::string> names;
    std::vector<const void*> data;
    std::vector<std::int32_t> sizes;
    std::vector<const char*> namePointers;
};
