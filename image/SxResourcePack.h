#pragma once

#include <memory>

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include "foundation/SxDecodedImageCache.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The resource pack: one file beside the executable (the legacy application
// name + ".bin", "Tessarine.bin") holding brush sheets, textures, papers,
// thumbnails and their descriptions as entries grouped under names.
//
// File layout, integers little-endian:
//   0               8 bytes  index offset (signed 64-bit; its low 32 bits are used, as signed)
//   ...                      entry bytes, each entry one contiguous run
//   index offset    8 bytes  index length L (signed 64-bit; low 32 bits used; negative: to the end)
//   index offset+8  L bytes  the index: an SxPropertySet in binary stream form
// Index pairs: "binaryFileVersion" (decimal; above 0 means every entry's bytes
// are XORed with sxScrambleKey); per group, the group name -> the XML form of
// a property set with "Count" and, for j = 0 .. Count-1, "Name<j>",
// "Location<j>", "Size<j>"; per group with options, group + "_optionData" ->
// option text (tokens split at spaces, tabs and line breaks, double-quoted
// text one token). Entry names use "\" as their folder separator: that is
// data, not a path of this system.
//
// Every index pair becomes a group, in index order (the version and the
// option pairs are groups without entries).
struct ResourcePackGroup
{
    int count = 0;
    juce::String groupName;
    juce::StringArray entryNames;
    juce::Array<int> sizes;
    juce::Array<int> locations;
    juce::String optionText;
};

enum class SxResourcePackState
{
    notLoaded, // no index read yet
    loaded,    // the index is read (it may hold no groups)
    missing,   // the file cannot be opened
    damaged    // the file is there but its index cannot be used
};

// One pack file and its index. The index is read once, on first use (or by
// loadIndex), under a lock, so the first uses may come from several threads;
// an index that could not be read (or held no groups) is tried again on the
// next use. Entries are read from the file at each request with a stream of
// their own, after checking their place against the file's length.
//
// Group and entry names compare exactly (case-sensitive). An entry is found
// by its stored name or by its file name without folder part and extension
// (a stored "a\Brush.png" is found as "a\Brush.png" and as "Brush").
class SxResourcePack
{
public:
    explicit SxResourcePack(const juce::File& packFile);
    ~SxResourcePack();

    SxResourcePack(const SxResourcePack&) = delete;
    SxResourcePack& operator=(const SxResourcePack&) = delete;

    const juce::File& getFile() const noexcept { return file; }

    //==== Index ==============================================================
    // Reads the index when no groups are loaded; true when groups are loaded.
    bool loadIndex();
    SxResourcePackState getState() const;
    // What went wrong with the last index read, or empty.
    juce::String getProblem() const;
    // The pack version of the last index read (0 when absent or unreadable).
    int getVersion() const;
    // A copy of the groups, in index order.
    juce::Array<ResourcePackGroup> getGroups() const;

    //==== Lookups ============================================================
    // The entry count of the first group of that name; 0 when there is none.
    int getEntryCount(const juce::String& group);
    // The group's entry names in entry order, as stored or, when
    // withExtensions is false, without folder part and extension.
    juce::StringArray getEntryNames(const juce::String& group, bool withExtensions);
    // The entry's unscrambled bytes, replacing (readBytes) or appended to
    // (appendBytes) what out holds. False, with out unchanged, when the entry
    // is missing or its bytes cannot be read whole (outside the file, a
    // negative place or size, a short read).
    bool readBytes(const juce::String& group, const juce::String& entry, juce::MemoryBlock& out);
    bool appendBytes(const juce::String& group, const juce::String& entry, juce::MemoryBlock& out);
    // The entry decoded by the decoding entry point: a framework image (null
    // when missing, 4 bytes or fewer, or undecodable), or new images owned by
    // the caller (null likewise). The alpha image is (red + green + blue) / 3.
    juce::Image loadImage(const juce::String& group, const juce::String& entry);
    SxImageRgbaBytes* loadRgba(const juce::String& group, const juce::String& entry);
    SxImageAlphaByte* loadAlpha(const juce::String& group, const juce::String& entry);
    // loadRgba / loadAlpha through caches of this pack, keyed group + entry;
    // the pack keeps the images (until it is destroyed): the caller must not
    // delete or release them.
    SxImageRgbaBytes* getCachedRgba(const juce::String& group, const juce::String& entry);
    SxImageAlphaByte* getCachedAlpha(const juce::String& group, const juce::String& entry);
    // The value after the first token equal to option in the option text of
    // the group group + "_optionData"; empty when absent or last.
    juce::String getOption(const juce::String& group, const juce::String& option);

    // An entry's place in the file as the index gives it.
    struct EntryPlace
    {
        int location = 0;
        int size = 0;
        bool scrambled = false;
    };
    bool findEntry(const juce::String& group, const juce::String& entry, EntryPlace& place);

    // The name an entry is also found by: the text after the last '\', up to
    // its last '.' when that lies after the first character.
    static juce::String shortEntryName(const juce::String& storedName);

private:
    bool readEntry(const juce::String& group, const juce::String& entry, juce::MemoryBlock& bytes);
    void readIndexLocked();

    const juce::File file;
    mutable juce::CriticalSection lock;
    juce::Array<ResourcePackGroup> groups;
    int version = 0;
    SxResourcePackState state = SxResourcePackState::notLoaded;
    juce::String problem;

    juce::CriticalSection cacheLock;
    std::unique_ptr<SxColorImageCache> colourCache;
    std::unique_ptr<SxGrayImageCache> greyCache;
};

//==== The process-wide pack ==================================================
// The pack beside the executable: SxAppServices::getLegacyAppName() + ".bin"
// in the folder of the application file.
juce::File getDefaultResourcePackFile();
// Points the process-wide pack at another file (tests, tools); an empty File
// goes back to the default. The current pack, its index and its cached
// images are dropped: pointers lent by the cached loaders become dangling.
void setResourcePackFile(const juce::File& packFile);
// The process-wide pack (its index is `resourcePackGroups` of the rest of the
// system), made on first use or by the start-up step "resource pack".
SxResourcePack& getProcessResourcePack();
// The start-up step: makes the pack and reads its index; a missing or
// damaged pack is reported once, here, on the log. Returns the state.
SxResourcePackState buildProcessResourcePack();
// Drops the pack, its index and its cached images.
void releaseProcessResourcePack();

// The calls of the rest of the system, on the process-wide pack.
int getResourcePackEntryCount(const juce::String& group);
juce::StringArray getResourcePackEntryNames(const juce::String& group, bool withExtensions);
juce::Image loadResourcePackImage(const juce::String& group, const juce::String& entry);
SxImageRgbaBytes* loadResourcePackRgba(const juce::String& group, const juce::String& entry);
SxImageAlphaByte* loadResourcePackAlpha(const juce::String& group, const juce::String& entry);
// Replaces out's contents by the entry's bytes; out unchanged when missing.
void readResourcePackBytes(const juce::String& group, const juce::String& entry, juce::MemoryBlock& out);
// Appends the entry's bytes to out; nothing when missing.
void appendResourcePackBytes(const juce::String& group, const juce::String& entry, juce::MemoryBlock& out);
SxImageRgbaBytes* getCachedResourcePackRgba(const juce::String& group, const juce::String& entry);
SxImageAlphaByte* getCachedResourcePackAlpha(const juce::String& group, const juce::String& entry);
juce::String getResourcePackOption(const juce::String& group, const juce::String& option);
// The state of the process-wide pack, for callers that tell the user why
// nothing could be loaded.
SxResourcePackState getResourcePackState();
