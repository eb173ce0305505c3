/*
 * Serves named entries, pictures or plain bytes, out of one binary file. The start of the file
 * gives the offset of an index, whose groups list the name, location and size of their entries. A
 * read looks the entry up there, takes its bytes, undoes the scrambling if the pack's version
 * calls for it and, for pictures, decodes them. The index is read on first need and guarded by
 * lock, the picture caches by cacheLock, which is taken first when both are needed. The free
 * functions work on one pack shared by the process.
 */
#include "image/SxResourcePack.h"

#include <cstdint>
#include <limits>

#include "foundation/SxAppServices.h"
#include "foundation/SxProcessObject.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxXorScramble.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"
#include "platform/SxXmlReader.h"

namespace
{
// The low 32 bits of a stored 64-bit field, as a signed number.
std::int32_t low32(std::int64_t value) noexcept
{
    // The upper half is dropped, not checked: 0x100000005 gives 5, and a lower half of 0xffffffff
    // gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) & 0xffffffffu));
}

// A decimal integer of the index, parsed without overflow: optional spaces, an
// optional sign, then digits (what follows them is ignored). An empty text
// gives missing; a text without digits or a value outside the 32-bit range
// gives invalid.
int parseIndexInt(const juce::String& text, int missing, int invalid) noexcept
{
    if (text.isEmpty())
        return missing;
    auto p = text.getCharPointer();
    while (p.isWhitespace())
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }
    std::int64_t value = 0;
    bool anyDigit = false;
    while (p.isDigit())
    {
        anyDigit = true;
        value = value * 10 + (*p - '0');
        // Tested after each digit, so value cannot overflow its 64 bits however long the text is.
        // The limit is one above the largest 32-bit number to let -2147483648 through; the sign is
        // settled below.
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
            return invalid;
        ++p;
    }
    if (!anyDigit)
        return invalid;
    value = negative ? -value : value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return invalid;
    return static_cast<int>(value);
}

// A value that is XML becomes a group of entries; anything else, including text that starts with
// '<' but does not parse, is kept whole as option text.
ResourcePackGroup parseGroup(const juce::String& key, const juce::String& value)
{
    ResourcePackGroup group;
    group.groupName = key;

    std::unique_ptr<juce::XmlElement> xml;
    if (value.trimStart().startsWithChar('<'))
        xml = sxParseXml(value);
    if (xml == nullptr)
    {
        group.optionText = value;
        return group;
    }

    SxPropertySet entries;
    entries.restoreFromXml(*xml);
    // Every real entry has at least one key: a "Count" beyond the keys the
    // set holds describes entries that are not there.
    const int count = juce::jlimit(0, entries.getPairs().size(), parseIndexInt(entries.getValue("Count", {}), 0, 0));
    // The three lists grow together, so index j means the same entry in each, as findEntry relies
    // on. A missing Name leaves an empty name in its place.
    for (int j = 0; j < count; ++j)
    {
        const juce::String suffix(j);
        group.entryNames.add(entries.getValue("Name" + suffix, {}));
        // A place that cannot be read as a number becomes -1, which no read accepts.
        group.locations.add(parseIndexInt(entries.getValue("Location" + suffix, {}), 0, -1));
        group.sizes.add(parseIndexInt(entries.getValue("Size" + suffix, {}), 0, -1));
    }
    group.count = count;
    return group;
}

bool entryMatches(const juce::String& request, const juce::String& stored)
{
    // An entry stored as "Leaves\Oak.png" answers to that full text and to "Oak", but not to
    // "Oak.png". Case counts.
    return request == stored || request == SxResourcePack::shortEntryName(stored);
}

// The image cached under key, made on first use of the cache and loaded on a miss.
template <typename Cache, typename Load>
auto cachedImage(std::unique_ptr<Cache>& cache, const juce::String& key, Load&& load)
{
    // Creating the cache is not guarded here: callers hold cacheLock.
    if (cache == nullptr)
        cache = std::make_unique<Cache>();
    return cache->getOrLoad(key, load);
}
} // namespace

SxResourcePack::SxResourcePack(const juce::File& packFile) : file(packFile)
{
}

SxResourcePack::~SxResourcePack() = default;

juce::String SxResourcePack::shortEntryName(const juce::String& storedName)
{
    // Only a backslash separates folders; without one the whole name is kept. "a.b.png" gives
    // "a.b", and a name whose only dot comes first, as in ".png", stays whole.
    const juce::String fileName = storedName.fromLastOccurrenceOf("\\", false, false);
    const int dot = fileName.lastIndexOfChar('.');
    return dot > 0 ? fileName.substring(0, dot) : fileName;
}

// An empty group list means the index is yet to be read, so after a failure the next call tries
// the file again, while a filled list is not reread. An intact index without pairs also returns
// false, although its state is loaded.
bool SxResourcePack::loadIndex()
{
    const juce::ScopedLock guard(lock);
    if (groups.isEmpty())
        readIndexLocked();
    return !groups.isEmpty();
}

// The caller holds lock. The state begins as damaged so that each return through fail leaves it
// so; only the last line sets loaded.
void SxResourcePack::readIndexLocked()
{
    groups.clear();
    version = 0;
    problem.clear();
    state = SxResourcePackState::damaged;

    juce::FileInputStream in(file);
    if (file == juce::File() || !in.openedOk())
    {
        state = SxResourcePackState::missing;
        problem = "The resource pack " + file.getFullPathName() + " cannot be opened.";
        return;
    }

    const std::int64_t fileLength = in.getTotalLength();
    auto fail = [this](const juce::String& what) {
        problem = "The resource pack " + file.getFullPathName() + " is damaged: " + what + ".";
    };
    if (fileLength < 16)
        return fail("it is too short to hold an index");

    const std::int64_t offset = low32(in.readInt64());
    // The 8-byte length field must fit behind the offset, and the index may not overlap the first
    // field: a file of 100 bytes allows 8 to 92.
    if (offset < 8 || offset > fileLength - 8)
        return fail("its index offset lies outside the file");
    if (!in.setPosition(offset))
        return fail("its index cannot be reached");

    const std::int64_t remaining = fileLength - offset - 8;
    std::int64_t length = low32(in.readInt64());
    // A negative length stands for everything after the length field: offset 60 in a file of 100
    // bytes leaves 32.
    if (length < 0)
        length = remaining;
    if (length > remaining)
        return fail("its index runs past the end of the file");

    juce::MemoryBlock indexBytes;
    if (length > 0 && in.readIntoMemoryBlock(indexBytes, static_cast<ssize_t>(length)) !=
                          static_cast<std::size_t>(length))
        return fail("its index cannot be read whole");

    SxPropertySet index;
    // The stream reads indexBytes in place without a copy, so the block must outlive it.
    juce::MemoryInputStream indexStream(indexBytes, false);
    const SxReadStatus indexStatus = index.readFromStream(indexStream);
    if (indexStatus == SxReadStatus::failed)
        return fail("its index holds text that is not UTF-8");
    if (indexStatus != SxReadStatus::complete)
        return fail("its index is cut off");

    const juce::StringPairArray& pairs = index.getPairs();
    version = parseIndexInt(pairs.getValue("binaryFileVersion", {}), 0, 0);
    for (int i = 0; i < pairs.size(); ++i)
        groups.add(parseGroup(pairs.getAllKeys()[i], pairs.getAllValues()[i]));
    state = SxResourcePackState::loaded;
}

// Does not read the index, and nor do getProblem, getVersion and getGroups; they report what the
// last read left.
SxResourcePackState SxResourcePack::getState() const
{
    const juce::ScopedLock guard(lock);
    return state;
}

juce::String SxResourcePack::getProblem() const
{
    const juce::ScopedLock guard(lock);
    return problem;
}

int SxResourcePack::getVersion() const
{
    const juce::ScopedLock guard(lock);
    return version;
}

juce::Array<ResourcePackGroup> SxResourcePack::getGroups() const
{
    const juce::ScopedLock guard(lock);
    return groups;
}

int SxResourcePack::getEntryCount(const juce::String& group)
{
    loadIndex();
    const juce::ScopedLock guard(lock);
    for (const auto& g : groups)
        if (g.groupName == group)
            return g.count;
    return 0;
}

juce::StringArray SxResourcePack::getEntryNames(const juce::String& group, bool withExtensions)
{
    loadIndex();
    const juce::ScopedLock guard(lock);
    juce::StringArray names;
    // Groups of the same name are joined here, whereas getEntryCount reports the first one alone.
    for (const auto& g : groups)
        if (g.groupName == group)
            for (const auto& name : g.entryNames)
                names.add(withExtensions ? name : shortEntryName(name));
    return names;
}

bool SxResourcePack::findEntry(const juce::String& group, const juce::String& entry, EntryPlace& place)
{
    loadIndex();
    const juce::ScopedLock guard(lock);
    for (const auto& g : groups)
    {
        if (g.groupName != group)
            continue;
        for (int j = 0; j < g.count; ++j)
        {
            // The first match wins, so a short name shared by several entries finds the one listed
            // earliest. place is written only on success.
            if (entryMatches(entry, g.entryNames[j]))
            {
                place = EntryPlace{g.locations[j], g.sizes[j], version > 0};
                return true;
            }
        }
    }
    return false;
}

bool SxResourcePack::readEntry(const juce::String& group, const juce::String& entry, juce::MemoryBlock& bytes)
{
    EntryPlace place;
    if (!findEntry(group, entry, place))
        return false;
    if (place.location < 0 || place.size < 0)
        return false;

    // lock is not held from here on: place is a copy, and a separate stream per call keeps threads
    // from moving each other's read position.
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return false;
    // Checked before seeking or allocating: a position past the end would
    // succeed and read nothing.
    if (static_cast<std::int64_t>(place.location) + place.size > in.getTotalLength())
        return false;
    if (!in.setPosition(place.location))
        return false;

    // A later failure leaves bytes resized and perhaps half filled, which is why readBytes and
    // appendBytes read into a block of their own.
    bytes.setSize(static_cast<std::size_t>(place.size), false);
    if (place.size > 0 && in.read(bytes.getData(), place.size) != place.size)
        return false;
    if (place.scrambled)
        xorBytes(sxScrambleKey, bytes.getData(), bytes.getSize());
    return true;
}

bool SxResourcePack::readBytes(const juce::String& group, const juce::String& entry, juce::MemoryBlock& out)
{
    juce::MemoryBlock bytes;
    if (!readEntry(group, entry, bytes))
        return false;
    out.swapWith(bytes);
    return true;
}

bool SxResourcePack::appendBytes(const juce::String& group, const juce::String& entry, juce::MemoryBlock& out)
{
    juce::MemoryBlock bytes;
    if (!readEntry(group, entry, bytes))
        return false;
    out.append(bytes.getData(), bytes.getSize());
    return true;
}

// The caller gets ownership, as loadAlpha shows by holding the result in a unique_ptr. An entry
// that cannot be read or has 4 bytes or fewer gives null.
SxImageRgbaBytes* SxResourcePack::loadRgba(const juce::String& group, const juce::String& entry)
{
    juce::MemoryBlock bytes;
    if (!readEntry(group, entry, bytes) || bytes.getSize() <= 4)
        return nullptr;
    return decodeImage(bytes.getData(), bytes.getSize());
}

juce::Image SxResourcePack::loadImage(const juce::String& group, const juce::String& entry)
{
    const SxHeld<SxImageRgbaBytes> image(loadRgba(group, entry));
    if (image == nullptr)
        return {};
    return image->toImage(); // keeps the image alive
}

SxImageAlphaByte* SxResourcePack::loadAlpha(const juce::String& group, const juce::String& entry)
{
    // The colour picture is only a step on the way and is freed on return; the grey one belongs to
    // the caller.
    std::unique_ptr<SxImageRgbaBytes> colour(loadRgba(group, entry));
    if (colour == nullptr)
        return nullptr;
    return new SxImageAlphaByte(*colour);
}

SxImageRgbaBytes* SxResourcePack::getCachedRgba(const juce::String& group, const juce::String& entry)
{
    // cacheLock stays held while a missing picture loads, so other threads wait for that load
    // instead of starting their own. Loading takes lock inside cacheLock, so code holding lock
    // must not call this.
    const juce::ScopedLock guard(cacheLock);
    return cachedImage(colourCache, group + entry, [&] { return loadRgba(group, entry); });
}

SxImageAlphaByte* SxResourcePack::getCachedAlpha(const juce::String& group, const juce::String& entry)
{
    const juce::ScopedLock guard(cacheLock);
    return cachedImage(greyCache, group + entry, [&] { return loadAlpha(group, entry); });
}

juce::String SxResourcePack::getOption(const juce::String& group, const juce::String& option)
{
    loadIndex();
    const juce::String optionGroup = group + "_optionData";
    const juce::ScopedLock guard(lock);
    for (const auto& g : groups)
    {
        if (g.groupName != optionGroup)
            continue;
        juce::StringArray tokens;
        // Options are words followed by their value, with quoted text kept in one token: in "size
        // 12 angle 45", angle gives "45". An option in last place gives an empty text, just as an
        // unknown one does.
        tokens.addTokens(g.optionText, " \n\r\t", "\"");
        for (int i = 0; i < tokens.size(); ++i)
            if (tokens[i] == option)
                return i + 1 < tokens.size() ? tokens[i + 1] : juce::String();
    }
    return {};
}

//==============================================================================
namespace
{
std::mutex packFileLock;
juce::File* packFileOverride = nullptr; // set by setResourcePackFile

juce::File currentPackFile()
{
    const std::lock_guard<std::mutex> guard(packFileLock);
    return packFileOverride != nullptr ? *packFileOverride : getDefaultResourcePackFile();
}

struct ProcessPack
{
    // The file is chosen when the pack is built; a later change reaches only a newly built one.
    SxResourcePack pack{currentPackFile()};
};

SxProcessObject<ProcessPack> processPack;
} // namespace

juce::File getDefaultResourcePackFile()
{
    return juce::File::getSpecialLocation(juce::File::currentApplicationFile)
        .getParentDirectory()
        .getChildFile(SxAppServices::getLegacyAppName() + ".bin");
}

void setResourcePackFile(const juce::File& packFile)
{
    {
        // packFileLock is released before destroy, as it is not recursive and currentPackFile
        // takes it whenever a pack is built. The new override must be in place before the destroy,
        // or a pack built in between would keep the old file.
        const std::lock_guard<std::mutex> guard(packFileLock);
        delete packFileOverride;
        packFileOverride = packFile == juce::File() ? nullptr : new juce::File(packFile);
    }
    processPack.destroy();
}

SxResourcePack& getProcessResourcePack()
{
    return processPack.get().pack;
}

SxResourcePackState buildProcessResourcePack()
{
    SxResourcePack& pack = processPack.build().pack;
    pack.loadIndex();
    // The state decides, not loadIndex's result, which is false for an intact but empty index too.
    const SxResourcePackState state = pack.getState();
    if (state != SxResourcePackState::loaded)
        juce::Logger::writeToLog(pack.getProblem() + " Brushes, textures and thumbnails will be missing.");
    return state;
}

void releaseProcessResourcePack()
{
    processPack.destroy();
    const std::lock_guard<std::mutex> guard(packFileLock);
    delete packFileOverride;
    packFileOverride = nullptr;
}

int getResourcePackEntryCount(const juce::String& group)
{
    return getProcessResourcePack().getEntryCount(group);
}

juce::StringArray getResourcePackEntryNames(const juce::String& group, bool withExtensions)
{
    return getProcessResourcePack().getEntryNames(group, withExtensions);
}

juce::Image loadResourcePackImage(const juce::String& group, const juce::String& entry)
{
    return getProcessResourcePack().loadImage(group, entry);
}

SxImageRgbaBytes* loadResourcePackRgba(const juce::String& group, const juce::String& entry)
{
    return getProcessResourcePack().loadRgba(group, entry);
}

SxImageAlphaByte* loadResourcePackAlpha(const juce::String& group, const juce::String& entry)
{
    return getProcessResourcePack().loadAlpha(group, entry);
}

void readResourcePackBytes(const juce::String& group, const juce::String& entry, juce::MemoryBlock& out)
{
    // The result is dropped: on failure out simply keeps what it held, and the same goes for
    // appendResourcePackBytes.
    getProcessResourcePack().readBytes(group, entry, out);
}

void appendResourcePackBytes(const juce::String& group, const juce::String& entry, juce::MemoryBlock& out)
{
    getProcessResourcePack().appendBytes(group, entry, out);
}

SxImageRgbaBytes* getCachedResourcePackRgba(const juce::String& group, const juce::String& entry)
{
    return getProcessResourcePack().getCachedRgba(group, entry);
}

SxImageAlphaByte* getCachedResourcePackAlpha(const juce::String& group, const juce::String& entry)
{
    return getProcessResourcePack().getCachedAlpha(group, entry);
}

juce::String getResourcePackOption(const juce::String& group, const juce::String& option)
{
    return getProcessResourcePack().getOption(group, option);
}

SxResourcePackState getResourcePackState()
{
    return getProcessResourcePack().getState();
}
