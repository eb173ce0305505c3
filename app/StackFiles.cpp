// Reading and writing the stack files of projects and presets.
#include "app/StackFiles.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "app/SxPhotoEncoders.h"
#include "foundation/SxAppServices.h"
#include "image/SxImageRgbaBytes.h"
#include "panels/PresetThumbnailReader.h"
#include "platform/SxXmlReader.h"

namespace
{
// Asks the system to put the file's bytes on disk. writeStackFile calls this before its rename, so
// that the target's name does not come to stand for data that is still only in memory.
bool syncFileToDisk(const juce::File& file)
{
    // A read-only descriptor is enough for fsync, and O_CLOEXEC keeps child processes from
    // inheriting it.
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Makes the directory entry durable after a rename. It is best effort and returns nothing: by then
// the target is already replaced, so a failure here could not be undone.
void syncFolderToDisk(const juce::File& folder)
{
    const int fd = ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

// A hidden name in the target's folder that no preset list or project filter
// picks up.
juce::File temporaryBeside(const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    // For "sunset.dovp" the name looks like ".sunset-saving-1a2b3c.tmp". The random part keeps two
    // saves of one target apart, and staying in the target's folder keeps the later rename within
    // one file system.
    const juce::String stem = "." + target.getFileNameWithoutExtension() + "-saving-" +
                              juce::String::toHexString(juce::Random::getSystemRandom().nextInt64());
    return folder.getNonexistentChildFile(stem, ".tmp", false);
}

bool writeInt(juce::OutputStream& out, int value)
{
    // Four little-endian bytes, so the three calls at the start of writeStackFile fill bytes 0 to
    // 11.
    return out.writeInt(value);
}

// True when the first byte after an optional UTF-8 byte order mark and blanks is "<". The bytes EF
// BB BF 0A 3C move i to 3, then to 4, and match; an empty block or one of blanks only gives false.
bool startsWithXmlText(const juce::MemoryBlock& head)
{
    const auto* bytes = static_cast<const unsigned char*>(head.getData());
    size_t i = 0;
    const size_t n = head.getSize();
    if (n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        i = 3;
    while (i < n && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return i < n && bytes[i] == '<';
}

// Fails both for text that does not parse and for a set that was only partly restored. After
// false, set may hold some of the values, so callers must drop it, as readStackStream does by
// returning refused.
bool setFromXmlBytes(const void* data, size_t size, SxPropertySet& set, juce::String& problem)
{
    juce::String error;
    const auto xml = sxParseXml(data, size, &error);
    if (xml == nullptr)
    {
        problem = "The file is damaged or is not a project or preset.";
        return false;
    }
    SxReadStatus status = SxReadStatus::complete;
    set.restoreFromXml(*xml, &status);
    if (status != SxReadStatus::complete)
    {
        problem = "The file is damaged: part of it could not be read.";
        return false;
    }
    return true;
}

// Starts from fresh contents, whose kind is invalid, so nothing read before the failure reaches
// the caller.
StackFileContents refused(const juce::String& why)
{
    StackFileContents contents;
    contents.problem = why;
    return contents;
}
} // namespace

juce::MemoryBlock makeStackPreviewJpeg(const SxImageRgbaBytes& render)
{
    if (render.getData() == nullptr || render.getWidth() <= 0 || render.getHeight() <= 0)
        return {};

    const SxFloatRect square = SxFloatRect::ofImage(stackPreviewSize, stackPreviewSize);
    SxFloatRect cover = SxFloatRect::ofImage(render.getWidth(), render.getHeight());
    // An 800 x 600 render is scaled by 400/600 to about 533 x 400, so roughly 67 pixels stick out
    // on the left and on the right and fall outside the canvas.
    fillRectKeepingAspect(cover, square);

    SxImageRgbaBytes painted(stackPreviewSize, stackPreviewSize);
    painted.fill(SxRgbaPixel::fromArgb(255, 0, 0, 0));
    painted.drawScaled(&render, SxFloatRect::ofImage(render.getWidth(), render.getHeight()), cover, 3);

    SxImageRgbaBytes preview(stackPreviewSize, stackPreviewSize);
    preview.fill(SxRgbaPixel::fromArgb(255, 127, 127, 127));
    preview.compositeOver(&painted);

    juce::MemoryBlock jpeg;
    if (!encodeJpegToMemory(preview, jpeg, SxPhotoResolution{}, stackPreviewJpegQuality))
        return {};
    return jpeg;
}

bool writeStackFile(const juce::File& target, const SxPropertySet& set, const juce::MemoryBlock& previewJpeg,
                    bool syncToDisk, juce::String& problem)
{
    problem.clear();
    const auto folder = target.getParentDirectory();
    if (!folder.isDirectory() && !folder.createDirectory().wasOk())
    {
        problem = "The folder " + folder.getFullPathName() + " could not be created.";
        return false;
    }

    // All writing goes to the temporary file; the target is touched only by the rename, which
    // replaces it in one step.
    const juce::File temporary = temporaryBeside(target);
    bool written = false;
    juce::int64 end = -1;
    {
        juce::FileOutputStream out(temporary, 16384);
        if (!out.failedToOpen())
        {
            // The two zeros hold the places of the preview's offset and length, which are known
            // only once the set has been streamed.
            written = writeInt(out, stackFileMagicVer3) && writeInt(out, 0) && writeInt(out, 0) &&
                      set.writeToStream(out);
            // The preview starts where the property stream ends. A stream of 1000 bytes gives
            // offset 1012; with a preview of 20000 bytes, end becomes 21012. An empty preview
            // leaves a length of 0.
            const juce::int64 offset = out.getPosition();
            if (written && previewJpeg.getSize() > 0)
                written = out.write(previewJpeg.getData(), previewJpeg.getSize());
            end = out.getPosition();
            const juce::int64 length = end - offset;
            // Both values must fit the header's 32-bit fields; the range tests stand before the
            // casts, so an oversized value stops the chain instead of being truncated. Position 4
            // is just past the magic number.
            written = written && offset <= 0x7fffffff && length <= 0x7fffffff && out.setPosition(4) &&
                      writeInt(out, (int) offset) && writeInt(out, (int) length);
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }

    // The stream does not report a write the system cut short: the size tells.
    written = written && temporary.getSize() == end;
    // The order matters: the stream is closed by the end of its scope, the size is checked, the
    // data is synced, and only then does the new file take the target's name.
    if (written && syncToDisk)
        written = syncFileToDisk(temporary);
    if (written)
        written = std::rename(temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;

    if (!written)
    {
        temporary.deleteFile();
        problem = "\"" + target.getFileName() + "\" could not be written (the disk may be full or read-only).";
        return false;
    }
    if (syncToDisk)
        syncFolderToDisk(folder);
    return true;
}

StackFileContents readStackFile(const juce::File& file)
{
    juce::FileInputStream in(file);
    if (in.failedToOpen())
        return refused("\"" + file.getFileName() + "\" could not be opened.");
    return readStackStream(in, file.getFileName());
}

StackFileContents readStackBytes(const juce::MemoryBlock& bytes, const juce::String& name)
{
    // The stream reads the block in place without copying it, which works because it is gone
    // before this call returns.
    juce::MemoryInputStream in(bytes, false);
    return readStackStream(in, name);
}

// Tells the forms apart by the first four bytes: the two magic numbers lead to a binary property
// stream, everything else is tried as XML. Each failure returns refused, so a half-filled set
// never leaves this method.
StackFileContents readStackStream(juce::InputStream& in, const juce::String& name)
{
    const StackFileHeader header = readStackFileHeader(in);
    const juce::int64 size = header.fileSize;
    if (size < 4)
        return refused("\"" + name + "\" is empty or damaged.");

    const int magic = header.magic;
    StackFileContents contents;

    if (magic == stackFileMagicVer3 || magic == stackFileMagicVer2)
    {
        // VER2 has no preview, so its properties run to the end of the file; for VER3 this is cut
        // back to the preview's offset.
        juce::int64 streamEnd = size;
        if (magic == stackFileMagicVer3)
        {
            if (size < stackFileHeaderBytes)
                return refused("\"" + name + "\" is damaged: its header is cut off.");
            // A project or preset ends right after its preview: one that runs
            // past the end was cut short.
            if (!header.isVer3() || !header.previewIsWhole())
                return refused("\"" + name + "\" is damaged: its preview does not fit the file.");
            contents.previewOffset = header.previewOffset;
            contents.previewLength = header.previewLength;
            streamEnd = header.previewOffset;
        }
        // The reading starts where readStackFileHeader left the stream. The subregion keeps the
        // property reader from running on into the preview bytes.
        const juce::int64 streamStart = in.getPosition();
        juce::SubregionStream stream(&in, streamStart, streamEnd - streamStart, false);
        const SxReadStatus status = contents.set.readFromStream(stream);
        if (status != SxReadStatus::complete)
            return refused("\"" + name + "\" is damaged: its settings are cut off or unreadable.");
        contents.kind = magic == stackFileMagicVer3 ? StackFileKind::ver3 : StackFileKind::ver2;
        return contents;
    }

    // XML: a whole file of property-list text, or an int32, the text up to
    // its NUL and an image chunk.
    in.setPosition(0);
    juce::MemoryBlock head;
    // 64 bytes are enough to recognise the text without loading the whole file; a shorter file
    // gives what it has.
    in.readIntoMemoryBlock(head, juce::jmin<juce::int64>(size, 64));
    juce::String problem;
    if (startsWithXmlText(head))
    {
        juce::MemoryBlock text;
        in.setPosition(0);
        in.readIntoMemoryBlock(text, size);
        if (!setFromXmlBytes(text.getData(), text.getSize(), contents.set, problem))
            return refused(problem);
        contents.kind = StackFileKind::xml;
        return contents;
    }

    // Skips the leading int32, then collects text block by block until its NUL, so the length is
    // found by reading and not taken from the file.
    in.setPosition(4);
    juce::MemoryOutputStream text;
    bool terminated = false;
    char buffer[8192];
    while (!in.isExhausted())
    {
        const juce::int64 start = in.getPosition();
        const int got = in.read(buffer, (int) sizeof(buffer));
        if (got <= 0)
            break;
        const void* zero = std::memchr(buffer, 0, (size_t) got);
        if (zero != nullptr)
        {
            const auto used = (size_t) (static_cast<const char*>(zero) - buffer);
            text.write(buffer, used);
            // The block usually reaches past the NUL into the image chunk, so the stream goes back
            // to the byte after it. With 10000 bytes of text, the second block starts at 8196,
            // finds the NUL after 1808 bytes and sets the position to 10005.
            in.setPosition(start + (juce::int64) used + 1);
            terminated = true;
            break;
        }
        text.write(buffer, (size_t) got);
    }
    if (!terminated || !startsWithXmlText(text.getMemoryBlock()))
        return refused("\"" + name + "\" is not a project or preset, or it is damaged.");
    if (!setFromXmlBytes(text.getData(), text.getDataSize(), contents.set, problem))
        return refused(problem);
    contents.imageChunkOffset = in.getPosition();
    contents.kind = StackFileKind::xml;
    return contents;
}

SxPropertySet asLayerPreset(const SxPropertySet& set)
{
    // A set that already has a layer 0 is numbered as a preset and needs no change.
    if (!set.containsKey("SelectedLayer") || set.containsKey("ClassName0"))
        return set;
    SxPropertySet renumbered;
    // No more layers than the set has pairs, whatever the count says.
    const int count = juce::jlimit(0, set.getPairs().size(), set.getIntValue("LayerCount"));
    // Only the count and the keys copied below go into the new set; "SelectedLayer" is left
    // behind.
    renumbered.setIntValue("LayerCount", count);
    const auto copy = [&set, &renumbered](const juce::String& from, const juce::String& to) {
        if (set.containsKey(from))
            renumbered.setStringValue(to, set.getValue(from));
    };
    for (int i = 1; i <= count; ++i)
    {
        // Only the layer number moves down by one; sub-layers count from 0 in both forms.
        // "SubLayerClassName2Sub0" becomes "SubLayerClassName1Sub0", and a key the set lacks is
        // not created.
        const juce::String from(i), to(i - 1);
        for (const char* key : {"ClassName", "EffectDictionary", "SubLayerCount"})
            copy(key + from, key + to);
        const int subCount = juce::jlimit(0, set.getPairs().size(), set.getIntValue("SubLayerCount" + from));
        for (int j = 0; j < subCount; ++j)
            for (const char* key : {"SubLayerClassName", "SubLayerEffectDictionary"})
                copy(key + from + "Sub" + juce::String(j), key + to + "Sub" + juce::String(j));
    }
    return renumbered;
}

juce::MemoryBlock readStackPreviewJpeg(const juce::File& file)
{
    // The preset thumbnails' reader, keeping only a preview that is whole.
    juce::MemoryBlock bytes;
    juce::String problem;
    std::int64_t declared = 0;
    // Fewer bytes than the header declares means the preview was cut, for example 15000 of 20000.
    // The problem text is dropped: an empty block is the caller's only sign.
    if (!PresetThumbnailReader::readStoredPictureBytes(file, bytes, problem, &declared)
        || (std::int64_t) bytes.getSize() != declared)
        return {};
    return bytes;
}
